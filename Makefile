# The two commands of the README: `make run` and `make test`. Both install what is missing first.
# Each build directory is a preset of CMakePresets.json (release, asan, tsan, dev); BUILD.md says
# what each is for.
BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
TSAN_DIR  ?= build-tsan
DEV_DIR   ?= build-dev
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
# The test binaries' precompiled headers can come from the cache too.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

# Warnings are errors in the project's own builds (the presets turn them on; a plain CMake build
# only shows them).
CONFIGURE = cmake -S . -G Ninja -Wno-dev -DORVANE_WERROR=ON $(CMAKE_FLAGS)
CONSUMER_DIR ?= build-consumer

.PHONY: all deps build run test test-main test-asan test-tsan test-consumer test-repeat test-fuzz bench fuzz \
	test-shown-equations test-layout-solver format tidy check dev clean

all: build

deps:
	@scripts/install-deps

# Each build directory is configured again when this file or the presets change (so its settings
# follow them). The main suite: the Release build users make (-O3, with its warnings), with line
# tables for backtraces and profiles (full debug information at -O3 costs a third more compile time).
PRESET = cmake --preset
$(BUILD_DIR)/build.ninja: Makefile CMakePresets.json | deps
	$(PRESET) release -B $(BUILD_DIR) $(CMAKE_FLAGS)

# AddressSanitizer + UBSan, built with clang: the second compiler checks every file at no extra
# build. A tree configured for another compiler is configured afresh (so is the dev tree).
$(ASAN_DIR)/build.ninja: Makefile CMakePresets.json | deps
	@grep -qs '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' $(ASAN_DIR)/CMakeCache.txt || rm -rf $(ASAN_DIR)/CMakeCache.txt $(ASAN_DIR)/CMakeFiles
	$(PRESET) asan -B $(ASAN_DIR) $(CMAKE_FLAGS)

$(TSAN_DIR)/build.ninja: Makefile CMakePresets.json | deps
	$(PRESET) tsan -B $(TSAN_DIR) $(CMAKE_FLAGS)

# The developer loop: clang, Debug, file by file (one compile per edited file), and the compilation
# database clang-tidy reads. Configuring builds nothing; build what you need with
# `cmake --build build-dev --target <X>Tests` (CONTRIBUTING.md).
$(DEV_DIR)/build.ninja: Makefile CMakePresets.json | deps
	@grep -qs '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' $(DEV_DIR)/CMakeCache.txt || rm -rf $(DEV_DIR)/CMakeCache.txt $(DEV_DIR)/CMakeFiles
	$(PRESET) dev -B $(DEV_DIR) $(CMAKE_FLAGS)

dev: deps $(DEV_DIR)/build.ninja

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/CalculatorHost/abacor $(ARGS)

# The whole suite (shuffled, and the clock-dependent binaries again at other times of day), then
# the same suite under AddressSanitizer + UBSan, then the threaded code under TSan, then the
# installed package built into an outside program (after the others: it moves the main build tree
# aside while it runs). Each suite runs with $TMPDIR and $HOME of its own and fails when it leaves
# anything in them (scripts/run-isolated). The ASan suite replays the fuzz targets' seed corpora too.
ISOLATED = scripts/run-isolated
test: test-main test-asan test-tsan
	$(MAKE) --no-print-directory test-consumer

test-main: build
	$(ISOLATED) ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 900

# clang 14's AddressSanitizer runtime takes a dynamic TLS block whose address falls at one offset
# in its page for one with glibc 2.19's header, and reads a range from the words before it; at exit
# LeakSanitizer's scan of that range can crash ("Tracer caught signal 11", no leak reported), in
# about one sanitized process in some hundreds. Without the runtime's watch on __tls_get_addr the
# blocks are scanned as the heap blocks they are on this glibc.
ASAN_RUN = env ASAN_OPTIONS=intercept_tls_get_addr=0$${ASAN_OPTIONS:+:$$ASAN_OPTIONS}
test-asan: deps $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)
	$(ISOLATED) $(ASAN_RUN) ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS) --timeout 1800

