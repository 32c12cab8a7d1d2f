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

# Asset folders the build generates rather than takes from the sources (models: the cooked .gsm
# files granite-modelcook writes, tools/CMakeLists.txt).
set(GSA_GENERATED_ASSET_DIRS audio textures pictures models)
# Asset folders that only feed a build step (the models' .glb sources, which the game loads only
# once cooked): neither linked into the data folder nor installed, so neither the game nor the
# browser's data package carries them.
set(GSA_SOURCE_ONLY_ASSET_DIRS models)

file(MAKE_DIRECTORY ${GSA_BUILD_DATA_DIR}/assets)
file(CREATE_LINK ${CMAKE_SOURCE_DIR}/scenes ${GSA_BUILD_DATA_DIR}/scenes SYMBOLIC)
file(GLOB GSA_SOURCE_ASSET_ENTRIES CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_SOURCE_DIR}/assets
     ${CMAKE_SOURCE_DIR}/assets/*)
foreach(entry IN LISTS GSA_SOURCE_ASSET_ENTRIES)
  if(NOT entry IN_LIST GSA_GENERATED_ASSET_DIRS AND NOT entry IN_LIST GSA_SOURCE_ONLY_ASSET_DIRS)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/assets/${entry} ${GSA_BUILD_DATA_DIR}/assets/${entry} SYMBOLIC)
  endif()
endforeach()

function(gsa_install_game_data)
  install(TARGETS granite-squad RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/scenes/ DESTINATION ${GSA_DATA_SUBDIR}/scenes)
  set(excluded)
  foreach(dir IN LISTS GSA_GENERATED_ASSET_DIRS GSA_SOURCE_ONLY_ASSET_DIRS)
    list(APPEND excluded PATTERN ${dir} EXCLUDE)
  endforeach()
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${GSA_DATA_SUBDIR}/assets ${excluded})
  foreach(dir IN LISTS GSA_GENERATED_ASSET_DIRS)
    install(DIRECTORY ${GSA_BUILD_DATA_DIR}/assets/${dir} DESTINATION ${GSA_DATA_SUBDIR}/assets)
  endforeach()

  # What a desktop needs to list and launch the game: its entry, its icon at the usual sizes and its
  # AppStream description; and the licences of the game and of every bundled asset.
  set(id ${GSA_APP_IDENTIFIER})
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${id}.metainfo.xml ${CMAKE_BINARY_DIR}/${id}.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size 16 24 32 48 64 128 256 512)
    install(FILES ${GSA_BUILD_DATA_DIR}/assets/pictures/icon_${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${id}.png)
  endforeach()
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/packaging/ASSETS.md
                ${CMAKE_SOURCE_DIR}/assets/fonts/LICENSE-LiberationSans.txt
          DESTINATION ${CMAKE_INSTALL_DATADIR}/licenses/granite-squad)

  # The installed game is stripped; its debug information goes beside it under lib/debug, linked by
  # a debug link, where debuggers look for it.
  install(CODE "
    set(exe \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/granite-squad\")
    set(dbg \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/debug/${CMAKE_INSTALL_BINDIR}/granite-squad.debug\")
    get_filename_component(dbgdir \"\${dbg}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${dbgdir}\")
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --only-keep-debug \"\${exe}\" \"\${dbg}\" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --strip-unneeded \"\${exe}\" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --add-gnu-debuglink=\${dbg} \"\${exe}\" COMMAND_ERROR_IS_FATAL ANY)
    message(STATUS \"Stripped: \${exe}; debug information: \${dbg}\")")
endfunction()
