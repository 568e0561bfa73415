# cmake -DSOURCE=docs/guide -DDESTINATION=bin/guide -DPROJECT_VERSION=x.y -P CopyGuide.cmake
# Copies the guide; the pages get the version in place of @PROJECT_VERSION@, everything else
# (style sheet, pictures) is copied as it is.
file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(file IN LISTS files)
  if(file MATCHES "\\.html$")
    configure_file(${SOURCE}/${file} ${DESTINATION}/${file} @ONLY)
  else()
    configure_file(${SOURCE}/${file} ${DESTINATION}/${file} COPYONLY)
  endif()
  # configure_file leaves an unchanged output alone; its time must still say it is current.
  file(TOUCH_NOCREATE ${DESTINATION}/${file})
endforeach()
