# files of src/search, by layer (QD_CORE_SOURCES, QD_APP_SOURCES, QD_GUI_SOURCES, QD_CLI_SOURCES)
list(APPEND QD_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchTwoPhase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchOptimal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchOptimalSplit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchOptimalBig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchOptimalStrong.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchCenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SearchCoset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CosetSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FastSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PassSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TwoPhaseEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SolveDeadline.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptimalEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SolutionCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IncompSearch.cpp
)
