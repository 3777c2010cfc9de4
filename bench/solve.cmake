# Two-phase solving speed over the 1000 random cubes of the shared bench inputs.
qd_add_benchmark(solve_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/SolveBench.cpp
                 LIBS quadrelle_core HARNESS TABLES
                 ARGS ${PROJECT_SOURCE_DIR}/../shared/bench/random-1000.txt)

# Start-up of `quadrelle solve` as a whole process: wall time and peak memory.
qd_add_benchmark(startup_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/StartupBench.cpp HARNESS TABLES
                 ARGS $<TARGET_FILE:quadrelle> 20)
