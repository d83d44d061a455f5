# Entry points for people and CI. `make run` and `make test` work on a fresh Debian machine:
# both install what is missing first.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=
# Configuring, `make run` and `make test` keep their full output in $(LOGS)/ and show a
# progress line, and the log's end only when a step fails (scripts/quiet.sh).
LOGS       ?= logs
QUIET      := scripts/quiet.sh

.PHONY: all deps build programs run run-window web run-web test test-plain build-asan test-asan test-fuzz fuzz fuzz-build \
  bench bench-deps clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	@$(QUIET) $(LOGS)/configure-$(notdir $(BUILD)).log "Configuring $(BUILD)/" \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

# Everything: the programs, the tests, the test tools and the benchmarks.
build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

# Only the three programs, for `make run`.
programs: deps $(BUILD)/CMakeCache.txt
	@$(QUIET) $(LOGS)/build-programs.log "Building glypho, glyphoplay and glyphomake" \
	  cmake --build $(BUILD) -j$(JOBS) --target glypho glyphoplay glyphomake

# `make run` starts glypho in play/, where "Play GLYPHO" finds the sample Glyphograms at once:
# SAMPLE.glp is built from play/quotes.txt, with a fresh substitution, when it is missing (and
# no SAMPLE.gsr of the user's own stands in the way).
PLAY ?= play

run: programs
	-@test -e $(PLAY)/SAMPLE.glp || test -e $(PLAY)/SAMPLE.gsr || \
	  $(abspath $(BUILD))/glyphomake --author "Glypho" -o $(PLAY)/SAMPLE $(PLAY)/quotes.txt
	@cd $(PLAY) && $(abspath $(BUILD))/glypho

# `make run-window`: the same, in a window of its own (xglypho, on SDL2).
run-window: deps $(BUILD)/CMakeCache.txt
	@$(QUIET) $(LOGS)/build-window.log "Building xglypho and glyphomake" \
	  cmake --build $(BUILD) -j$(JOBS) --target xglypho glyphomake
	-@test -e $(PLAY)/SAMPLE.glp || test -e $(PLAY)/SAMPLE.gsr || \
	  $(abspath $(BUILD))/glyphomake --author "Glypho" -o $(PLAY)/SAMPLE $(PLAY)/quotes.txt
	@cd $(PLAY) && $(abspath $(BUILD))/xglypho

# `make web`: glypho and glyphoplay for the browser, in $(WEB_BUILD)/ (index.html, the programs'
# .js, .wasm and .data), from a configure of its own with Debian's emscripten; the host build
# only gives it glyphomake, which makes the sample puzzle file. `make run-web` serves the page.
WEB_BUILD ?= build-web
WEB_PORT  ?= 8031
EMCMAKE   ?= emcmake
export NODE_PATH ?= /usr/share/nodejs

web: $(BUILD)/CMakeCache.txt
	@command -v emcc >/dev/null || { echo "emscripten is missing: run make deps"; exit 1; }
	@$(QUIET) $(LOGS)/build-glyphomake.log "Building glyphomake (for the sample file)" \
	  cmake --build $(BUILD) -j$(JOBS) --target glyphomake
	@test -e $(WEB_BUILD)/CMakeCache.txt || $(QUIET) $(LOGS)/configure-$(notdir $(WEB_BUILD)).log \
	  "Configuring $(WEB_BUILD)/" $(EMCMAKE) cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DGLYPHO_HOST_GLYPHOMAKE=$(abspath $(BUILD))/glyphomake
	@$(QUIET) $(LOGS)/build-web.log "Building the web page in $(WEB_BUILD)/" \
	  cmake --build $(WEB_BUILD) -j$(JOBS)

run-web: web
	@echo "Glypho on the web: http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C ends the server)"
	@cd $(WEB_BUILD) && python3 -m http.server --bind 127.0.0.1 $(WEB_PORT)

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

$(ASAN_BUILD)/CMakeCache.txt:
	@$(QUIET) $(LOGS)/configure-$(notdir $(ASAN_BUILD)).log "Configuring $(ASAN_BUILD)/" \
	  cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DGLYPHO_SANITIZE=ON $(CMAKE_FLAGS)

build-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j$(JOBS)

test-asan: build-asan
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j$(JOBS)

# The whole suite (scripts/run-tests.sh): no path outside the repository, the plain build's and
# the sanitizer build's tests, the fuzz runs; one summary line at the end, non-zero on failure.
test: deps
	+@BUILD=$(BUILD) ASAN_BUILD=$(ASAN_BUILD) FUZZ_BUILD=$(FUZZ_BUILD) JOBS=$(JOBS) LOGS=$(LOGS) \
	  FUZZ_TEST_SECONDS=$(FUZZ_TEST_SECONDS) MAKE="$(MAKE)" scripts/run-tests.sh

# Fuzzing with libFuzzer under ASan and UBSan, from a clang build of its own: `make fuzz` runs
# every target for FUZZ_SECONDS; `make test` runs each for FUZZ_TEST_SECONDS, after its kept
# regression inputs (scripts/run-fuzz.sh).
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 5
FUZZ_CXX ?= clang++-14

$(FUZZ_BUILD)/CMakeCache.txt:
	@$(QUIET) $(LOGS)/configure-$(notdir $(FUZZ_BUILD)).log "Configuring $(FUZZ_BUILD)/" \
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
	@$(QUIET) $(LOGS)/configure-$(notdir $(BENCH_BUILD)).log "Configuring $(BENCH_BUILD)/" \
	  cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

bench: bench-deps $(BENCH_BUILD)/CMakeCache.txt
	cmake --build $(BENCH_BUILD) -j$(JOBS) --target glypho glypho_bench
	$(BENCH_BUILD)/glypho_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(LOGS)
