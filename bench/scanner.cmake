# The web cam's frame handler: one 640 x 480 frame measured and drawn over, per iteration.
qd_add_benchmark(scanner_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScannerBench.cpp
                 LIBS quadrelle_core)
target_include_directories(scanner_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
