# Cross build of the 64-bit edition, for a Vexlor whose shell extension is
# 64-bit; programs run under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VEXLOR_MINGW_TARGET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
