qd_add_benchmark(tables_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/TablesBench.cpp
                 LIBS quadrelle_core HARNESS)
