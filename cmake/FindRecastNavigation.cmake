# Recast and Detour (navigation meshes, path queries, crowds). A build of recastnavigation that
# installs its own CMake package is used as it is; otherwise the headers and libraries are looked up
# (Debian's librecast-dev ships no CMake or pkg-config files). Either way the targets are
# RecastNavigation::Recast, RecastNavigation::Detour and RecastNavigation::DetourCrowd.
find_package(RecastNavigation CONFIG QUIET)
if(TARGET RecastNavigation::Recast AND TARGET RecastNavigation::Detour AND TARGET RecastNavigation::DetourCrowd)
  set(RecastNavigation_FOUND TRUE)
  return()
endif()

find_path(RecastNavigation_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation)
find_library(RecastNavigation_Recast_LIBRARY Recast)
find_library(RecastNavigation_Detour_LIBRARY Detour)
find_library(RecastNavigation_DetourCrowd_LIBRARY DetourCrowd)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RecastNavigation REQUIRED_VARS RecastNavigation_INCLUDE_DIR
  RecastNavigation_Recast_LIBRARY RecastNavigation_Detour_LIBRARY RecastNavigation_DetourCrowd_LIBRARY)
if(RecastNavigation_FOUND)
  foreach(part Recast Detour DetourCrowd)
    if(NOT TARGET RecastNavigation::${part})
      add_library(RecastNavigation::${part} UNKNOWN IMPORTED)
      set_target_properties(RecastNavigation::${part} PROPERTIES
        IMPORTED_LOCATION "${RecastNavigation_${part}_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${RecastNavigation_INCLUDE_DIR}")
    endif()
  endforeach()
  set_property(TARGET RecastNavigation::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES RecastNavigation::Detour)
endif()
mark_as_advanced(RecastNavigation_INCLUDE_DIR RecastNavigation_Recast_LIBRARY RecastNavigation_Detour_LIBRARY
  RecastNavigation_DetourCrowd_LIBRARY)
