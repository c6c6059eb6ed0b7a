// The sanitizers' settings for the unit tests, built into the binary so that every run of it (ctest, the
// test discovery, a run by hand) has them. Without the sanitizers nothing calls these.

extern "C" {

const char* __asan_default_options() { return "detect_leaks=1:strict_string_checks=1"; }

const char* __lsan_default_options() { return "suppressions=" WORDLARK_LSAN_SUPPRESSIONS; }

const char* __ubsan_default_options() { return "print_stacktrace=1"; }
}
