# 32-bit Windows: the JV-Link host users run beside JV-Link, a 32-bit in-process COM server.
# This build runs nothing while it builds (no emulator); the tests run its host under Wine's
# 32-bit loader, and generated data (template workbook, sample archive) comes from the 64-bit
# build.
set(CORVANE_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
