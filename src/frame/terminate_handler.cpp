// The DLL's terminate handler, built with GCC's C++ runtime (libstdc++) only. No exception leaves a
// routine (every entry runs inside its guard), so terminate means a fault of ours, and the host is a
// windowed program with no console for libstdc++'s verbose handler to print the exception to.
// Defining the handler here keeps the statically linked runtime from pulling in that handler with
// its name demangler and printf, about 80 KB of the DLL; what follows terminate is the same abort.
#include <cstdlib>
#include <exception>

// The runtime's default handler, declared in <exception>: a definition in the DLL is linked in its
// place.
// NOLINTNEXTLINE(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
void __gnu_cxx::__verbose_terminate_handler() {
    std::abort();
}
