# Loading a 200,000-line maneuver file into the cube list, with and without the list widget.
if(TARGET quadrelle_gui)
  qd_add_benchmark(load_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/LoadBench.cpp
                   LIBS quadrelle_gui HARNESS ARGS 200000)
endif()
