# The user guide (Aide.html and its pictures in aide/) copied beside the built executable,
# where the help command looks for it first.
set(QUILLARDE_GUIDE_SOURCE_DIR ${CMAKE_SOURCE_DIR}/resources/help)
file(GLOB_RECURSE guide_sources CONFIGURE_DEPENDS
     ${QUILLARDE_GUIDE_SOURCE_DIR}/Aide.html ${QUILLARDE_GUIDE_SOURCE_DIR}/aide/*)
set(guide_outputs "")
foreach(source IN LISTS guide_sources)
  file(RELATIVE_PATH relative ${QUILLARDE_GUIDE_SOURCE_DIR} ${source})
  set(output ${CMAKE_BINARY_DIR}/${relative})
  add_custom_command(OUTPUT ${output}
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source} ${output}
                     DEPENDS ${source} VERBATIM)
  list(APPEND guide_outputs ${output})
endforeach()
add_custom_target(quillarde_guide ALL DEPENDS ${guide_outputs})
add_dependencies(Quillarde quillarde_guide)
