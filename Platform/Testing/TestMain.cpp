// The main function of every test binary.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// LeakSanitizer reads this when it runs. The text system's one fontconfig configuration lives for
// the whole process, but fontconfig keeps parts of it where LeakSanitizer cannot follow the pointers,
// so they show as leaked at exit (a program that only makes a configuration with two fonts shows the
// same).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// ThreadSanitizer reads this when it runs. Pango sorts fonts on a thread of its own and hands the
// result over through glib's locks, which are not instrumented, so fontconfig's and glib's memory
// shows as raced. libstdc++'s exception_ptr counts its references in uninstrumented code, so an
// exception made on a worker and freed on the caller's thread shows as raced too.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions()
{
    return "race:libfontconfig.so\n"
           "race:libglib-2.0.so\n"
           "race:libpango-1.0.so\n"
           "race:libpangoft2-1.0.so\n"
           "race:libharfbuzz.so\n"
           "race:std::runtime_error::~runtime_error\n";
}

int main(int argc, char** argv)
{
    // The dispatch library runs worker threads; forked death tests must re-execute to be safe.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
