# make run   - install what is missing, build, start the program under Wine
# make test  - install what is missing, build both builds, run every test
# make bench - build and run the benchmarks
SHELL := /bin/bash
JOBS := $(shell nproc)
# Also the number of tests that tools/run-tests.sh runs at once.
export JOBS
NATIVE := build/native
WIN := build/win

.PHONY: all deps native win-config win test run bench clean

all: native win

deps:
	@tools/deps.sh

native: deps
	@[ -f $(NATIVE)/CMakeCache.txt ] || cmake -S . -B $(NATIVE) -G Ninja -DCMAKE_BUILD_TYPE=Debug
	@cmake --build $(NATIVE) -j$(JOBS)

win-config: deps
	@[ -f $(WIN)/CMakeCache.txt ] || cmake -S . -B $(WIN) -G Ninja \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw64.cmake -DCMAKE_BUILD_TYPE=Release

win: win-config
	@cmake --build $(WIN) -j$(JOBS)

test: native win
	@tools/run-tests.sh

# Only the program and the files beside it, none of the tests.
run: win-config
	@[ -f $(NATIVE)/CMakeCache.txt ] || cmake -S . -B $(NATIVE) -G Ninja -DCMAKE_BUILD_TYPE=Debug
	@cmake --build $(NATIVE) -j$(JOBS) --target manual
	@cmake --build $(WIN) -j$(JOBS) --target tabulo3
	@tools/run.sh

bench:
	@tools/deps.sh bench
	@[ -f build/bench/CMakeCache.txt ] || cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTABULO_BENCH=ON
	@cmake --build build/bench -j$(JOBS)
	@tools/run-bench.sh build/bench

clean:
	rm -rf build/native build/win build/bench build/run
