# Installs the built game into a fresh prefix and checks what a player's package holds: the game
# stripped with its debug information beside it, the desktop entry, the icons, the AppStream file,
# the licences, and the data, and that the installed game starts.
#   cmake -DBUILD=<build dir> -DPREFIX=<empty folder> -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(id com.granitesquad.assault)
set(expected
  bin/granite-squad
  lib/debug/bin/granite-squad.debug
  share/applications/${id}.desktop
  share/metainfo/${id}.metainfo.xml
  share/licenses/granite-squad/LICENSE
  share/licenses/granite-squad/ASSETS.md
  share/licenses/granite-squad/LICENSE-LiberationSans.txt
  share/granite-squad/scenes/Menu.json
  share/granite-squad/assets/fonts/LiberationSans-Regular.ttf
  share/granite-squad/assets/strings/en.json
  share/granite-squad/assets/audio/menu_music.wav
  share/granite-squad/assets/pictures/icon.png)
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${id}.png)
endforeach()
foreach(f IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()

# Stripped: no debug sections left in the game, all of them in the debug file, and a link between.
execute_process(COMMAND readelf -S ${PREFIX}/bin/granite-squad OUTPUT_VARIABLE game)
execute_process(COMMAND readelf -S ${PREFIX}/lib/debug/bin/granite-squad.debug OUTPUT_VARIABLE debug)
if(game MATCHES "\\.debug_info")
  message(FATAL_ERROR "the installed game still holds its debug information")
endif()
if(NOT game MATCHES "\\.gnu_debuglink")
  message(FATAL_ERROR "the installed game has no link to its debug information")
endif()
if(NOT debug MATCHES "\\.debug_info")
  message(FATAL_ERROR "the debug file holds no debug information")
endif()

# The desktop entry launches the installed program with the installed icon.
file(READ ${PREFIX}/share/applications/${id}.desktop entry)
foreach(line "Exec=granite-squad" "Icon=${id}" "Type=Application")
  string(FIND "${entry}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks ${line}")
  endif()
endforeach()

# The installed game finds its data beside it and runs a frame.
execute_process(COMMAND ${PREFIX}/bin/granite-squad --headless --frames 2 RESULT_VARIABLE run
                OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT run EQUAL 0)
  message(FATAL_ERROR "the installed game did not run: ${err}")
endif()
message(STATUS "installed package complete in ${PREFIX}")
