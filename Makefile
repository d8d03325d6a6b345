# Convenience targets; the build itself is CMake.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
PGO_BUILD ?= build-pgo
JOBS ?= $(shell nproc)
# The test builds treat warnings as errors; a plain build only reports them.
WERROR ?= OFF

.PHONY: all build run test sanitize-test check-layers bench pgo perft-deep selfplay clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUENDLE_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/quendle

test: WERROR = ON
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize-test:
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDLE_SANITIZE=ON -DQUENDLE_BENCHMARKS=OFF -DQUENDLE_WERROR=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

# Fails on an include that runs up the layers or an OS header outside src/platform.
check-layers:
	bash .ci/check-layers

bench: build
	$(BUILD)/quendle bench
	@if [ -x $(BUILD)/quendle_bench ]; then $(BUILD)/quendle_bench; fi

# The engine built from a profile of its own bench and perft runs, in
# $(PGO_BUILD)/quendle: the same results, faster (about half a minute more).
PGO_PROFILE = $(abspath $(PGO_BUILD))/profile
PGO_TRAINING = 'position startpos\nperft 5\nposition fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1\nperft 4\nquit\n'
pgo:
	rm -rf $(PGO_PROFILE)
	cmake -S . -B $(PGO_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUENDLE_TESTS=OFF -DQUENDLE_BENCHMARKS=OFF -DQUENDLE_PROFILE=generate -DQUENDLE_PROFILE_DIR=$(PGO_PROFILE)
	cmake --build $(PGO_BUILD) -j $(JOBS)
	$(PGO_BUILD)/quendle bench > /dev/null
	printf $(PGO_TRAINING) | $(PGO_BUILD)/quendle > /dev/null
	cmake -S . -B $(PGO_BUILD) -DQUENDLE_PROFILE=use
	cmake --build $(PGO_BUILD) -j $(JOBS)
	$(PGO_BUILD)/quendle bench

# Every published perft count to depth 6: a minute or two.
perft-deep: build
	QUENDLE_PERFT_DEEP=1 $(BUILD)/tests/quendle_tests --gtest_filter='PerftCounts.DeepPublishedCounts'

# The full 20-game self-play match over pipes (about a minute).
selfplay: build
	$(BUILD)/tests/quendle_tests --gtest_also_run_disabled_tests --gtest_filter='SelfPlay.*'

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(PGO_BUILD)
