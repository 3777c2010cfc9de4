# files of src/gui, by layer (QD_CORE_SOURCES, QD_APP_SOURCES, QD_GUI_SOURCES, QD_CLI_SOURCES)
list(APPEND QD_GUI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QtCanvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogFit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MemoLines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CubeListView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogsView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServSetupView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HugeSolverView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FaceletEditorView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorCursors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatternEditorView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SymmetryPictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SymmetryEditorView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IncompleteView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CosetExplorerView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CaptureWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CaptureDialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebCamView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CaptureSource.cpp
  # Q_OBJECT classes without a source file of their own name, for moc.
  ${CMAKE_CURRENT_LIST_DIR}/CameraSource.h
)
