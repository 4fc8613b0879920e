# The installed QorKmu01 kit as a CMake package:
#   find_package(QorKmu01 CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE QorKmu01::QorKmu01)
# QorKmu01::QorKmu01 is the DLL of the caller's architecture (its location,
# for copying it beside the program), its import library and the include
# folder of QorKmu01.h. The kit holds a folder per architecture, x86 and
# x64; a kit without the caller's is not found.
get_filename_component(_qorkmu01_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(_qorkmu01_arch x64)
else()
    set(_qorkmu01_arch x86)
endif()
set(_qorkmu01_dir "${_qorkmu01_prefix}/${_qorkmu01_arch}")

if(NOT EXISTS "${_qorkmu01_dir}/bin/QorKmu01.dll")
    set(QorKmu01_FOUND FALSE)
    string(CONCAT QorKmu01_NOT_FOUND_MESSAGE
        "the kit in ${_qorkmu01_prefix} holds no ${_qorkmu01_arch} QorKmu01.dll: "
        "unpack the ${_qorkmu01_arch} release archive into it")
elseif(NOT TARGET QorKmu01::QorKmu01)
    # The Microsoft linker's import library for toolchains of the Microsoft
    # ABI (MSVC, clang-cl), mingw's for the GNU ones.
    if(MSVC OR CMAKE_C_SIMULATE_ID STREQUAL "MSVC" OR CMAKE_CXX_SIMULATE_ID STREQUAL "MSVC")
        set(_qorkmu01_implib "${_qorkmu01_dir}/lib/QorKmu01.lib")
    else()
        set(_qorkmu01_implib "${_qorkmu01_dir}/lib/libQorKmu01.a")
    endif()
    add_library(QorKmu01::QorKmu01 SHARED IMPORTED)
    set_target_properties(QorKmu01::QorKmu01 PROPERTIES
        IMPORTED_LOCATION "${_qorkmu01_dir}/bin/QorKmu01.dll"
        IMPORTED_IMPLIB "${_qorkmu01_implib}"
        INTERFACE_INCLUDE_DIRECTORIES "${_qorkmu01_prefix}/include"
        INTERFACE_LINK_LIBRARIES oleaut32)
    unset(_qorkmu01_implib)
endif()
unset(_qorkmu01_dir)
unset(_qorkmu01_arch)
unset(_qorkmu01_prefix)
