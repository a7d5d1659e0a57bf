# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (posix threads).
# Serves both the build of Qt and the build of the program.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(tamberlune_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${tamberlune_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tamberlune_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${tamberlune_mingw}-windres)

# Libraries and headers come from the cross root and the prefixes given on
# the command line; programs (moc, rcc, the host Qt tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${tamberlune_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Built programs run under Wine: the tests, and build steps that run a tool.
find_program(TAMBERLUNE_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAMBERLUNE_WINE})
