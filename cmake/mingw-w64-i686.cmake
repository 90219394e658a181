# Cross build of the shipped edition, a 32-bit Windows program that loads on
# 95, 98, Me and NT 4.0 and later; programs run under Wine's 32-bit side.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(VEXLOR_MINGW_TARGET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
