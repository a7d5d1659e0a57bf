# The hardening Debian builds its packages with: fortified string and
# memory functions, the stack protector, a read-only relocation table
# bound at start (relro, bindnow). The flags come from dpkg-buildflags
# where it is found, so that they follow Debian's policy; elsewhere, on
# GCC or clang, the same ones are given here. The optimisation and debug
# flags stay those of the build type, and a build without optimisation
# (Debug), with the sanitizers or for fuzzing is left as it is: the
# fortified functions need the optimiser, and would hide faults from the
# sanitizers.

# A Debian package build turns this off (debian/rules): debhelper gives the
# compiler dpkg-buildflags' flags itself, the optimisation and debug ones
# with them.
option(TAMBERLUNE_HARDENING "Add Debian's hardening flags to this build" ON)

function(tamberlune_harden)
  # Debian's flags are those of its own ELF programs: the Windows build
  # takes none (MinGW's linker has no relro, its fortified functions need
  # a library of their own).
  if(NOT TAMBERLUNE_HARDENING OR MSVC OR WIN32 OR TAMBERLUNE_SANITIZE OR TAMBERLUNE_FUZZ OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    set(wanted)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      # -g and -O come from the build type; the file prefix map names the
      # folder CMake was started from.
      list(FILTER flags EXCLUDE REGEX "^-g$|^-O|^-ffile-prefix-map=")
      set(${kind} ${flags})
    endforeach()
  elseif(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    set(CPPFLAGS -D_FORTIFY_SOURCE=2)
    set(CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
    set(LDFLAGS -Wl,-z,relro -Wl,-z,now)
  else()
    return()
  endif()
  add_compile_options(${CPPFLAGS} ${CXXFLAGS})
  add_link_options(${LDFLAGS})
  message(STATUS "Hardening: ${CPPFLAGS} ${CXXFLAGS} ${LDFLAGS}")
endfunction()
