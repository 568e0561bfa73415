# The user guide beside the program (bin/guide), so the help menu finds guide/index.html next
# to the executable in the build tree as in an installed copy. The pages carry the version.
set(CORVANE_GUIDE_SOURCE ${PROJECT_SOURCE_DIR}/docs/guide)
set(CORVANE_GUIDE_OUTPUT ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/guide)

file(GLOB_RECURSE corvane_guide_files CONFIGURE_DEPENDS RELATIVE ${CORVANE_GUIDE_SOURCE}
  ${CORVANE_GUIDE_SOURCE}/*)
set(corvane_guide_inputs)
set(corvane_guide_outputs)
foreach(file IN LISTS corvane_guide_files)
  list(APPEND corvane_guide_inputs ${CORVANE_GUIDE_SOURCE}/${file})
  list(APPEND corvane_guide_outputs ${CORVANE_GUIDE_OUTPUT}/${file})
endforeach()

add_custom_command(
  OUTPUT ${corvane_guide_outputs}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CORVANE_GUIDE_SOURCE} -DDESTINATION=${CORVANE_GUIDE_OUTPUT}
          -DPROJECT_VERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/CopyGuide.cmake
  DEPENDS ${corvane_guide_inputs} ${PROJECT_SOURCE_DIR}/cmake/CopyGuide.cmake
  COMMENT "Copying the user guide to ${CORVANE_GUIDE_OUTPUT}"
  VERBATIM)
add_custom_target(corvane_guide ALL DEPENDS ${corvane_guide_outputs})
