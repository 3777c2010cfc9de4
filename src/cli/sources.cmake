# files of src/cli, by layer (QD_CORE_SOURCES, QD_APP_SOURCES, QD_GUI_SOURCES, QD_CLI_SOURCES)
list(APPEND QD_CLI_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Args.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandRegistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cli.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ManPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BashCompletion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommonOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IniOptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Interrupt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchPool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoadReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TerminalProgress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CosetCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TableLoading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CenterTableLoading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StrongTableLoading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuiltinCommands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DemoCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExportCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TablesCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SolveCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptimalCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrambleCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InvertCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FaceletsCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServeCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PatternsCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SymmetryCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IncompleteCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScanCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mpi/MpiLaunch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BatchRecords.cpp
)
if(QUADRELLE_MPI)
  list(APPEND QD_CLI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/mpi/MpiWorld.cpp)
  list(APPEND QD_CLI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/mpi/MpiBatch.cpp)
  list(APPEND QD_CLI_SOURCES ${CMAKE_CURRENT_LIST_DIR}/mpi/MpiCoset.cpp)
endif()
