# tamberlune_write_desktop_entry(<template> <program> <entry>): writes the
# desktop entry with Exec set to the program's absolute path, quoted and
# escaped as desktop entries ask when it holds other characters than
# letters, digits and "/._+-"; adds it to the install manifest.
function(tamberlune_write_desktop_entry template program entry)
  set(exec "${program}")
  if(NOT exec MATCHES "^[A-Za-z0-9/._+-]+$")
    string(REPLACE "\\" "\\\\\\\\" exec "${exec}")
    string(REPLACE "\"" "\\\\\"" exec "${exec}")
    string(REPLACE "`" "\\\\`" exec "${exec}")
    string(REPLACE "$" "\\\\$" exec "${exec}")
    set(exec "\"${exec}\"")
  endif()
  string(REPLACE "%" "%%" exec "${exec}")
  file(READ "${template}" text)
  string(REPLACE "@TAMBERLUNE_EXEC@" "${exec}" text "${text}")
  message(STATUS "Installing: ${entry}")
  file(WRITE "${entry}" "${text}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
