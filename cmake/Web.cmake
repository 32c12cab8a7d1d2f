# The browser build (emscripten, the "web" preset, run by scripts/web). The libraries the game links
# come from GSA_WEB_PREFIX, built for WebAssembly from Debian's source packages; the header-only
# ones (nlohmann-json, spdlog with fmt, glm, CLI11) are the machine's own headers. The same targets
# as the desktop build's find_package calls are defined here, so the layers link alike.
set(GSA_WEB_PREFIX "" CACHE PATH "Where scripts/web built the libraries for WebAssembly")
set(GSA_WEB_DATA "" CACHE PATH "The desktop build's data folder (share/granite-squad) with its generated data")
if(NOT IS_DIRECTORY "${GSA_WEB_PREFIX}/lib" OR NOT IS_DIRECTORY "${GSA_WEB_DATA}/scenes")
  message(FATAL_ERROR "The browser build is made by scripts/web (GSA_WEB_PREFIX and GSA_WEB_DATA are not set)")
endif()

# The layers are linked whole (gsa_link_whole); CMake knows how for GNU ld, and wasm-ld takes the same.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# Language features the game uses everywhere: exceptions (the scene loader reports bad data by
# throwing) and the coroutines of timed routines.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# libc++ 13 has the coroutine library only as <experimental/coroutine> (engine/core/Coroutine.h);
# clang 14 warns that it will stop looking there.
add_compile_options(-Wno-deprecated-experimental-coroutine)

function(gsa_web_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(name IN LISTS ARGN)
    set(file "${GSA_WEB_PREFIX}/lib/lib${name}.a")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${file} is missing: run scripts/web again")
    endif()
    list(APPEND files "${file}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}"
    INTERFACE_INCLUDE_DIRECTORIES "${GSA_WEB_PREFIX}/include;${GSA_WEB_PREFIX}/include/SDL2")
endfunction()

gsa_web_library(SDL2::SDL2 SDL2)
gsa_web_library(SDL2_image::SDL2_image SDL2_image)
gsa_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf freetype)
gsa_web_library(SDL2_mixer::SDL2_mixer SDL2_mixer)
gsa_web_library(SQLite::SQLite3 sqlite3)
gsa_web_library(GsaWebBullet BulletDynamics BulletCollision LinearMath)
set(BULLET_LIBRARIES GsaWebBullet)
set(BULLET_INCLUDE_DIRS "${GSA_WEB_PREFIX}/include/bullet")
# Recast and Detour, as the desktop's find_package(RecastNavigation) names them, where their source
# could be had (scripts/web says when it could not).
if(EXISTS "${GSA_WEB_PREFIX}/lib/libDetourCrowd.a")
  foreach(name Recast Detour DetourCrowd)
    gsa_web_library(RecastNavigation::${name} ${name})
    set_property(TARGET RecastNavigation::${name} APPEND PROPERTY
      INTERFACE_INCLUDE_DIRECTORIES "${GSA_WEB_PREFIX}/include/recastnavigation")
  endforeach()
  set(RecastNavigation_FOUND TRUE)
endif()

# The header-only libraries: only their own folders are put on the include path (the rest of the
# machine's /usr/include is the desktop's C library, not the browser's).
set(GSA_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${GSA_WEB_HEADERS})
foreach(dir nlohmann spdlog fmt glm CLI)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${GSA_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()
foreach(target nlohmann_json::nlohmann_json spdlog::spdlog glm::glm CLI11::CLI11)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${GSA_WEB_HEADERS}
    INTERFACE_INCLUDE_DIRECTORIES ${GSA_WEB_HEADERS})
endforeach()
set_target_properties(spdlog::spdlog PROPERTIES
  INTERFACE_COMPILE_DEFINITIONS "SPDLOG_FMT_EXTERNAL;FMT_HEADER_ONLY")

# What the browser provides instead: fetch for downloads, WebGL 2 for OpenGL, no threads.
foreach(target CURL::libcurl PkgConfig::EPOXY Threads::Threads)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
endforeach()
