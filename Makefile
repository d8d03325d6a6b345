# Convenience targets; the build itself is CMake.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc)
# The test builds treat warnings as errors; a plain build only reports them.
WERROR ?= OFF

.PHONY: all build run test sanitize-test check-layers bench perft-deep selfplay clean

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

# Every published perft count to depth 6: a minute or two.
perft-deep: build
	QUENDLE_PERFT_DEEP=1 $(BUILD)/tests/quendle_tests --gtest_filter='PerftCounts.DeepPublishedCounts'

# The full 20-game self-play match over pipes (about a minute).
selfplay: build
	$(BUILD)/tests/quendle_tests --gtest_also_run_disabled_tests --gtest_filter='SelfPlay.*'

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
