// The sanitizers' settings, compiled into every sanitized test program so that a report fails
// its test however the program is started: by scripts/test-sanitizers, by a plain ctest or by
// hand. The runtimes read these first; ASAN_OPTIONS and UBSAN_OPTIONS still override each one.
// A plug-in module loaded by the program uses the program's runtime, and so these settings too.
//
// A sanitized plug-in module carries its own (CORVANE_SANITIZED_MODULE), for a host built without
// the sanitizers, into which the module brings the runtime as it loads. The runtime then comes
// after the host's libraries, which it may: the module's code is all it checks. And it has not
// seen what the host allocated before it came, so it leaves leaks to the test programs.

#if CORVANE_SANITIZED_MODULE
    // Exported, so that the runtime finds them in the module; a program's own come first.
 #define CORVANE_SETTINGS extern "C" __attribute__((visibility("default"))) const char*
 #define CORVANE_ASAN_SETTINGS "verify_asan_link_order=0:detect_leaks=0"
#else
 #define CORVANE_SETTINGS extern "C" const char*
 #define CORVANE_ASAN_SETTINGS "detect_leaks=1"
#endif

// Reports name their source lines with this symbolizer (CMake finds it), wherever PATH points.
// Paths are quoted: the runtimes also split options at spaces and colons.
#define CORVANE_SYMBOLIZER_OPTION ":external_symbolizer_path='" CORVANE_SYMBOLIZER "'"

CORVANE_SETTINGS __asan_default_options()
{
    return CORVANE_ASAN_SETTINGS ":strict_init_order=1:detect_stack_use_after_return=1" CORVANE_SYMBOLIZER_OPTION;
}

// UBSan reports are recoverable in this build only so that its suppressions can take effect:
// every report that is not suppressed stops the program all the same.
CORVANE_SETTINGS __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1:suppressions='" CORVANE_UBSAN_SUPPRESSIONS "'" CORVANE_SYMBOLIZER_OPTION;
}
