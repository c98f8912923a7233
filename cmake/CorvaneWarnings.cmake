# Our own sources build with warnings as errors; JUCE's module sources keep their own settings.
set(CORVANE_WARNING_FLAGS -Wall -Wextra -Werror)

# Adds our own sources to a target with the strict warning set. JUCE's headers are included
# as system headers so that their warnings never fail our build.
function(corvane_sources target)
    target_sources(${target} PRIVATE ${ARGN})
    foreach(src IN LISTS ARGN)
        get_filename_component(abs "${src}" ABSOLUTE)
        set_source_files_properties("${abs}" TARGET_DIRECTORY ${target}
            PROPERTIES COMPILE_OPTIONS "${CORVANE_WARNING_FLAGS}")
    endforeach()
endfunction()

# JUCE's module folder as a system include path: GCC then treats the same -I path as system.
function(corvane_quiet_juce target)
    target_include_directories(${target} SYSTEM PRIVATE ${JUCE_MODULES_DIR})
endfunction()
