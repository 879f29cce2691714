# Cross build for 64-bit Windows with Debian's MinGW-w64 (the POSIX thread
# model, which gives std::thread and std::mutex), run under Wine.
#
#   cmake --preset windows
#
# The programs are linked statically, so they need no MinGW runtime DLL
# beside them, under Wine or on a real Windows machine; zlib too, from
# Debian's libz-mingw-w64-dev under the root below (ZLIB_USE_STATIC_LIBS).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest and test discovery start the programs through Wine.
find_program(CORVENDA_WINE NAMES wine wine64)
if(CORVENDA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CORVENDA_WINE})
endif()
