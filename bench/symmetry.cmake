# Symmetry search: time and cubes found for three types of growing size, one search thread.
qd_add_benchmark(symmetry_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/SymmetryBench.cpp
                 LIBS quadrelle_core HARNESS)
