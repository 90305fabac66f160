/*
 * Checks which pixel layouts a bitmap context accepts and which bytes it holds after drawing.
 * Creation gives an empty result for refused arguments, so the drawing test uses only valid ones.
 * Drawing takes straight-alpha pixels, multiplies them by their alpha and blends them over what
 * the buffer already holds, starting from zeros.
 */
#include "Platform/UIKit/Drawing/BitmapContext.h"

#include <gtest/gtest.h>

using namespace UIKit;
using AlphaInfo = BitmapContext::AlphaInfo;

TEST(BitmapContext, RefusesWhatThePlatformRefuses)
{
    EXPECT_TRUE(BitmapContext::create(2, 2, 8, 8, "sRGB", AlphaInfo::noneSkipFirst));
    EXPECT_FALSE(BitmapContext::create(0, 2, 8, 8, "sRGB", AlphaInfo::noneSkipFirst));
    EXPECT_FALSE(BitmapContext::create(2, 0, 8, 8, "sRGB", AlphaInfo::noneSkipFirst));
    EXPECT_FALSE(BitmapContext::create(2, 2, 16, 8, "sRGB", AlphaInfo::noneSkipFirst));
    // Two pixels of four bytes need a row of 8, so 7 is one too short.
    EXPECT_FALSE(BitmapContext::create(2, 2, 8, 7, "sRGB", AlphaInfo::noneSkipFirst));
    EXPECT_FALSE(BitmapContext::create(2, 2, 8, 8, "", AlphaInfo::noneSkipFirst));
    EXPECT_FALSE(BitmapContext::create(2, 2, 8, 8, "sRGB", AlphaInfo::last));
    // Four bytes for each of SIZE_MAX / 2 pixels does not fit a size_t; the check must not wrap
    // round to a small number.
    EXPECT_FALSE(BitmapContext::create(SIZE_MAX / 2, 2, 8, SIZE_MAX, "sRGB", AlphaInfo::noneSkipFirst));
    EXPECT_FALSE(BitmapContext::create(100'000, 100'000, 8, 400'000, "sRGB", AlphaInfo::noneSkipFirst));
    // The row length is exact and the buffer would be only 160,000 bytes, so the width alone
    // causes the refusal.
    EXPECT_FALSE(BitmapContext::create(40'000, 1, 8, 160'000, "sRGB", AlphaInfo::noneSkipFirst));
}

TEST(BitmapContext, DrawsSourceOverIntoItsLayout)
{
    Bitmap bitmap { 2, 1, "sRGB", { 255, 0, 0, 255, /* half-transparent white */ 255, 255, 255, 128 } };
    auto skipFirst = BitmapContext::create(2, 1, 8, 8, "sRGB", AlphaInfo::noneSkipFirst);
    skipFirst->draw(bitmap);
    // The skipped byte stays 0, and half-transparent white over black gives 255 * 128 / 255 = 128.
    EXPECT_EQ(skipFirst->data(), (std::vector<std::uint8_t> { 0, 255, 0, 0, 0, 128, 128, 128 }));
    auto premultipliedLast = BitmapContext::create(3, 1, 8, 12, "sRGB", AlphaInfo::premultipliedLast);
    premultipliedLast->draw(bitmap);
    EXPECT_EQ(premultipliedLast->data(),
        (std::vector<std::uint8_t> { 255, 0, 0, 255, 128, 128, 128, 128, 0, 0, 0, 0 }));
    // Alpha first, with a row longer than its pixels (the rest stays 0); drawn twice, the white
    // goes over itself.
    auto premultipliedFirst = BitmapContext::create(2, 1, 8, 12, "sRGB", AlphaInfo::premultipliedFirst);
    // The second white adds to what the first left: 128 + 128 * 127 / 255 is 191.75, stored as
    // 192, for alpha as well. Opaque red replaces itself.
    premultipliedFirst->draw(bitmap);
    premultipliedFirst->draw(bitmap);
    EXPECT_EQ(premultipliedFirst->data(),
        (std::vector<std::uint8_t> { 255, 255, 0, 0, 192, 192, 192, 192, 0, 0, 0, 0 }));
}
