/*
 * Converts between bitmaps and PNG bytes with libpng's simplified interface, and finds named
 * images in a bundle's folder. A name is turned into a file path by imageNamed(), readImage()
 * reads that file whole, and imageWithData() decodes it. Failure at any of these steps comes back
 * as null, which is what lets imageNamed() go on to the next candidate file.
 */
#include "Platform/UIKit/Drawing/ImagePNG.h"

#include "Platform/UIKit/Application/Screen.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <png.h>
#include <vector>

namespace UIKit {

namespace {

// Beyond this a picture is taken for damaged bytes rather than decoded into gigabytes of memory.
constexpr std::uint64_t maximumPixelCount = std::uint64_t(1) << 28;

// libpng's simplified interface: a control block released whatever happens.
struct PNGImage {
    png_image image;
    PNGImage()
    {
        // libpng expects the block zeroed and its version set before the first call that uses it.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    // Matters when imageWithData() returns between beginning and finishing a read, while libpng
    // still holds its reading state.
    ~PNGImage() { png_image_free(&image); }
    PNGImage(const PNGImage&) = delete;
    PNGImage& operator=(const PNGImage&) = delete;
};

} // namespace

std::optional<Foundation::Data> pngData(const Image& image)
{
    const auto& bitmap = image.cgImage();
    if (!bitmap || bitmap->width == 0 || bitmap->height == 0)
        return std::nullopt;
    // Four bytes a pixel must fit a 32-bit row length, hence the division. These limits also keep
    // the casts below exact and the 64-bit product from overflowing.
    if (bitmap->width > std::numeric_limits<png_uint_32>::max() / 4
        || bitmap->height > std::numeric_limits<png_uint_32>::max())
        return std::nullopt;
    std::uint64_t pixelCount = std::uint64_t(bitmap->width) * bitmap->height;
    if (pixelCount > maximumPixelCount || bitmap->pixels.size() != pixelCount * 4)
        return std::nullopt;

    PNGImage png;
    png.image.width = static_cast<png_uint_32>(bitmap->width);
    png.image.height = static_cast<png_uint_32>(bitmap->height);
    png.image.format = PNG_FORMAT_RGBA;
    // First the size, then the bytes.
    png_alloc_size_t size = 0;
    // With no buffer libpng only reports the size needed. The row stride of 0 means rows lie
    // packed one after another.
    if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, bitmap->pixels.data(), 0, nullptr))
        return std::nullopt;
    Foundation::Data data(size);
    // Here size goes in as the buffer's capacity and comes out as the bytes written, which the
    // resize then follows.
    if (!png_image_write_to_memory(&png.image, data.data(), &size, 0, bitmap->pixels.data(), 0, nullptr))
        return std::nullopt;
    data.resize(size);
    return data;
}

std::shared_ptr<Image> imageWithData(std::span<const std::uint8_t> data, double scale)
{
    if (data.empty())
        return nullptr;
    PNGImage png;
    if (!png_image_begin_read_from_memory(&png.image, data.data(), data.size()))
        return nullptr;
    // Only the header has been read so far, so the size is checked before memory is set aside: at
    // the limit of 2^28 pixels the bitmap takes 1 GiB.
    std::uint64_t pixelCount = std::uint64_t(png.image.width) * png.image.height;
    if (pixelCount == 0 || pixelCount > maximumPixelCount)
        return nullptr;
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it.
    png.image.format = PNG_FORMAT_RGBA;
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = png.image.width;
    bitmap->height = png.image.height;
    bitmap->colorSpace = "sRGB";
    bitmap->pixels.resize(PNG_IMAGE_SIZE(png.image));
    if (!png_image_finish_read(&png.image, nullptr, bitmap->pixels.data(), 0, nullptr))
        return nullptr;
    return Image::create(std::move(bitmap), scale);
}

namespace {
std::shared_ptr<Image> readImage(const std::filesystem::path& path, double scale)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return nullptr;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return imageWithData(bytes, scale);
}

double suffixScale(const std::string& stem)
{
    if (stem.ends_with("@3x"))
        return 3;
    if (stem.ends_with("@2x"))
        return 2;
    return 1;
}
} // namespace

std::shared_ptr<Image> imageNamed(const std::string& name, const Foundation::Bundle& bundle)
{
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos
        || name.find('\0') != std::string::npos || bundle.resourcePath().empty())
        return nullptr;
    const auto& folder = bundle.resourcePath();
    std::filesystem::path given(name);
    if (given.has_extension())
        return readImage(folder / given, suffixScale(given.stem().string()));
    double screen = Screen::main()->scale();
    std::vector<int> scales { 1, 2, 3 };
    // On a screen of scale 2, the scales 1, 2 and 3 rank 11, 0 and 1, so the order tried is 2, 3,
    // 1. The added 10 puts the smaller scales behind the larger ones.
    std::stable_sort(scales.begin(), scales.end(), [&](int a, int b) {
        // The screen's own scale, then larger ones (drawn down), then smaller ones.
        auto rank = [&](int s) { return s >= screen ? (s - screen) : 10 + (screen - s); };
        return rank(a) < rank(b);
    });
    for (int scale : scales) {
        std::string file = scale == 1 ? name + ".png" : name + "@" + std::to_string(scale) + "x.png";
        // A file that exists but does not decode is passed over like a missing one.
        if (auto image = readImage(folder / file, scale))
            return image;
    }
    return nullptr;
}

std::shared_ptr<Image> imageNamed(const std::string& name)
{
    return imageNamed(name, *Foundation::Bundle::main());
}

} // namespace UIKit
