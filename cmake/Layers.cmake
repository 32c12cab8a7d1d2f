# The layers (engine core, engine, packages, game, app) each compile against an include folder of
# their own, build/layers/NAME/, that holds links to their own sources and nothing else; the layers
# below reach a target through its link dependencies. An include of a layer above does not build.
function(gsa_layer_includes target layer)
  set(root ${CMAKE_BINARY_DIR}/layers/${layer})
  foreach(dir IN LISTS ARGN)
    cmake_path(GET dir PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    if(NOT EXISTS ${root}/${dir})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
