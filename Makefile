# Entry points: `make run` builds and starts the program, `make check` builds and runs the tests,
# `make bench` builds and runs the benchmarks. Each installs missing Debian packages first and
# configures the build tree only when it has no CMake cache yet, so repeat runs go straight to
# the (incremental) build.

BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= 2
# Time limit of bench-optimal-random in minutes.
OPTIMAL_RANDOM_MINUTES ?= 30
DEMO_SCRAMBLE ?= R U2 F' L D' B2 R' U F2 D L' B U' R2

.PHONY: all deps configure build run check bench bench-optimal-random clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE); \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j$(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): the GUI needs one, so here is a headless demonstration instead."; \
	  $(BUILD_DIR)/quadrelle --version && \
	  echo "Solving the scramble $(DEMO_SCRAMBLE) (the first run creates the tables, about 65 MB):" && \
	  $(BUILD_DIR)/quadrelle solve "$(DEMO_SCRAMBLE)"; \
	else \
	  $(BUILD_DIR)/quadrelle; \
	fi

check: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j$(JOBS)

bench: build
	cmake --build $(BUILD_DIR) --target run_benchmarks

# One random state (typically 17-18 moves) solved optimally; stopped after
# OPTIMAL_RANDOM_MINUTES, e.g. `make bench-optimal-random OPTIMAL_RANDOM_MINUTES=10`.
bench-optimal-random: build
	cmake --build $(BUILD_DIR) --target optimal_bench bench_tables
	QUADRELLE_DATA_DIR=$(BUILD_DIR) $(BUILD_DIR)/bench/optimal_bench \
	  ../shared/bench/optimal-random-10.txt --first 1 \
	  --limit-minutes $(OPTIMAL_RANDOM_MINUTES) --progress

clean:
	rm -rf $(BUILD_DIR)
