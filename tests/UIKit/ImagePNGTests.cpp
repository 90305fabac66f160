/*
 * Checks that a bitmap survives being written as PNG and read back, and that incomplete bitmaps
 * and bytes that are not a whole PNG give an empty result.
 */
#include "Platform/UIKit/Drawing/ImagePNG.h"

#include <gtest/gtest.h>

using namespace UIKit;

namespace {

std::shared_ptr<Bitmap> bitmap(std::size_t width, std::size_t height)
{
    auto result = std::make_shared<Bitmap>();
    result->width = width;
    result->height = height;
    result->colorSpace = "sRGB";
    // 37 is odd, so the bytes repeat only after 256 of them. The 24 bytes of a 3 x 2 bitmap all
    // differ, and swapped channels, pixels or rows would be noticed.
    for (std::size_t index = 0; index < width * height * 4; ++index)
        result->pixels.push_back(static_cast<std::uint8_t>(index * 37));
    return result;
}

} // namespace

TEST(ImagePNG, ThePNGFormReadsBackAsTheSamePixelsAtTheGivenScale)
{
    auto original = bitmap(3, 2);
    auto png = pngData(*Image::create(original));
    ASSERT_TRUE(png);
    EXPECT_EQ(std::string(png->begin(), png->begin() + 8), "\x89PNG\r\n\x1a\n");

    // The scale comes from the caller and changes nothing in the pixels.
    auto image = imageWithData(*png, 2);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->scale(), 2);
    ASSERT_NE(image->cgImage(), nullptr);
    EXPECT_EQ(image->cgImage()->width, 3u);
    EXPECT_EQ(image->cgImage()->height, 2u);
    EXPECT_EQ(image->cgImage()->pixels, original->pixels);
}

TEST(ImagePNG, ImagesWithoutWholePixelsAndBytesThatAreNoPNGGiveNothing)
{
    EXPECT_FALSE(pngData(*Image::create(nullptr)));
    EXPECT_FALSE(pngData(*Image::create(std::make_shared<Bitmap>())));
    // 2 x 2 pixels need 16 bytes and this bitmap is left with 15.
    auto short_ = bitmap(2, 2);
    short_->pixels.pop_back();
    EXPECT_FALSE(pngData(*Image::create(short_)));

    EXPECT_EQ(imageWithData({}, 1), nullptr);
    EXPECT_EQ(imageWithData(Foundation::dataFromString("not a png at all"), 1), nullptr);
    auto png = *pngData(*Image::create(bitmap(4, 4)));
    png.resize(png.size() / 2);
    EXPECT_EQ(imageWithData(png, 1), nullptr) << "a cut-off file";
}
