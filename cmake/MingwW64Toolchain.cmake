# Cross-builds the Windows x86-64 plug-ins on Debian with mingw-w64 and Debian's own JUCE.
# scripts/build-windows passes CORVANE_WINDOWS_DEPS: the prefix where it built the static
# libraries that Debian packages for Linux only (libpng, libjpeg, GoogleTest).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The posix thread model: GCC 12's win32 model has no std::mutex or std::thread. Named in full,
# because installing the win32 variant switches what the short names point to.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# try_compile projects see the same prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CORVANE_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${CORVANE_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# JUCE's CMake package lives in the build machine's multiarch folder, outside the root path;
# its juceaide is a native program and runs as it is.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
if(NOT JUCE_DIR)
    file(GLOB juceConfigDirs /usr/lib/*/cmake/JUCE-*)
    list(GET juceConfigDirs 0 JUCE_DIR)
    set(JUCE_DIR "${JUCE_DIR}" CACHE PATH "Debian's JUCE CMake package")
endif()

# Static archives only (zlib ships an import library beside its archive), and the GCC runtime
# linked in: a plug-in DLL that needs libstdc++, libgcc or winpthread DLLs beside it fails to
# load in a host that has none.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
endforeach()
