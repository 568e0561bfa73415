# 32-bit Windows: what users run beside JV-Link, a 32-bit in-process COM server. Debian's
# 64-bit Wine cannot run these, so this build has no emulator: its generated data (template
# workbook, sample archive) is copied from the 64-bit build.
set(CORVANE_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
