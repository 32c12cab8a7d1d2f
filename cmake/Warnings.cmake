# Strict warnings for the project's own targets; third-party headers come in as system includes.
# The presets developers and CI use make warnings errors; a plain build (a player's, perhaps on a
# newer compiler with new warnings) only shows them.
option(GSA_WARNINGS_AS_ERRORS "Treat compiler warnings as errors" OFF)

function(gsa_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # GCC 12 at -O3 reports overlapping copies inside libstdc++'s own string assignment and
  # concatenation (GCC bugs 105329 and 105651): a false -Wrestrict wherever such code is inlined,
  # so the warning is off for that compiler only.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(GSA_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Links a library of self-registering components whole, so no registration is dropped by the linker.
function(gsa_link_whole target visibility lib)
  target_link_libraries(${target} ${visibility} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
endfunction()
