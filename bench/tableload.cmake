qd_add_benchmark(table_load_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/TableLoadBench.cpp
                 LIBS quadrelle_core HARNESS TABLES)
