# Shared part of the mingw-w64 cross builds (Debian's gcc-mingw-w64, posix threads). The caller
# sets CORVANE_MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR first.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${CORVANE_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CORVANE_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${CORVANE_MINGW_TRIPLE}-windres)

# libzip, pugixml and GoogleTest are built by scripts/windows-build.sh into this prefix; zlib
# comes from Debian's libz-mingw-w64-dev under /usr/TRIPLE.
if(NOT CORVANE_WINDOWS_PREFIX AND DEFINED ENV{CORVANE_WINDOWS_PREFIX})
  set(CORVANE_WINDOWS_PREFIX $ENV{CORVANE_WINDOWS_PREFIX})
endif()
# Qt for mingw-w64 (the window): an unpacked or built Qt prefix, found by scripts/windows-build.sh.
if(NOT CORVANE_QT_PREFIX AND DEFINED ENV{CORVANE_QT_PREFIX})
  set(CORVANE_QT_PREFIX $ENV{CORVANE_QT_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${CORVANE_MINGW_TRIPLE} ${CORVANE_WINDOWS_PREFIX} ${CORVANE_QT_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR}
    "${CORVANE_WINDOWS_PREFIX}/lib/pkgconfig:/usr/${CORVANE_MINGW_TRIPLE}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Programs that run on their own: the C and C++ runtimes, winpthread and zlib linked in, so no
# DLL has to travel beside them. The window program links Qt's DLLs and so shares their runtime
# DLLs instead (src/shell/app/windows_program).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
