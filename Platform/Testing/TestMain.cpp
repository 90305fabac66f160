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

int main(int argc, char** argv)
{
    // The dispatch library runs worker threads; forked death tests must re-execute to be safe.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
