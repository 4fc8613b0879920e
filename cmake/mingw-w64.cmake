# Cross-compiles for Windows with Debian's mingw-w64; included by the
# toolchain file of each architecture, which sets TOOLCHAIN_PREFIX and
# CMAKE_SYSTEM_PROCESSOR first.
# The posix thread model is used for C++ because GoogleTest needs std::mutex;
# the DLL itself uses nothing of the C++ library and pulls in no thread
# library.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER   ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER  ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_DLLTOOL      ${TOOLCHAIN_PREFIX}-dlltool)
set(CMAKE_OBJDUMP      ${TOOLCHAIN_PREFIX}-objdump)

# Libraries, headers and packages of the target only, as mingw-w64
# toolchain files usually have it: a package outside the root is named by
# its <Name>_DIR (docs/callers.md, "From CMake").
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows programs built here run under Wine (CTest uses this for add_test).
find_program(WINE_PROGRAM NAMES wine)
if(WINE_PROGRAM)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})
endif()
