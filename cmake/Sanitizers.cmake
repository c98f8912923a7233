# CORVANE_SANITIZE builds everything, JUCE's sources with ours, under AddressSanitizer (with its
# leak checker) and UndefinedBehaviorSanitizer, for scripts/test-sanitizers. JUCE is instrumented
# too: a read past the end of our buffer inside one of its string or XML functions is ours to find.
# UBSan keeps its recoverable mode so that its suppressions file can take effect; the settings
# compiled into each program and module (tests/sanitizers/SanitizerOptions.cpp) make every report
# that is not suppressed stop the program all the same.
option(CORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(CORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
    # One runtime, a shared library, for the whole process: a test program and the plug-in module
    # it loads use the program's, and a host built without the sanitizers takes it in with the
    # module, found where this compiler keeps it.
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
        OUTPUT_VARIABLE sanitizer_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(sanitizer_runtime_folder "${sanitizer_runtime}" DIRECTORY)
    add_link_options(-fsanitize=address,undefined -shared-libsan "LINKER:-rpath,${sanitizer_runtime_folder}")
    # JUCE loads Xlib itself and unloads it as the program ends. The leak checker would then take
    # what Xlib keeps for the whole run (its resource manager's quarks) for lost memory, in a
    # module it can no longer name. Linked into every program, Xlib stays loaded to the end.
    if(UNIX AND NOT APPLE)
        link_libraries(X11)
    endif()

    # The settings, with the suppressions file and the symbolizer found where this build finds
    # them: one set for the test programs, one for a plug-in module that a host loads.
    string(REGEX MATCH "^[0-9]+" clang_major "${CMAKE_CXX_COMPILER_VERSION}")
    find_program(CORVANE_SYMBOLIZER NAMES llvm-symbolizer-${clang_major} llvm-symbolizer REQUIRED)
    foreach(settings IN ITEMS corvane_program_sanitizer_options corvane_module_sanitizer_options)
        add_library(${settings} OBJECT)
        corvane_sources(${settings} ${CMAKE_SOURCE_DIR}/tests/sanitizers/SanitizerOptions.cpp)
        target_compile_definitions(${settings} PRIVATE
            "CORVANE_UBSAN_SUPPRESSIONS=\"${CMAKE_SOURCE_DIR}/tests/sanitizers/ubsan.supp\""
            "CORVANE_SYMBOLIZER=\"${CORVANE_SYMBOLIZER}\"")
    endforeach()
    target_compile_definitions(corvane_module_sanitizer_options PRIVATE CORVANE_SANITIZED_MODULE=1)
endif()

# Sanitized, a test program carries the sanitizers' settings, so that a report fails its test
# whoever runs it.
function(corvane_sanitized_program target)
    if(CORVANE_SANITIZE)
        target_link_libraries(${target} PRIVATE corvane_program_sanitizer_options)
    endif()
endfunction()

# Sanitized, a plug-in module carries settings of its own, which take effect where it brings the
# runtime into a host that has none; in a sanitized program, the program's settings hold.
function(corvane_sanitized_module target)
    if(CORVANE_SANITIZE)
        target_link_libraries(${target} PRIVATE corvane_module_sanitizer_options)
    endif()
endfunction()
