# How a compiler driver links with lld on MinGW-w64 and GCC's C++ runtime (posix thread model): the
# Clang build links everything so, the GCC build its DLL (cmake/gcc-dll-with-lld.cmake).
#   tarnwick_lld_link_flags(<flags-var> <mingw-g++> [GCC_DIR <var>])
# sets <flags-var> to the driver's flags and GCC_DIR's <var> to GCC's own folder, which the given
# MinGW g++ names. -B that folder: GCC's crtbegin.o and crtend.o register the DWARF unwind tables
# with libgcc's unwinder (with MinGW-w64's own, which Clang takes otherwise, every throw ends in
# terminate); -L it for libgcc and libstdc++. libstdc++ needs winpthread, which GCC's driver adds
# by itself and Clang's does not; lld resolves archives in any order, so the flag may stand before
# the objects.
function(tarnwick_lld_link_flags flags_var gcc)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "GCC_DIR" "")
    execute_process(COMMAND ${gcc} -print-libgcc-file-name
                    OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    get_filename_component(gcc_dir "${libgcc}" DIRECTORY)
    set(${flags_var} "-fuse-ld=lld -B${gcc_dir} -L${gcc_dir} -lwinpthread" PARENT_SCOPE)
    if(arg_GCC_DIR)
        set(${arg_GCC_DIR} "${gcc_dir}" PARENT_SCOPE)
    endif()
endfunction()
