# The browser build's site: build-web/site/ holds the page (app/web/) with its icons and service
# worker, granite-squad.js with its .wasm, and granite-squad.data (the game's scenes and assets, and
# its font), loaded into the browser's file system at /share/granite-squad before the game starts.
set(GSA_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set_target_properties(granite-squad PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${GSA_SITE_DIR})

set(GSA_WEB_FONT_DIR /usr/share/fonts/truetype/liberation)
# SDL's audio needs these two of emscripten's library functions; their names start with "$", which
# no command line carries through CMake, ninja and the shell unharmed, so they go in a file.
file(WRITE ${CMAKE_BINARY_DIR}/library-functions.json "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
# Memory: a long session (menu, store, ten missions) never grows past the first 128 MB; growth stops
# at 256 MB, twice that and within what iOS Safari lets a tab keep (the page says so if it is reached).
set(GSA_WEB_LINK_OPTIONS
  -O2
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sMAXIMUM_MEMORY=268435456
  -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=['_main','_htons','_ntohs','_malloc','_free','_gsa_drive','_gsa_application_paused','_gsa_safe_area','_gsa_graphics_restored']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','cwrap','callMain','UTF8ToString','addRunDependency','removeRunDependency']"
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json
  --preload-file ${CMAKE_BINARY_DIR}/web-data@/share/granite-squad)
target_link_options(granite-squad PRIVATE ${GSA_WEB_LINK_OPTIONS})

# The desktop build's data folder (scripts/web builds it first), copied without its links, with the
# interface's font (Debian's Liberation Sans) in its assets/fonts/; the package is made again when a
# file in it changed.
add_custom_target(granite-web-data
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/stage_data.py ${GSA_WEB_DATA}
          ${CMAKE_BINARY_DIR}/web-data ${CMAKE_BINARY_DIR}/web-data.stamp
          ${GSA_WEB_FONT_DIR}/LiberationSans-Regular.ttf=assets/fonts/LiberationSans-Regular.ttf
          ${GSA_WEB_FONT_DIR}/LiberationSans-Bold.ttf=assets/fonts/LiberationSans-Bold.ttf
  BYPRODUCTS ${CMAKE_BINARY_DIR}/web-data.stamp
  COMMENT "Copying the game's data for the browser")
add_dependencies(granite-squad granite-web-data)
set_property(TARGET granite-squad APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/web-data.stamp)

file(GLOB GSA_WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/web/*)
list(REMOVE_ITEM GSA_WEB_PAGE_FILES ${CMAKE_SOURCE_DIR}/app/web/sw.js)
# The installed app's icons, painted by the desktop build's picture generator.
set(GSA_WEB_PICTURES ${GSA_WEB_DATA}/assets/pictures)
set(GSA_WEB_ICONS icon-192.png=web_icon_192.png icon-512.png=icon_512.png
    icon-maskable-512.png=web_icon_maskable_512.png apple-touch-icon.png=web_apple_touch_icon.png)
set(GSA_WEB_PAGE_OUTPUTS)
foreach(file IN LISTS GSA_WEB_PAGE_FILES)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${GSA_SITE_DIR}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${file} ${GSA_SITE_DIR}/${name}
    DEPENDS ${file})
  list(APPEND GSA_WEB_PAGE_OUTPUTS ${GSA_SITE_DIR}/${name})
endforeach()
foreach(pair IN LISTS GSA_WEB_ICONS)
  string(REPLACE "=" ";" pair ${pair})
  list(GET pair 0 name)
  list(GET pair 1 picture)
  add_custom_command(OUTPUT ${GSA_SITE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${GSA_WEB_PICTURES}/${picture} ${GSA_SITE_DIR}/${name}
    DEPENDS ${GSA_WEB_PICTURES}/${picture})
  list(APPEND GSA_WEB_PAGE_OUTPUTS ${GSA_SITE_DIR}/${name})
endforeach()
add_custom_target(granite-site ALL DEPENDS ${GSA_WEB_PAGE_OUTPUTS})
add_dependencies(granite-squad granite-site)

# The service worker carries the content hash of every other file of the site, so it is written
# last, whenever the game or a page file changed.
add_custom_command(OUTPUT ${GSA_SITE_DIR}/sw.js
  COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/site_manifest.py ${GSA_SITE_DIR} ${CMAKE_SOURCE_DIR}/app/web/sw.js
  DEPENDS granite-squad ${GSA_WEB_PAGE_OUTPUTS} ${CMAKE_SOURCE_DIR}/app/web/sw.js
          ${CMAKE_SOURCE_DIR}/tools/web/site_manifest.py
  COMMENT "Writing the service worker's list of file hashes")
add_custom_target(granite-site-worker ALL DEPENDS ${GSA_SITE_DIR}/sw.js)
