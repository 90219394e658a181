# What both editions' toolchains share: the posix-thread MinGW-w64 compilers
# for VEXLOR_MINGW_TARGET, libraries and headers from its own tree only, and
# Wine to run what they build.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${VEXLOR_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEXLOR_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${VEXLOR_MINGW_TARGET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VEXLOR_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
