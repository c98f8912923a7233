// The sanitizers' settings, compiled into every sanitized test program so that a report fails
// its test however the program is started: by scripts/test-sanitizers, by a plain ctest or by
// hand. The runtimes read these first; ASAN_OPTIONS and UBSAN_OPTIONS still override each one.
// A plug-in module loaded by the program uses the program's runtime, and so these settings too.

// Reports name their source lines with this symbolizer (CMake finds it), wherever PATH points.
// Paths are quoted: the runtimes also split options at spaces and colons.
#define CORVANE_SYMBOLIZER_OPTION ":external_symbolizer_path='" CORVANE_SYMBOLIZER "'"

extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1" CORVANE_SYMBOLIZER_OPTION;
}

// UBSan reports are recoverable in this build only so that its suppressions can take effect:
// every report that is not suppressed stops the program all the same.
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1:suppressions='" CORVANE_UBSAN_SUPPRESSIONS "'" CORVANE_SYMBOLIZER_OPTION;
}
