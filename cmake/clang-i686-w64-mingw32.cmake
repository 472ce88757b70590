# Cross build for 32-bit Windows with Clang and lld, on MinGW-w64's headers and import libraries
# and GCC's libstdc++ (posix thread model); tests run under Wine. The same DLL as the GCC build,
# made by another compiler.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(TARNWICK_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSROOT /usr/${TARNWICK_TRIPLE})

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${TARNWICK_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${TARNWICK_TRIPLE})
# Resources, archives and stripping with MinGW-w64's binutils, which the GCC build uses too.
set(CMAKE_RC_COMPILER ${TARNWICK_TRIPLE}-windres)
set(CMAKE_AR /usr/bin/${TARNWICK_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/${TARNWICK_TRIPLE}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP /usr/bin/${TARNWICK_TRIPLE}-strip CACHE FILEPATH "")

# Clang does not find Debian's MinGW GCC installation by itself: ask that GCC where its libstdc++
# headers and libraries are (/usr/lib/gcc/i686-w64-mingw32/12-posix on Debian 12), and link with
# lld as cmake/lld-link.cmake says.
include(${CMAKE_CURRENT_LIST_DIR}/lld-link.cmake)
tarnwick_lld_link_flags(tarnwick_lld_flags ${TARNWICK_TRIPLE}-g++-posix GCC_DIR TARNWICK_MINGW_GCC_DIR)
set(tarnwick_cxx_include ${TARNWICK_MINGW_GCC_DIR}/include/c++)

# With the sysroot set Clang searches no C++ headers of its own, so these are the only ones (and
# compile lines alone get them).
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
    ${tarnwick_cxx_include} ${tarnwick_cxx_include}/${TARNWICK_TRIPLE} ${tarnwick_cxx_include}/backward)
# Every program is linked by lld, as the helper's flags say.
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "${tarnwick_lld_flags}")
endforeach()

set(CMAKE_FIND_ROOT_PATH /usr/${TARNWICK_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
