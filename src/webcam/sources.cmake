# files of src/webcam, by layer (QD_CORE_SOURCES, QD_APP_SOURCES, QD_GUI_SOURCES, QD_CLI_SOURCES)
list(APPEND QD_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ScanColors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColorSamples.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanLabels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanTransfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TurnPictures.cpp
)
