# Convenience targets; the build itself is CMake.
#
#   make                     engine, tests and benchmarks in build/ (native CPU)
#   make run [ARGS=...]      the engine alone, then starts it: build/quendle --strict,
#                            or with the flags ARGS gives instead (ARGS= for the default protocol)
#   make test                builds and runs the tests (needs GoogleTest)
#   make tsan-test           the threaded search's tests under ThreadSanitizer
#   make ARCH=x86-64-v2      a portable build, in build-x86-64-v2/
#   make install             installs bin/quendle under $(DESTDIR)$(PREFIX)
#   make pgo [CXX=clang++]   the fastest engine: built from a profile of its own runs and
#                            optimised across files at link time, in build-pgo[-clang++]/
#   make LTO=ON              optimised across files at link time (ThinLTO with CXX=clang++)
#   make -j8 EXE=<path> [CXX=<compiler>]
#                            builds the engine alone and leaves it at <path>
#   make windows             the Windows programs in build-windows-i686/, build-windows-x86_64/
#   make windows-test        the Windows programs tested under wine
ARCH ?= native
LTO ?= OFF
PREFIX ?= /usr/local
DESTDIR ?=
# Parallel jobs for the compiler: JOBS if given, else the N of "make -jN",
# else one per processor.
JOBS ?=

# Each CPU target and each compiler named on the command line gets its own
# build directory, so switching between them never mixes object files.
ifeq ($(ARCH),native)
  BUILD_NAME := build
else
  BUILD_NAME := build-$(ARCH)
endif
ifeq ($(LTO),ON)
  BUILD_NAME := $(BUILD_NAME)-lto
endif
PGO_NAME := build-pgo
ifeq ($(origin CXX),command line)
  BUILD_NAME := $(BUILD_NAME)-$(notdir $(CXX))
  PGO_NAME := $(PGO_NAME)-$(notdir $(CXX))
  COMPILER := -DCMAKE_CXX_COMPILER=$(CXX)
endif
BUILD ?= $(BUILD_NAME)
SANITIZE_BUILD ?= build-sanitize
TSAN_BUILD ?= build-tsan
# The tests of the threaded search, the ones tsan-test runs.
THREAD_TESTS ?= StrictThreads|ThreadedSession|SharedTable|TablebaseProbe
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = commands fen syzygy
PGO_BUILD ?= $(PGO_NAME)
WINDOWS_BUILD ?= build-windows
# The test builds treat warnings as errors; a plain build only reports them.
# A plain build in a tree configured by a test build keeps the setting it
# finds (WERROR_FLAG is empty then), so "make run" after "make test" reuses
# every object instead of compiling them all again with other flags.
# WERROR=OFF (or ON) on the command line sets it for any build.
ifneq ($(filter command line environment,$(origin WERROR)),)
  WERROR_FLAG = -DQUENDLE_WERROR=$(WERROR)
endif
WERROR ?= OFF

# The make that runs cmake may itself run with -jN; cmake --build gets that
# count as its own instead of a job server it cannot reach.
CMAKE := env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL cmake
PARALLEL = $$(j='$(JOBS)'; \
  [ -n "$$j" ] || j=$$(printf '%s\n' " $$MAKEFLAGS" | sed -n 's/.* -j *\([0-9][0-9]*\).*/\1/p'); \
  [ -n "$$j" ] || j=$$(nproc 2>/dev/null || echo 4); echo $$j)
# ARGS: the flags "make run" starts the engine with; --strict, the mode
# Linux clients need, unless given.
ARGS ?= --strict
# CMAKE_ARGS: anything more for the configuration, e.g. -DQUENDLE_TESTS=OFF.
CMAKE_ARGS ?=
CONFIGURE = $(CMAKE) -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUENDLE_ARCH=$(ARCH) $(COMPILER) \
  $(WERROR_FLAG) -DQUENDLE_LTO=$(LTO) $(CMAKE_ARGS)

