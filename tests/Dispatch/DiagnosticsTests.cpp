// The one sink of platform reports: captures by kind, one delivery at a time, a line by default.
#include "Platform/Swift/Diagnostics.h"
#include "Platform/Testing/DiagnosticsCapture.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

TEST(Diagnostics, TheNewestCaptureOfAKindTakesItAndOtherKindsPassOn)
{
    Testing::DiagnosticsCapture<std::string> outerTexts;
    Testing::DiagnosticsCapture<int> numbers;
    {
        // While this second capture of strings lives it hides outerTexts. Its end at the closing
        // brace hands string reports back, which is why "b" and "c" land in different captures.
        Testing::DiagnosticsCapture<std::string> innerTexts;
        // The payload's type picks the capture: this int passes by innerTexts, although that is
        // the newest, and reaches numbers.
        Swift::report({ "one", 1 });
        Swift::report({ "two", std::string("b") });
        EXPECT_EQ(innerTexts.reports(), (std::vector<std::string> { "b" }));
    }
    Swift::report({ "three", std::string("c") });
    EXPECT_EQ(outerTexts.reports(), (std::vector<std::string> { "c" }));
    EXPECT_EQ(numbers.reports(), (std::vector<int> { 1 }));
}

TEST(Diagnostics, ReportsFromSeveralThreadsAreDeliveredOneAtATime)
{
    std::atomic<bool> inside = false;
    std::atomic<bool> overlapped = false;
    int delivered = 0; // written only inside deliveries
    auto handler = Swift::addDiagnosticsHandler([&](const Swift::Diagnostic&) {
        // exchange returns the earlier value, so a delivery that starts before another has stored
        // false reads true and is caught.
        if (inside.exchange(true))
            overlapped = true;
        ++delivered;
        // Yielding while inside is still true gives an overlapping delivery more time to show
        // itself.
        std::this_thread::yield();
        inside = false;
        // True takes the report, so it is not written as a line as well.
        return true;
    });
    std::vector<std::thread> reporters;
    reporters.reserve(4);
    for (int i = 0; i < 4; ++i) {
        reporters.emplace_back([] {
            for (int j = 0; j < 50; ++j)
                Swift::report({ "report", j });
        });
    }
    for (auto& reporter : reporters)
        reporter.join();
    // The handler refers to locals of this test, so it has to go before they do, but after the
    // joins, or late reports would miss it and the total of 4 * 50 = 200.
    Swift::removeDiagnosticsHandler(handler);
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(delivered, 200);
}

TEST(DiagnosticsDeathTest, WithoutAHandlerTheTextIsALineOnStandardError)
{
    EXPECT_EXIT(
        {
            Swift::report({ "Module: the text", 0 });
            std::exit(3);
        },
        testing::ExitedWithCode(3), "^Module: the text\n$");
}

TEST(DiagnosticsDeathTest, AReportMadeByAHandlerGoesStraightToStandardError)
{
    EXPECT_EXIT(
        {
            int offered = 0;
            auto handler = Swift::addDiagnosticsHandler([&](const Swift::Diagnostic& diagnostic) {
                // Reached for "outer" alone. Offering the nested report here again would recurse
                // without end, so offered stays 1 and the child process exits with 3.
                ++offered;
                Swift::report({ "Inner: made during " + diagnostic.text, 0 });
                return true;
            });
            Swift::report({ "outer", 0 });
            Swift::removeDiagnosticsHandler(handler);
            // The thread is free again: the next report is offered as usual, and then written.
            Swift::report({ "Later: the text", 0 });
            std::exit(offered == 1 ? 3 : 4);
        },
        testing::ExitedWithCode(3), "^Inner: made during outer\nLater: the text\n$");
}
