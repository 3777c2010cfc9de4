# files of src/mainwindow, by layer (QD_CORE_SOURCES, QD_APP_SOURCES, QD_GUI_SOURCES, QD_CLI_SOURCES)
list(APPEND QD_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowView.cpp
)
