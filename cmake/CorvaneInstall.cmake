# Install rules and the Debian package.
#
# `cmake --install build --prefix DIR` lays out a portable folder: everything the program needs
# lies beside it, as in build/bin. The Debian package (`cpack -G DEB` in the build folder)
# holds the same folder as /usr/lib/corvane, with /usr/bin/corvane a link to the program in it:
# the program finds its folder through the link, so "beside the program" holds there too.
# An installed program writes its settings into the user's configuration folder
# (src/core/user_folder.h).

set(CORVANE_BIN_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
set(CORVANE_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# The default jvlink.ini. On Windows the program reaches JV-Link through the host unless
# jvlink.ini names an archive, so there the sample archive is only offered, commented out.
if(WIN32)
  set(CORVANE_DEFAULT_SAVE_PATH "; SavePath=sample-archive")
else()
  set(CORVANE_DEFAULT_SAVE_PATH "SavePath=sample-archive")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/jvlink.ini.in
               ${CORVANE_PACKAGING_DIR}/jvlink.ini @ONLY NEWLINE_STYLE CRLF)
# The help menu's 補足ファイル: what changed in this version, beside the program.
configure_file(${PROJECT_SOURCE_DIR}/packaging/Corvane補足.txt.in
               ${CORVANE_BIN_DIR}/Corvane補足.txt @ONLY NEWLINE_STYLE CRLF)

# The licences of what the programs are built with: each library's Debian copyright file.
set(CORVANE_NOTICES ${CORVANE_PACKAGING_DIR}/THIRD-PARTY-NOTICES.txt)
file(WRITE ${CORVANE_NOTICES}
  "Corvane ${PROJECT_VERSION} is built with the libraries below. Each is distributed under\n"
  "its own licence, given here as its Debian package states it.\n")
set(corvane_libraries
  "libzip|libzip4|BSD-3-Clause"
  "pugixml|libpugixml1v5|MIT"
  "zlib|zlib1g|Zlib")
if(CORVANE_BUILD_GUI)
  list(APPEND corvane_libraries "Qt 6 (Qt Base)|libqt6core6|LGPL-3.0 (or GPL-2.0 / GPL-3.0)")
endif()
foreach(entry IN LISTS corvane_libraries)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 package)
  list(GET parts 2 licence)
  file(APPEND ${CORVANE_NOTICES}
    "\n==============================================================================\n"
    "${name}: ${licence}\n"
    "==============================================================================\n\n")
  set(copyright /usr/share/doc/${package}/copyright)
  if(EXISTS ${copyright})
    file(READ ${copyright} text)
    file(APPEND ${CORVANE_NOTICES} "${text}")
  else()
    file(APPEND ${CORVANE_NOTICES} "(licence text: see the ${name} distribution)\n")
  endif()
endforeach()

# The program folder, installed into `destination` as part of `component`; further arguments
# (EXCLUDE_FROM_ALL) go to every rule.
function(corvane_install_program_folder destination component)
  set(rule COMPONENT ${component} ${ARGN})
  install(TARGETS corvane RUNTIME DESTINATION ${destination} ${rule})
  if(TARGET corvane-jvhost)
    install(TARGETS corvane-jvhost RUNTIME DESTINATION ${destination} ${rule})
  endif()
  # A cross build that cannot run its programs has no template or archive of its own: OPTIONAL.
  install(FILES ${CORVANE_BIN_DIR}/Corvane.xlsm ${CORVANE_PACKAGING_DIR}/jvlink.ini
          ${CORVANE_BIN_DIR}/Corvane補足.txt DESTINATION ${destination} OPTIONAL ${rule})
  install(DIRECTORY ${CORVANE_BIN_DIR}/sample-archive DESTINATION ${destination} OPTIONAL
          ${rule} PATTERN generated.stamp EXCLUDE)
  install(DIRECTORY ${CORVANE_BIN_DIR}/guide DESTINATION ${destination} OPTIONAL ${rule})
  # Qt's Japanese texts, in the same place beside the program on every platform.
  install(DIRECTORY ${CORVANE_BIN_DIR}/translations DESTINATION ${destination} OPTIONAL ${rule})
  install(FILES ${CORVANE_NOTICES} DESTINATION ${destination}/licenses ${rule})
  if(EXISTS ${PROJECT_SOURCE_DIR}/LICENSE)
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${destination}/licenses ${rule})
  endif()
endfunction()

# A plain `cmake --install` gives the portable folder.
corvane_install_program_folder(. Portable)

if(WIN32)
  return()
endif()

# The package's tree, installed only as its own component so the portable folder stays clean.
set(CORVANE_PACKAGE_PROGRAM_DIR lib/corvane)
corvane_install_program_folder(${CORVANE_PACKAGE_PROGRAM_DIR} Package EXCLUDE_FROM_ALL)
file(MAKE_DIRECTORY ${CORVANE_PACKAGING_DIR}/bin)
file(CREATE_LINK ../${CORVANE_PACKAGE_PROGRAM_DIR}/corvane ${CORVANE_PACKAGING_DIR}/bin/corvane
     SYMBOLIC)
install(FILES ${CORVANE_PACKAGING_DIR}/bin/corvane DESTINATION bin
        COMPONENT Package EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/corvane.desktop DESTINATION share/applications
        COMPONENT Package EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/corvane.svg
        DESTINATION share/icons/hicolor/scalable/apps COMPONENT Package EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "JV-Data downloads and race-day analysis workbooks for JRA-VAN Data Lab subscribers")
set(CPACK_PACKAGE_DESCRIPTION
    "Corvane downloads JV-Data records (through JV-Link, served by a JV-Link host on Windows)\n"
    "into a local folder store and writes the analysis workbooks of race days: race cards,\n"
    "odds, payouts, vote counts, horse histories, jockey and trainer statistics.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Corvane maintainers <maintainers@corvane.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Only the package's component, as one package named corvane (a plain, monolithic package
# would take the portable folder's files instead).
set(CPACK_COMPONENTS_ALL Package)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The build keeps its debugging symbols; the package does not need them.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The run-time libraries come from dpkg-shlibdeps (Qt, libzip, pugixml and the C++ runtime);
# Qt's platform plugins are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(CORVANE_BUILD_GUI)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
  # Workbooks and the guide open with the desktop's programs.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
endif()
set(CPACK_GENERATOR DEB)
include(CPack)
