# files of src/webserver, by layer (QD_CORE_SOURCES, QD_APP_SOURCES, QD_GUI_SOURCES, QD_CLI_SOURCES)
list(APPEND QD_CORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/WebText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RequestOrigin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RequestSolve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonApi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebServerSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TcpServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WebService.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServSetupForm.cpp
)
