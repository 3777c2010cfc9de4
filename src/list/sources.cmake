# files of src/list, by layer (QD_CORE_SOURCES, QD_APP_SOURCES, QD_GUI_SOURCES, QD_CLI_SOURCES)
list(APPEND QD_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ListEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CubeList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListSort.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CubeMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntrySearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RowCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ManeuverFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HtmlExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PicturePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListGeometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SymmetryCommands.cpp
)
