# Cross-builds the part of kestrelix without Qt for 64-bit Windows with Debian's
# mingw-w64 (packages g++-mingw-w64-x86-64-posix, and wine64 to run the result):
#   cmake -S . -B build-windows -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake -DKX_GUI=OFF
# The firmware is still assembled by a build of the assembler for this machine,
# which the build makes on its own (machine/firmware/host_tools.cmake).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KX_MINGW_TRIPLET x86_64-w64-mingw32)
# The posix thread model: its libstdc++ has the whole of <thread> and <mutex>.
find_program(CMAKE_C_COMPILER NAMES ${KX_MINGW_TRIPLET}-gcc-posix ${KX_MINGW_TRIPLET}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${KX_MINGW_TRIPLET}-g++-posix ${KX_MINGW_TRIPLET}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${KX_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs that stand alone: no libstdc++, libgcc or winpthread DLL to carry along.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Wine runs the programs here: test discovery, ctest and the firmware tests.
find_program(KX_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(KX_WINE NAMES wine64 wine)
if(KX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KX_WINE})
endif()
