# A Windows cross build runs its programs under Wine: ctest starts each test
# program through the wrapper made here, which finds Qt's and MinGW's DLLs
# and keeps Wine's settings inside the build folder.

find_program(MOL_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH
    DOC "Wine, to run the Windows programs of a cross build")
if(NOT MOL_WINE)
    message(STATUS "Wine not found: the Windows test programs are built but cannot run here")
    return()
endif()

# Where the programs find their DLLs: Qt's bin folder and MinGW's runtime.
get_target_property(mol_qtcore_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT mol_qtcore_dll)
    get_target_property(mol_qtcore_dll Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(mol_qt_bin "${mol_qtcore_dll}" DIRECTORY)
set(mol_dll_dirs "${mol_qt_bin}")
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE mol_dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(mol_dll_dir "${mol_dll_path}" DIRECTORY)
    get_filename_component(mol_dll_dir "${mol_dll_dir}" REALPATH)
    list(APPEND mol_dll_dirs "${mol_dll_dir}")
endforeach()
list(REMOVE_DUPLICATES mol_dll_dirs)
# Wine's drive Z: is the host's root.
set(MOL_WINE_PATH "")
foreach(dir IN LISTS mol_dll_dirs)
    string(REPLACE "/" "\\\\" dir "${dir}")
    string(APPEND MOL_WINE_PATH "Z:${dir};")
endforeach()

get_filename_component(mol_wine_dir "${MOL_WINE}" DIRECTORY)
find_program(MOL_WINESERVER NAMES wineserver wineserver64 PATHS "${mol_wine_dir}" /usr/lib/wine
    NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH DOC "Wine's server, to wait for a new prefix")
set(MOL_WINEPREFIX "${CMAKE_BINARY_DIR}/wine")
set(MOL_WINE_FONTS "${CMAKE_BINARY_DIR}/wine-fonts")
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run.sh @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run.sh)
endif()
