# Cross build for 64-bit Windows on Debian with MinGW-w64 (Debian package
# g++-mingw-w64-x86-64-posix). The POSIX-threads compilers are the ones the
# prepared Qt for Windows was built with; the two must agree on their runtime.
# Qt for Windows comes through CMAKE_PREFIX_PATH, its host tools (moc, rcc,
# uic) through QT_HOST_PATH: see the preset "windows" and scripts/windows-build.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MOL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MOL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MOL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MOL_MINGW_TRIPLET}-windres)

# Libraries and headers only from MinGW's own tree; programs from the host.
# Packages from anywhere, so that Qt for Windows is found where it was unpacked.
set(CMAKE_FIND_ROOT_PATH /usr/${MOL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# Boost.Graph is header-only. The host's Boost CMake package would put all of
# /usr/include on the cross compiler's path, and with it the host's C library;
# the compiler gets a folder that holds only the boost headers instead.
set(Boost_NO_BOOST_CMAKE ON)
if(NOT DEFINED CACHE{Boost_INCLUDE_DIR})
    set(MOL_HOST_BOOST_HEADERS "/usr/include/boost" CACHE PATH "The host's Boost headers (header-only use)")
    set(mol_boost_root "${CMAKE_BINARY_DIR}/host-boost/include")
    if(NOT EXISTS "${mol_boost_root}/boost")
        file(MAKE_DIRECTORY "${mol_boost_root}")
        file(CREATE_LINK "${MOL_HOST_BOOST_HEADERS}" "${mol_boost_root}/boost" SYMBOLIC)
    endif()
    set(Boost_INCLUDE_DIR "${mol_boost_root}" CACHE PATH "Boost headers alone")
endif()
