# The two commands of the README: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
TSAN_DIR  ?= build-tsan
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true
# The test binaries' precompiled headers can come from the cache too.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

# Warnings are errors in the project's own builds (a plain CMake build only shows them).
CONFIGURE = cmake -S . -G Ninja -Wno-dev -DORVANE_WERROR=ON $(CMAKE_FLAGS)
CONSUMER_DIR ?= build-consumer

.PHONY: all deps build run test test-main test-asan test-tsan test-consumer test-repeat bench fuzz format tidy clean

all: build

deps:
	@scripts/install-deps

# Each build directory is configured again when this file changes (so its settings follow it).
# The main suite: the Release build users make (-O3, with its warnings), with line tables for
# backtraces and profiles (full debug information at -O3 costs a third more compile time).
$(BUILD_DIR)/build.ninja: Makefile | deps
	$(CONFIGURE) -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O3 -DNDEBUG -g1" -DCMAKE_C_FLAGS_RELEASE="-O3 -DNDEBUG -g1"

# AddressSanitizer + UBSan, built with clang: the second compiler checks every file at no extra
# build. A tree configured for another compiler is configured afresh.
$(ASAN_DIR)/build.ninja: Makefile | deps
	@grep -qs '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' $(ASAN_DIR)/CMakeCache.txt || rm -rf $(ASAN_DIR)/CMakeCache.txt $(ASAN_DIR)/CMakeFiles
	$(CONFIGURE) -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=address -DORVANE_BENCHMARKS=OFF \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang

$(TSAN_DIR)/build.ninja: Makefile | deps
	$(CONFIGURE) -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=thread -DORVANE_BENCHMARKS=OFF \
	  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/CalculatorHost/abacor $(ARGS)

# The whole suite, then the same suite under AddressSanitizer + UBSan, then the threaded code under
# TSan, then the installed package built into an outside program (after the others: it moves the
# main build tree aside while it runs).
test: test-main test-asan test-tsan
	$(MAKE) --no-print-directory test-consumer

test-main: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 900

test-asan: deps $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS) --timeout 1800

# Only the binaries that exercise threads: they carry the ctest label "threads".
test-tsan: deps $(TSAN_DIR)/build.ninja
	cmake --build $(TSAN_DIR) -j $(JOBS) --target orvane_threaded_tests
	ctest --test-dir $(TSAN_DIR) --output-on-failure -j $(JOBS) --timeout 1800 -L threads

# `cmake --install` of the main build and a program that uses it through find_package(Abacor), built
# while the build tree is out of reach.
test-consumer: build
	scripts/test-consumer $(BUILD_DIR) $(CONSUMER_DIR)

# Every test binary of the main build three times over in one process: no test may lean on what an
# earlier run left (by hand; not part of `make test`).
test-repeat: build
	@status=0; for t in $$(find $(BUILD_DIR)/tests -name '*Tests' -type f -executable | sort); do \
	  echo "== $$t"; $$t --gtest_repeat=3 --gtest_brief=1 || status=1; done; exit $$status

bench: build
	@for b in $(BUILD_DIR)/bench/*Bench; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

fuzz: deps
	$(CONFIGURE) -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DORVANE_FUZZ=ON -DORVANE_BENCHMARKS=OFF
	cmake --build build-fuzz -j $(JOBS) --target orvane_fuzzers

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

tidy: build
	@git ls-files '*.cpp' | xargs clang-tidy -p $(BUILD_DIR) --quiet

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(TSAN_DIR) $(CONSUMER_DIR) build-fuzz
