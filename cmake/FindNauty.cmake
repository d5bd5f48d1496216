# nauty, for the answer check's canonical labelling: the imported target Nauty::nauty.
# Debian (libnauty2-dev) gives it through pkg-config, as does nauty's own
# `make install`; otherwise its header and library are looked for under the
# usual prefixes (Homebrew's `nauty`). On Windows the static nauty that
# scripts/windows-build.sh unpacks into MOL_WINDOWS_NAUTY is linked; it holds
# the licence file the zip ships, COPYRIGHT.txt.
if(TARGET Nauty::nauty)
    set(Nauty_FOUND TRUE)
    return()
endif()

if(WIN32)
    set(MOL_WINDOWS_NAUTY "${CMAKE_BINARY_DIR}/nauty-mingw" CACHE PATH "The unpacked nauty for MinGW-w64")
    if(EXISTS "${MOL_WINDOWS_NAUTY}/lib/libnauty.a" AND EXISTS "${MOL_WINDOWS_NAUTY}/include/nauty/nauty.h")
        add_library(Nauty::nauty STATIC IMPORTED)
        set_target_properties(Nauty::nauty PROPERTIES
            IMPORTED_LOCATION "${MOL_WINDOWS_NAUTY}/lib/libnauty.a"
            INTERFACE_INCLUDE_DIRECTORIES "${MOL_WINDOWS_NAUTY}/include")
    endif()
else()
    find_package(PkgConfig QUIET)
    if(PKG_CONFIG_FOUND)
        pkg_check_modules(NAUTY QUIET IMPORTED_TARGET GLOBAL nauty)
        if(TARGET PkgConfig::NAUTY)
            add_library(Nauty::nauty ALIAS PkgConfig::NAUTY)
        endif()
    endif()
    if(NOT TARGET Nauty::nauty)
        find_path(NAUTY_INCLUDE_DIR nauty/nauty.h)
        find_library(NAUTY_LIBRARY nauty)
        if(NAUTY_INCLUDE_DIR AND NAUTY_LIBRARY)
            add_library(Nauty::nauty UNKNOWN IMPORTED)
            set_target_properties(Nauty::nauty PROPERTIES
                IMPORTED_LOCATION "${NAUTY_LIBRARY}"
                INTERFACE_INCLUDE_DIRECTORIES "${NAUTY_INCLUDE_DIR}")
        endif()
    endif()
endif()

if(TARGET Nauty::nauty)
    set(Nauty_TARGET Nauty::nauty)
endif()
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Nauty
    REASON_FAILURE_MESSAGE "nauty is needed: Debian's libnauty2-dev, Homebrew's nauty, or for Windows MOL_WINDOWS_NAUTY"
    REQUIRED_VARS Nauty_TARGET)
