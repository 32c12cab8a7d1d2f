# Where the game's data lies: scenes/ and assets/ in one folder at a fixed place relative to the
# executable, the same in the build tree (build/bin/granite-squad, build/share/granite-squad/) as in
# an installed prefix (bin/granite-squad, share/granite-squad/), so the game runs from either and no
# source path is built into it.
#
# In the build tree scenes/ and each folder of assets/ link to the sources, so edited scene files
# take effect without a build; generated data (audio, textures) is written there by the build.
set(GSA_DATA_SUBDIR ${CMAKE_INSTALL_DATADIR}/granite-squad)
file(RELATIVE_PATH GSA_DATA_FROM_EXECUTABLE ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/granite-squad)
cmake_path(ABSOLUTE_PATH GSA_DATA_FROM_EXECUTABLE BASE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY} NORMALIZE
           OUTPUT_VARIABLE GSA_BUILD_DATA_DIR)
string(REGEX REPLACE "/$" "" GSA_BUILD_DATA_DIR "${GSA_BUILD_DATA_DIR}")

# Asset folders the build generates rather than takes from the sources.
set(GSA_GENERATED_ASSET_DIRS audio textures pictures)

file(MAKE_DIRECTORY ${GSA_BUILD_DATA_DIR}/assets)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/scenes ${GSA_BUILD_DATA_DIR}/scenes SYMBOLIC)
file(GLOB GSA_SOURCE_ASSET_ENTRIES CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/assets
     ${CMAKE_SOURCE_DIR}/assets/*)
foreach(entry IN LISTS GSA_SOURCE_ASSET_ENTRIES)
  if(NOT entry IN_LIST GSA_GENERATED_ASSET_DIRS)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets/${entry} ${GSA_BUILD_DATA_DIR}/assets/${entry} SYMBOLIC)
  endif()
endforeach()

function(gsa_install_game_data)
  install(TARGETS granite-squad RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/scenes/ DESTINATION ${GSA_DATA_SUBDIR}/scenes)
  set(excluded)
  foreach(dir IN LISTS GSA_GENERATED_ASSET_DIRS)
    list(APPEND excluded PATTERN ${dir} EXCLUDE)
  endforeach()
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${GSA_DATA_SUBDIR}/assets ${excluded})
  foreach(dir IN LISTS GSA_GENERATED_ASSET_DIRS)
    install(DIRECTORY ${GSA_BUILD_DATA_DIR}/assets/${dir} DESTINATION ${GSA_DATA_SUBDIR}/assets)
  endforeach()
endfunction()
