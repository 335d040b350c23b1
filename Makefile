# make run: set up, build, start the local test back office with its demo shop and open tolvaren on it.
# make test: set up, build and run every test.
# make fuzz: set up, build the libFuzzer targets with clang and run them side by side.
# make bench: set up, build the benchmarks in Release and print their table (on DISPLAY, else under xvfb-run).
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
BENCH_BUILD ?= build-bench
BENCH_PAIRS ?= 7
# Ninja starts a floor's compiles before the floors below it are linked; a build folder made
# before keeps the generator it was made with.
GENERATOR ?= Ninja
gen = $(if $(wildcard $(1)/CMakeCache.txt),,-G "$(GENERATOR)")

.PHONY: setup configure build run test fuzz bench clean

setup:
	@bash tools/setup

configure: setup
	@cmake -S . -B $(BUILD) $(call gen,$(BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash tools/run-demo $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

fuzz: setup
	@cmake -S . -B $(FUZZ_BUILD) $(call gen,$(FUZZ_BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DTOLVAREN_FUZZ=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target tv_fuzz
	@bash tools/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: setup
	@cmake -S . -B $(BENCH_BUILD) $(call gen,$(BENCH_BUILD)) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS) --target tv_bench
	@if [ -n "$$DISPLAY" ]; then python3 bench/run_bench.py $(BENCH_BUILD) --pairs $(BENCH_PAIRS); \
	else xvfb-run -a -s "-screen 0 1920x1080x24" python3 bench/run_bench.py $(BENCH_BUILD) --pairs $(BENCH_PAIRS); fi

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
