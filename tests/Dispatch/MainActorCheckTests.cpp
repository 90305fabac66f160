/*
 * Checks that MainActor::checkIsolated observes without stopping anything: it returns true on the
 * main thread, and elsewhere returns false, files a report and lets the caller go on. A
 * MainActorReports capture has to exist before the checks run, and the newest one receives the
 * reports. Tests that use threads join them before they read the capture, so the counts are final.
 */
#include "Platform/Dispatch/MainActorCheck.h"
#include "Platform/Dispatch/MainLoop.h"
#include "Platform/Testing/MainActorReports.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

using namespace Dispatch;

TEST(MainActorCheck, OnTheMainThreadNothingIsReported)
{
    Testing::MainActorReports reports;
    EXPECT_TRUE(MainActor::checkIsolated("Module/File"));
    EXPECT_EQ(reports.count(), 0u);
}

TEST(MainActorCheck, ElsewhereEachCheckReportsItsFileAndLineAndGoesOn)
{
    Testing::MainActorReports reports;
    std::vector<bool> results;
    std::int64_t line = 0;
    std::thread worker([&] {
        // The default line argument is the line of the call, so this assignment must stay directly
        // above the call it describes.
        line = __LINE__ + 1;
        results.push_back(MainActor::checkIsolated("Module/File"));
        results.push_back(MainActor::checkIsolated("Module/Other", 7));
    });
    worker.join();
    EXPECT_EQ(results, (std::vector<bool> { false, false }));
    EXPECT_EQ(reports.reports(),
        (std::vector<MainActor::UnexpectedExecutorReport> {
            { "Module/File", line, "MainActor" }, { "Module/Other", 7, "MainActor" } }));
    EXPECT_EQ(reports.count("Module/Other"), 1u);
}

TEST(MainActorCheck, ReportsFromSeveralThreadsAreAllCounted)
{
    Testing::MainActorReports reports;
    std::vector<std::thread> workers;
    workers.reserve(4);
    for (int i = 0; i < 4; ++i) {
        workers.emplace_back([] {
            for (int j = 0; j < 25; ++j)
                MainActor::checkIsolated("Module/File");
        });
    }
    for (auto& worker : workers)
        worker.join();
    // 4 threads with 25 checks each make 100; a smaller count would mean that reports were lost
    // between threads.
    EXPECT_EQ(reports.count(), 100u);
}

TEST(MainActorCheck, AHandlerIsReplacedAndPutBack)
{
    Testing::MainActorReports outer;
    {
        Testing::MainActorReports inner;
        std::thread([] { MainActor::checkIsolated("Module/File"); }).join();
        EXPECT_EQ(inner.count(), 1u);
    }
    // The report made while inner lived went to inner alone, so outer counts 1 here and not 2.
    std::thread([] { MainActor::checkIsolated("Module/File"); }).join();
    EXPECT_EQ(outer.count(), 1u);
}

TEST(MainActorCheckDeathTest, TheDefaultHandlerWritesTheReportAndTheProgramGoesOn)
{
    EXPECT_EXIT(
        {
            std::thread([] { MainActor::checkIsolated("Module/File", 12); }).join();
            std::exit(3);
        },
        testing::ExitedWithCode(3), "Module/File:12 ran off the main thread");
}
