# Entry points for people and CI. `make run` and `make test` work on a fresh Debian machine:
# both install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run run-window test test-plain test-asan test-fuzz fuzz fuzz-build bench bench-deps clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

# `make run` starts glypho in play/, where "Play GLYPHO" finds the sample Glyphograms at once:
# SAMPLE.glp is built from play/quotes.txt, with a fresh substitution, when it is missing (and
# no SAMPLE.gsr of the user's own stands in the way).
PLAY ?= play

run: build
	-@test -e $(PLAY)/SAMPLE.glp || test -e $(PLAY)/SAMPLE.gsr || \
	  $(abspath $(BUILD))/glyphomake --author "Glypho" -o $(PLAY)/SAMPLE $(PLAY)/quotes.txt
	cd $(PLAY) && $(abspath $(BUILD))/glypho

# `make run-window`: the same, in a window of its own (xglypho, on SDL2).
run-window: build
	-@test -e $(PLAY)/SAMPLE.glp || test -e $(PLAY)/SAMPLE.gsr || \
	  $(abspath $(BUILD))/glyphomake --author "Glypho" -o $(PLAY)/SAMPLE $(PLAY)/quotes.txt
	cd $(PLAY) && $(abspath $(BUILD))/xglypho

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DGLYPHO_SANITIZE=ON $(CMAKE_FLAGS)

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

test: test-plain test-asan test-fuzz

# Fuzzing with libFuzzer under ASan and UBSan, from a clang build of its own: `make fuzz` runs
# every target for FUZZ_SECONDS; `make test` runs each for FUZZ_TEST_SECONDS, after its kept
# regression inputs (scripts/run-fuzz.sh).
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 5
FUZZ_CXX ?= clang++-14

$(FUZZ_BUILD)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
	  -DCMAKE_CXX_FLAGS=-O1 -DGLYPHO_FUZZ=ON -DGLYPHO_SANITIZE=ON -DGLYPHO_TESTS=OFF $(CMAKE_FLAGS)

fuzz-build: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_all

fuzz: fuzz-build
	scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

test-fuzz: fuzz-build
	scripts/run-fuzz.sh $(FUZZ_BUILD) $(FUZZ_TEST_SECONDS)

# `make bench`: the performance figures, each beside its reference and its budget, from a Release
# build of its own. Never part of `make test`; dialog, the start-up reference, is installed here.
bench-deps:
	@scripts/install-deps.sh --bench

$(BENCH_BUILD)/CMakeCache.txt:
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

bench: bench-deps $(BENCH_BUILD)/CMakeCache.txt
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target glypho glypho_bench
	$(BENCH_BUILD)/glypho_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
