# files of src/tables, by layer (QD_CORE_SOURCES, QD_APP_SOURCES, QD_GUI_SOURCES, QD_CLI_SOURCES)
