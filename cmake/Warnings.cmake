# Strict warnings for the project's own targets; third-party headers come in as system includes.
function(gsa_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
endfunction()

# Links a library of self-registering components whole, so no registration is dropped by the linker.
function(gsa_link_whole target visibility lib)
  target_link_libraries(${target} ${visibility} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
endfunction()
