// Linked into every program of a sanitizer build, so a test or the game started by hand reports
// the same way as under ctest: the system libraries' lifetime allocations stay out of the leak
// report and undefined behaviour stops the program. The environment's options still override these.

extern "C" {
const char* __lsan_default_options() { return "suppressions=" RM_LSAN_SUPPRESSIONS ":print_suppressions=0"; }
const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
}
