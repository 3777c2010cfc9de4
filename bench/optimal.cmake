# Optimal solving speed. run_optimal_bench (part of `make bench`) solves the ten 13-move
# scrambles of optimal-short-10; bench-optimal-random solves the first random state of
# optimal-random-10 with a time limit in minutes, OPTIMAL_RANDOM_MINUTES (default 30).
qd_add_benchmark(optimal_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/OptimalBench.cpp
                 LIBS quadrelle_core HARNESS TABLES
                 ARGS ${PROJECT_SOURCE_DIR}/../shared/bench/optimal-short-10.txt)

set(OPTIMAL_RANDOM_MINUTES 30 CACHE STRING
    "Time limit in minutes of the bench-optimal-random benchmark")
add_custom_target(bench-optimal-random
  COMMAND ${CMAKE_COMMAND} -E env QUADRELLE_DATA_DIR=${PROJECT_BINARY_DIR}
          $<TARGET_FILE:optimal_bench> ${PROJECT_SOURCE_DIR}/../shared/bench/optimal-random-10.txt
          --first 1 --limit-minutes ${OPTIMAL_RANDOM_MINUTES} --progress
  WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
  USES_TERMINAL
  COMMENT "Benchmark: optimal solve of a random cube (limit ${OPTIMAL_RANDOM_MINUTES} min)")
add_dependencies(bench-optimal-random optimal_bench bench_tables)
