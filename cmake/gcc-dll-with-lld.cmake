# Included by src/CMakeLists.txt in the GCC build: Tarnwick.dll is linked by lld. GNU ld keeps, with
# the DWARF unwind tables of the statically linked C++ runtime, every function of the runtime's
# string code that the DLL pulls in, since section garbage collection drops no function that an
# unwind table refers to: about 60 KB of what was a 306 KB DLL. lld keeps only what is used.
# Debian's MinGW GCC is built to call GNU ld alone (-fuse-ld has no effect there), so the DLL's link
# command is Clang's driver with lld, given what GCC's driver gives the linker (cmake/lld-link.cmake).
# The objects are GCC's; only the DLL is linked this way, the test programs keep GNU ld.
include(${CMAKE_CURRENT_LIST_DIR}/lld-link.cmake)
find_program(TARNWICK_CLANG_DRIVER clang++ REQUIRED)
tarnwick_lld_link_flags(tarnwick_lld_flags ${CMAKE_CXX_COMPILER})
string(REPLACE "<CMAKE_CXX_COMPILER>"
               "${TARNWICK_CLANG_DRIVER} --target=i686-w64-mingw32 --sysroot=/usr/i686-w64-mingw32 ${tarnwick_lld_flags}"
               CMAKE_CXX_CREATE_SHARED_LIBRARY "${CMAKE_CXX_CREATE_SHARED_LIBRARY}")
