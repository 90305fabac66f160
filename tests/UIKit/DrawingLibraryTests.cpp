#include "Platform/UIKit/Drawing/DrawingLibrary.h"
#include "Platform/UIKit/Text/Font.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace UIKit;

TEST(DrawingLibrary, LiesBesideThisLibraryAndIsLoadedOnceForTheProcess)
{
    auto path = DrawingLibrary::path();
    EXPECT_EQ(path.filename(), "libPlatformUIKitDrawing.so");
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const DrawingLibrary& shared = DrawingLibrary::shared();
    // Loading the same file again gives the same library, with the one text system of the process.
    EXPECT_EQ(&DrawingLibrary::load(path), &shared);
    EXPECT_EQ(&DrawingLibrary::shared(), &shared);
    EXPECT_EQ(shared.pangoContext(), TextSystem::pangoContext());
    EXPECT_GT(Font::systemFont(17)->lineHeight(), 0);
}

TEST(DrawingLibraryDeathTest, OneThatCannotBeLoadedStopsTheProgramSayingWhy)
{
    auto missing = DrawingLibrary::path().parent_path() / "no-such-drawing-library.so";
    EXPECT_DEATH(DrawingLibrary::load(missing),
        "Fatal error: the drawing library cannot be loaded: .*no-such-drawing-library\\.so: cannot open "
        "shared "
        "object file");
    // A library without the entry (the C library, already loaded).
    EXPECT_DEATH(DrawingLibrary::load("libc.so.6"),
        "Fatal error: the drawing library libc\\.so\\.6 gives no orvane_uikit_drawing_library");
}
