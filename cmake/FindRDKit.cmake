# Finds RDKit's C++ libraries, which Debian ships without a CMake package:
#   find_package(RDKit REQUIRED COMPONENTS GraphMol SmilesParse FileParsers Depictor)
# makes RDKit::<Component> for each component found, with what it needs.
# RDKit_ROOT may point at another installation, such as the prepared static
# RDKit for Windows; it is then the only place searched, also in a cross build.
#
# The headers are compiled with RDK_BUILD_THREADSAFE_SSS, as the libraries
# were built; they include Boost's headers. Static libraries (the Windows
# ones) refer to one another in circles, so every one found is linked inside
# one group.

set(_rdkit_where "")
if(RDKit_ROOT)
    set(_rdkit_where PATHS "${RDKit_ROOT}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
endif()
find_path(RDKit_INCLUDE_DIR GraphMol/GraphMol.h PATH_SUFFIXES rdkit include/rdkit ${_rdkit_where})
find_package(Boost 1.71 QUIET)

# What each library needs of the others: the direct needs, which is enough
# for shared libraries; the static group takes all of them anyway.
set(_rdkit_needs_RDGeneral "")
set(_rdkit_needs_RDGeometryLib RDGeneral)
set(_rdkit_needs_DataStructs RDGeneral)
set(_rdkit_needs_GraphMol RDGeometryLib RDGeneral)
set(_rdkit_needs_SmilesParse GraphMol)
set(_rdkit_needs_SubstructMatch GraphMol)
set(_rdkit_needs_FileParsers GraphMol SmilesParse)
set(_rdkit_needs_Depictor GraphMol)
set(_rdkit_needs_MolTransforms GraphMol)
set(_rdkit_needs_ForceField RDGeometryLib)
set(_rdkit_needs_DistGeometry RDGeometryLib)
set(_rdkit_needs_ForceFieldHelpers GraphMol ForceField)
set(_rdkit_needs_DistGeomHelpers GraphMol DistGeometry ForceFieldHelpers)
# Only in a static group: the libraries the ones above pull in.
set(_rdkit_static_extra DataStructs SubstructMatch MolTransforms ChemTransforms GenericGroups
    DistGeometry ForceField Optimizer EigenSolvers Alignment Trajectory)

set(_rdkit_wanted ${RDKit_FIND_COMPONENTS})
if(NOT _rdkit_wanted)
    set(_rdkit_wanted GraphMol)
endif()
set(_rdkit_all ${_rdkit_wanted})
foreach(_c IN LISTS _rdkit_wanted)
    list(APPEND _rdkit_all ${_rdkit_needs_${_c}})
endforeach()
list(APPEND _rdkit_all RDGeneral RDGeometryLib GraphMol)
list(REMOVE_DUPLICATES _rdkit_all)
foreach(_c IN LISTS _rdkit_all)
    find_library(RDKit_${_c}_LIBRARY NAMES RDKit${_c} RDKit${_c}_static PATH_SUFFIXES lib ${_rdkit_where})
    mark_as_advanced(RDKit_${_c}_LIBRARY)
    if(RDKit_${_c}_LIBRARY)
        set(RDKit_${_c}_FOUND TRUE)
    endif()
endforeach()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RDKit
    REQUIRED_VARS RDKit_INCLUDE_DIR RDKit_GraphMol_LIBRARY Boost_FOUND
    HANDLE_COMPONENTS)

if(RDKit_FOUND AND NOT TARGET RDKit::headers)
    add_library(RDKit::headers INTERFACE IMPORTED)
    set_target_properties(RDKit::headers PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${RDKit_INCLUDE_DIR}"
        INTERFACE_COMPILE_DEFINITIONS RDK_BUILD_THREADSAFE_SSS)
    target_link_libraries(RDKit::headers INTERFACE Boost::headers)

    set(RDKit_STATIC OFF)
    if(RDKit_GraphMol_LIBRARY MATCHES "\\.a$" AND NOT RDKit_GraphMol_LIBRARY MATCHES "\\.dll\\.a$")
        set(RDKit_STATIC ON)
    endif()

    if(RDKit_STATIC)
        set(_rdkit_group "")
        foreach(_c IN LISTS _rdkit_all _rdkit_static_extra)
            if(NOT RDKit_${_c}_LIBRARY)
                find_library(RDKit_${_c}_LIBRARY NAMES RDKit${_c} RDKit${_c}_static PATH_SUFFIXES lib ${_rdkit_where})
                mark_as_advanced(RDKit_${_c}_LIBRARY)
            endif()
            if(RDKit_${_c}_LIBRARY)
                list(APPEND _rdkit_group "${RDKit_${_c}_LIBRARY}")
            endif()
        endforeach()
        list(REMOVE_DUPLICATES _rdkit_group)
        find_package(Threads REQUIRED)
        add_library(RDKit::static_group INTERFACE IMPORTED)
        set_target_properties(RDKit::static_group PROPERTIES
            INTERFACE_LINK_LIBRARIES "-Wl,--start-group;${_rdkit_group};-Wl,--end-group;Threads::Threads")
    endif()

    foreach(_c IN LISTS _rdkit_all)
        if(NOT RDKit_${_c}_LIBRARY OR TARGET RDKit::${_c})
            continue()
        endif()
        if(RDKit_STATIC)
            add_library(RDKit::${_c} INTERFACE IMPORTED)
            target_link_libraries(RDKit::${_c} INTERFACE RDKit::headers RDKit::static_group)
        else()
            add_library(RDKit::${_c} UNKNOWN IMPORTED)
            set_target_properties(RDKit::${_c} PROPERTIES IMPORTED_LOCATION "${RDKit_${_c}_LIBRARY}")
            set(_links RDKit::headers)
            foreach(_n IN LISTS _rdkit_needs_${_c})
                if(RDKit_${_n}_LIBRARY)
                    list(APPEND _links "${RDKit_${_n}_LIBRARY}")
                endif()
            endforeach()
            set_target_properties(RDKit::${_c} PROPERTIES INTERFACE_LINK_LIBRARIES "${_links}")
        endif()
    endforeach()
endif()
