# CORVANE_SANITIZE builds everything, JUCE's sources with ours, under AddressSanitizer (with its
# leak checker) and UndefinedBehaviorSanitizer, for scripts/test-sanitizers. JUCE is instrumented
# too: a read past the end of our buffer inside one of its string or XML functions is ours to find.
# UBSan keeps its recoverable mode so that its suppressions file can take effect; the test
# programs' own halt_on_error (tests/sanitizers/) makes every report that is not suppressed stop
# the program all the same.
option(CORVANE_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(CORVANE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # JUCE loads Xlib itself and unloads it as the program ends. The leak checker would then take
    # what Xlib keeps for the whole run (its resource manager's quarks) for lost memory, in a
    # module it can no longer name. Linked into every program, Xlib stays loaded to the end.
    if(UNIX AND NOT APPLE)
        link_libraries(X11)
    endif()
endif()

# A plug-in module is linked to refuse undefined symbols. Sanitized, it leaves the sanitizers'
# runtime to the program that loads it, so that one runtime serves the whole process.
function(corvane_sanitized_module target)
    if(CORVANE_SANITIZE)
        target_link_options(${target} PRIVATE "LINKER:-z,undefs")
    endif()
endfunction()
