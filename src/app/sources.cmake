# files of src/app, by layer (QD_CORE_SOURCES, QD_APP_SOURCES, QD_GUI_SOURCES, QD_CLI_SOURCES)
# (main.cpp is the executable's own source, named in src/CMakeLists.txt)
list(APPEND QD_APP_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QtMainLoop.cpp
)
