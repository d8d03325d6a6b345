# The two steps of a profile-guided build with clang (see `make pgo`).
#
# "generate": the program writes one raw profile per run into
# QUENDLE_PROFILE_DIR. "use": the raw profiles are merged into one indexed
# profile with the llvm-profdata of the compiler's own LLVM version (the raw
# format changes from version to version; on Debian 12, clang 14 and
# llvm-profdata-14 from the package llvm-14), and the compiler reads that.
if(QUENDLE_PROFILE STREQUAL "generate")
  add_compile_options(-fprofile-generate=${QUENDLE_PROFILE_DIR})
  add_link_options(-fprofile-generate=${QUENDLE_PROFILE_DIR})
  return()
endif()

string(REGEX MATCH "^[0-9]+" QUENDLE_CLANG_MAJOR "${CMAKE_CXX_COMPILER_VERSION}")
# Beside the compiler first: /usr/bin/clang++ is a link into its LLVM's own
# bin directory, which holds the matching llvm-profdata.
get_filename_component(QUENDLE_CLANG_REAL "${CMAKE_CXX_COMPILER}" REALPATH)
get_filename_component(QUENDLE_CLANG_BIN "${QUENDLE_CLANG_REAL}" DIRECTORY)
find_program(QUENDLE_LLVM_PROFDATA
  NAMES llvm-profdata-${QUENDLE_CLANG_MAJOR} llvm-profdata
  HINTS "${QUENDLE_CLANG_BIN}")
if(NOT QUENDLE_LLVM_PROFDATA)
  message(FATAL_ERROR "A profile-guided build with clang ${QUENDLE_CLANG_MAJOR} needs "
                      "llvm-profdata-${QUENDLE_CLANG_MAJOR} (Debian: apt-get install "
                      "llvm-${QUENDLE_CLANG_MAJOR})")
endif()

file(GLOB QUENDLE_RAW_PROFILES "${QUENDLE_PROFILE_DIR}/*.profraw")
if(NOT QUENDLE_RAW_PROFILES)
  message(FATAL_ERROR "No raw profile in ${QUENDLE_PROFILE_DIR}: build with "
                      "QUENDLE_PROFILE=generate and run the program first")
endif()
set(QUENDLE_PROFDATA "${QUENDLE_PROFILE_DIR}/quendle.profdata")
execute_process(
  COMMAND "${QUENDLE_LLVM_PROFDATA}" merge "-output=${QUENDLE_PROFDATA}" ${QUENDLE_RAW_PROFILES}
  RESULT_VARIABLE QUENDLE_MERGE_RESULT)
if(NOT QUENDLE_MERGE_RESULT EQUAL 0)
  message(FATAL_ERROR "${QUENDLE_LLVM_PROFDATA} could not merge the profiles in "
                      "${QUENDLE_PROFILE_DIR}")
endif()
add_compile_options(-fprofile-use=${QUENDLE_PROFDATA})
