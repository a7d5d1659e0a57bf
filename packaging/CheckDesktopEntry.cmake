# cmake -DPROGRAM=<path> -DENTRY=<file> -P CheckDesktopEntry.cmake: writes
# the desktop entry for a program at PROGRAM and runs desktop-file-validate
# on it.
include(${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake)
tamberlune_write_desktop_entry(${CMAKE_CURRENT_LIST_DIR}/tamberlune.desktop.in "${PROGRAM}" "${ENTRY}")
execute_process(COMMAND desktop-file-validate "${ENTRY}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "desktop-file-validate refused ${ENTRY}")
endif()