# Only the binaries that exercise threads: they carry the ctest label "threads".
test-tsan: deps $(TSAN_DIR)/build.ninja
	cmake --build $(TSAN_DIR) -j $(JOBS) --target orvane_threaded_tests
	$(ISOLATED) ctest --test-dir $(TSAN_DIR) --output-on-failure -j $(JOBS) --timeout 1800 -L threads

# `cmake --install` of the main build and a program that uses it through find_package(Abacor), built
# while the build tree is out of reach.
test-consumer: build
	scripts/test-consumer $(BUILD_DIR) $(CONSUMER_DIR)

# Every test binary of the main build three times over in one process, each time in another order
# (the binary prints each seed): no test may lean on what an earlier one left (by hand; not part of
# `make test`).
test-repeat: build
	@$(ISOLATED) sh -c 'status=0; for t in $$(find $(BUILD_DIR)/tests -name "*Tests" -type f -executable | sort); do \
	  echo "== $$t"; $$t --gtest_repeat=3 --gtest_shuffle --gtest_brief=1 || status=1; done; exit $$status'

# A million random key lines through the engine, every key's equation checked by the evaluator of
# shown equations (tests/Support; the suite runs 20,000). SEED=<n> draws other lines (by hand; not
# part of `make test`).
test-shown-equations: build
	$(ISOLATED) env ORVANE_SHOWN_EQUATION_LINES=1000000 $(if $(SEED),ORVANE_SHOWN_EQUATION_SEED=$(SEED)) \
	  $(BUILD_DIR)/tests/Abacor/AbacorTests --gtest_brief=1 --gtest_filter='Quarters/ShownEquationGeneratorTests.*'

# The layout solver against the exact rational simplex on 20,000 random scripts of each kind (the
# suite runs a few hundred). SEED=<n> draws other scripts.
test-layout-solver: build
	$(ISOLATED) env ORVANE_LAYOUT_SOLVER_SCRIPTS=20000 $(if $(SEED),ORVANE_LAYOUT_SOLVER_SEED=$(SEED)) \
	  $(BUILD_DIR)/tests/UIKitLayout/UIKitLayoutTests --gtest_brief=1 --gtest_filter='Systems/LayoutSolverDifferential.*'

bench: build
	@for b in $(BUILD_DIR)/bench/*Bench; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

# Every benchmark once, briefly, as the main suite runs them (not timed; bench/README.md).
.PHONY: bench-smoke
bench-smoke: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -L bench-smoke

fuzz: deps
	$(CONFIGURE) -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DORVANE_FUZZ=ON -DORVANE_BENCHMARKS=OFF
	cmake --build build-fuzz -j $(JOBS) --target orvane_fuzzers

# Every fuzz target built with the fuzzer's coverage, and its seed corpus (fuzz/corpus/<target>/)
# replayed through it (by hand: the ASan suite of `make test` replays the corpora already, with the
# targets built there without the coverage; this checks the fuzzing build itself).
test-fuzz: fuzz
	$(ISOLATED) $(ASAN_RUN) ctest --test-dir build-fuzz --output-on-failure -j $(JOBS) -L fuzz

# Every C++ file of the tree in the house style (.clang-format).
format: deps
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

# The gates for the files changed since the merge base with main (or CHECK_BASE=<commit>): their
# format, clang-tidy over the dev compilation database, and the docs rules. Cheap where little has
# changed: the dev tree is configured only when there is a file to tidy, and nothing is compiled.
check: deps
	@DEV_DIR=$(DEV_DIR) JOBS=$(JOBS) CHECK_BASE=$(CHECK_BASE) scripts/check

# clang-tidy over every file of the dev compilation database (by hand: hours on two cores).
tidy: dev
	@python3 -c 'import json,sys; print("\n".join(e["file"] for e in json.load(open(sys.argv[1]))))' \
	  $(DEV_DIR)/compile_commands.json | sort -u | xargs -P $(JOBS) -n 4 clang-tidy -p $(DEV_DIR) --quiet

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(TSAN_DIR) $(DEV_DIR) $(CONSUMER_DIR) build-fuzz
