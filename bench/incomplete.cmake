# The incomplete-cube search: all maneuvers up to 12 moves for three last-layer cases.
qd_add_benchmark(incomplete_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/IncompleteBench.cpp
                 LIBS quadrelle_core HARNESS TABLES ARGS 12)
