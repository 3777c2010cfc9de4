# Pattern search: the time to enumerate three pattern sets, single thread.
qd_add_benchmark(pattern_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/PatternBench.cpp
                 LIBS quadrelle_core HARNESS)
