# Our targets beside the shared-code target (the CLAP wrapper, the tests, the benchmarks and the
# tools' libraries) compile with JUCE's headers and settings as the shared code sees them, and
# JUCE's sources stay in the shared code: nothing compiles twice.
function(corvane_juce_as_shared_code target)
    corvane_quiet_juce(${target})
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:CorvaneTessel,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:CorvaneTessel,COMPILE_DEFINITIONS>)
endfunction()
