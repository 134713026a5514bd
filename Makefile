# make run   builds the program and starts it
# make test  builds everything and runs every test through ctest (the format check among them)
# make format rewrites every tracked C++ file with clang-format
# make bench builds and runs the benchmarks (not part of CI)
# make fuzz  builds the fuzz targets with clang and runs each for FUZZ_SECONDS, FUZZ_JOBS at once (not
#            part of CI), from the seeds in fuzz/seeds/<target>/ and the dictionary fuzz/<target>.dict
#            where present; every target runs, and at the end each says what it found (kept in
#            build-fuzz/findings/<target>/); it fails when any found something
BUILD ?= build
JOBS  ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: run test build bootstrap format bench fuzz clean

bootstrap:
	@scripts/bootstrap

format: bootstrap
	@scripts/format

build: bootstrap
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/Korvel.app/Contents/MacOS/Korvel

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: bootstrap
	@cmake -S . -B $(BUILD)-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_TESTS=OFF -DKORVEL_BENCHMARKS=ON >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@for b in $(BUILD)-bench/benchmarks/bench_*; do \
		if [ -f "$$b" ] && [ -x "$$b" ]; then tests/run-isolated "$$b" || exit 1; fi; done

FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 4
fuzz:
	@scripts/bootstrap --fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G Ninja $(CMAKE_FLAGS) -DKORVEL_TESTS=OFF -DKORVEL_FUZZERS=ON -DKORVEL_SHARED_LIBS=OFF >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzzers
	@scripts/fuzz $(BUILD)-fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-fuzz
