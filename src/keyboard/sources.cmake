# files of src/keyboard, by layer (QD_CORE_SOURCES, QD_APP_SOURCES, QD_GUI_SOURCES, QD_CLI_SOURCES)
list(APPEND QD_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/KeyTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaitClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VirtualSolver.cpp
)