.PHONY: all build engine run test sanitize-test tsan-test fuzz check-layers format-check bench pgo install perft-deep selfplay selfplay-fast windows windows-test clean

ifdef EXE
all: engine
	mkdir -p "$(dir $(EXE))"
	cp $(BUILD)/quendle $(EXE)
else
all: build
endif

build:
	$(CONFIGURE) -DQUENDLE_REQUIRE_TESTS=OFF
	$(CMAKE) --build $(BUILD) -j $(PARALLEL)

# The engine alone: it needs nothing beyond the compiler and CMake.
engine:
	$(CONFIGURE) -DQUENDLE_REQUIRE_TESTS=OFF
	$(CMAKE) --build $(BUILD) -j $(PARALLEL) --target quendle

run: engine
	$(BUILD)/quendle $(ARGS)

test: WERROR = ON
test: WERROR_FLAG = -DQUENDLE_WERROR=ON
test:
	$(CONFIGURE) -DQUENDLE_REQUIRE_TESTS=ON
	$(CMAKE) --build $(BUILD) -j $(PARALLEL)
	cd $(BUILD) && ctest --output-on-failure -j $(PARALLEL)

sanitize-test:
	$(CMAKE) -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDLE_ARCH=$(ARCH) \
	  $(COMPILER) $(CMAKE_ARGS) -DQUENDLE_SANITIZE=ON -DQUENDLE_BENCHMARKS=OFF \
	  -DQUENDLE_REQUIRE_TESTS=ON -DQUENDLE_WERROR=ON
	$(CMAKE) --build $(SANITIZE_BUILD) -j $(PARALLEL)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(PARALLEL)

