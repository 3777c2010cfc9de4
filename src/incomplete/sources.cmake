# files of src/incomplete, by layer (QD_CORE_SOURCES, QD_APP_SOURCES, QD_GUI_SOURCES, QD_CLI_SOURCES)
list(APPEND QD_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/IncompLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IncompInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IncompleteWindow.cpp
)
