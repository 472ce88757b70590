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
# headers and libraries are (/usr/lib/gcc/i686-w64-mingw32/12-posix on Debian 12).
execute_process(COMMAND ${TARNWICK_TRIPLE}-g++-posix -print-libgcc-file-name
                OUTPUT_VARIABLE tarnwick_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(TARNWICK_MINGW_GCC_DIR "${tarnwick_libgcc}" DIRECTORY)
set(tarnwick_cxx_include ${TARNWICK_MINGW_GCC_DIR}/include/c++)

# With the sysroot set Clang searches no C++ headers of its own, so these are the only ones (and
# compile lines alone get them).
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
    ${tarnwick_cxx_include} ${tarnwick_cxx_include}/${TARNWICK_TRIPLE} ${tarnwick_cxx_include}/backward)
# GCC's crtbegin.o and crtend.o (found through -B) register the DWARF unwind tables with libgcc's
# unwinder; with MinGW-w64's own, which Clang takes otherwise, every throw ends in terminate.
# lld resolves archives in any order, so winpthread (which libstdc++ needs; GCC's driver adds it
# itself) can be named here.
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT
        "-fuse-ld=lld -B${TARNWICK_MINGW_GCC_DIR} -L${TARNWICK_MINGW_GCC_DIR} -lwinpthread")
endforeach()

set(CMAKE_FIND_ROOT_PATH /usr/${TARNWICK_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