# The tests of the threaded search in a build with ThreadSanitizer; a race
# ends the engine (or the test program) with an error.
tsan-test:
	$(CMAKE) -S . -B $(TSAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDLE_ARCH=$(ARCH) \
	  $(COMPILER) $(CMAKE_ARGS) -DQUENDLE_TSAN=ON -DQUENDLE_BENCHMARKS=OFF \
	  -DQUENDLE_REQUIRE_TESTS=ON -DQUENDLE_WERROR=ON
	$(CMAKE) --build $(TSAN_BUILD) -j $(PARALLEL) --target quendle quendle_tests
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  ctest --output-on-failure -j 2 -R '$(THREAD_TESTS)'

# Each fuzz target for FUZZ_SECONDS (clang with libFuzzer, ASan and UBSan).
fuzz:
	$(CMAKE) -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDLE_ARCH=$(ARCH) \
	  -DCMAKE_CXX_COMPILER=clang++ -DQUENDLE_FUZZ=ON
	$(CMAKE) --build $(FUZZ_BUILD) -j $(PARALLEL)
	for target in $(FUZZ_TARGETS); do \
	  tests/fuzz/run_fuzz.sh $(abspath $(FUZZ_BUILD)) $$target $(FUZZ_SECONDS) || exit 1; \
	done

# Fails on an include that runs up the layers or an OS header outside src/platform.
check-layers:
	bash .ci/check-layers

# Fails on a tracked source file that clang-format (with the repo's
# .clang-format) would change; `clang-format -i FILE` mends it.
FORMAT_SOURCES = git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h'
format-check:
	@command -v clang-format >/dev/null || { echo "format-check needs clang-format (apt-get install clang-format)"; exit 1; }
	$(FORMAT_SOURCES) | xargs clang-format --dry-run --Werror

bench: build
	$(BUILD)/quendle bench
	@if [ -x $(BUILD)/quendle_bench ]; then $(BUILD)/quendle_bench; fi

# The engine built from a profile of its own bench and perft runs and
# optimised across its files at link time, in $(PGO_BUILD)/quendle: the same
# results, the fastest build (about a minute). With CXX=clang++ (in
# build-pgo-clang++/) the profile is merged by llvm-profdata of clang's own
# version (cmake/clang-profile.cmake).
PGO_PROFILE = $(abspath $(PGO_BUILD))/profile
PGO_TRAINING = 'position startpos\nperft 5\nposition fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\nperft 4\nquit\n'
PGO_CONFIGURE = $(CMAKE) -S . -B $(PGO_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUENDLE_ARCH=$(ARCH) $(COMPILER) \
  -DQUENDLE_WERROR=$(WERROR) -DQUENDLE_LTO=ON -DQUENDLE_REQUIRE_TESTS=OFF -DQUENDLE_TESTS=OFF -DQUENDLE_BENCHMARKS=OFF $(CMAKE_ARGS)
pgo:
	rm -rf $(PGO_PROFILE)
	$(PGO_CONFIGURE) -DQUENDLE_PROFILE=generate -DQUENDLE_PROFILE_DIR=$(PGO_PROFILE)
	$(CMAKE) --build $(PGO_BUILD) -j $(PARALLEL) --target quendle
	$(PGO_BUILD)/quendle bench > /dev/null
	printf $(PGO_TRAINING) | $(PGO_BUILD)/quendle > /dev/null
	$(PGO_CONFIGURE) -DQUENDLE_PROFILE=use -DQUENDLE_PROFILE_DIR=$(PGO_PROFILE)
	$(CMAKE) --build $(PGO_BUILD) -j $(PARALLEL) --target quendle
	$(PGO_BUILD)/quendle bench

install: engine
	DESTDIR=$(DESTDIR) $(CMAKE) --install $(BUILD) --prefix $(PREFIX)

# Every published perft count to depth 6: a minute or two.
perft-deep: test-build
	QUENDLE_PERFT_DEEP=1 $(BUILD)/tests/quendle_tests --gtest_filter='PerftCounts.DeepPublishedCounts'

# The full 20-game self-play match over pipes (about a minute).
selfplay: test-build
	$(BUILD)/tests/quendle_tests --gtest_also_run_disabled_tests --gtest_filter='SelfPlay.DISABLED_TwentyGameMatch'

# Two hundred self-play games at one second plus 10 ms a move (a few minutes):
# no time loss, no illegal move, no pv past a repetition.
selfplay-fast: test-build
	$(BUILD)/tests/quendle_tests --gtest_also_run_disabled_tests --gtest_filter='SelfPlay.DISABLED_TwoHundredFastGames'

# The engine as 32-bit and 64-bit Windows console programs, cross-built with
# mingw-w64: $(WINDOWS_BUILD)-i686/quendle.exe and $(WINDOWS_BUILD)-x86_64/quendle.exe.
windows:
	for arch in i686 x86_64; do \
	  $(CMAKE) -S . -B $(WINDOWS_BUILD)-$$arch -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-$$arch.cmake \
	    -DQUENDLE_NATIVE=OFF -DQUENDLE_TESTS=OFF -DQUENDLE_BENCHMARKS=OFF \
	    -DQUENDLE_WERROR=$(WERROR) && \
	  $(CMAKE) --build $(WINDOWS_BUILD)-$$arch -j $(PARALLEL) || exit 1; \
	done

# Both Windows programs under wine against the Linux engine.
windows-test: WERROR = ON
windows-test: engine windows
	bash tests/windows/run-wine-tests.sh $(BUILD)/quendle $(WINDOWS_BUILD)-i686 $(WINDOWS_BUILD)-x86_64

.PHONY: test-build
test-build: WERROR = ON
test-build: WERROR_FLAG = -DQUENDLE_WERROR=ON
test-build:
	$(CONFIGURE) -DQUENDLE_REQUIRE_TESTS=ON
	$(CMAKE) --build $(BUILD) -j $(PARALLEL)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(PGO_BUILD) $(WINDOWS_BUILD)-i686 $(WINDOWS_BUILD)-x86_64
