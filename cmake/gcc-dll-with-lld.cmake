# Included by src/CMakeLists.txt in the GCC build: Tarnwick.dll is linked by lld. GNU ld keeps, with
# the DWARF unwind tables of the statically linked C++ runtime, every function of the runtime's
# string code that the DLL pulls in, since section garbage collection drops no function that an
# unwind table refers to: about 60 KB of what was a 306 KB DLL. lld keeps only what is used.
# Debian's MinGW GCC is built to call GNU ld alone (-fuse-ld has no effect there), so the DLL's link
# command is Clang's driver with lld, given what GCC's driver gives the linker: GCC's own folder
# (-B for its crtbegin.o and crtend.o, which register the unwind tables; -L for libgcc and
# libstdc++) and winpthread, which GCC's driver adds by itself. The objects are GCC's; only the
# DLL is linked this way, the test programs keep GNU ld.
find_program(TARNWICK_CLANG_DRIVER clang++ REQUIRED)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
                OUTPUT_VARIABLE tarnwick_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(tarnwick_gcc_dir "${tarnwick_libgcc}" DIRECTORY)
set(tarnwick_lld_link
    "${TARNWICK_CLANG_DRIVER} --target=i686-w64-mingw32 --sysroot=/usr/i686-w64-mingw32 -fuse-ld=lld -B${tarnwick_gcc_dir} -L${tarnwick_gcc_dir}")
string(REPLACE "<CMAKE_CXX_COMPILER>" "${tarnwick_lld_link}" CMAKE_CXX_CREATE_SHARED_LIBRARY
               "${CMAKE_CXX_CREATE_SHARED_LIBRARY}")
string(REPLACE "<LINK_LIBRARIES>" "<LINK_LIBRARIES> -lwinpthread" CMAKE_CXX_CREATE_SHARED_LIBRARY
               "${CMAKE_CXX_CREATE_SHARED_LIBRARY}")
