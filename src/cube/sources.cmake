list(APPEND QD_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CubeDefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MathFuncs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CubiCube.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Symmetries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FaceletDefs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FaceCube.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FaceCubeDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ManeuverText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ManeuverEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CubeCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Notation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NotationReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MessageQuote.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RandomSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RandomCube.cpp
)
