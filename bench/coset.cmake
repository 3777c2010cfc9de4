# Coset explorer speed: `make bench-coset` explores the superflip's coset on one thread,
# length by length, for at most COSET_MINUTES minutes (default 20). Not part of `make bench`.
qd_add_benchmark(coset_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/CosetBench.cpp
                 LIBS quadrelle_core HARNESS TABLES ARGS --max-depth 10 --limit-minutes 2)
