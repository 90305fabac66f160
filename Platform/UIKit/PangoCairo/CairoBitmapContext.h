/*
 * Declares a bitmap context whose pixels exist twice: on a Cairo surface that is drawn to, and in
 * a byte vector that callers read.
 */
#pragma once

#include "Platform/Swift/CHandlesCairo.h"
#include "Platform/UIKit/Drawing/BitmapContext.h"

namespace UIKit {

// The bitmap context over a Cairo image surface (BitmapContext.h has the contract).
class CairoBitmapContext final : public BitmapContext {
public:
    // The way to get an instance, as the constructor checks nothing itself. Returns null on
    // refusal.
    static std::unique_ptr<BitmapContext> create(std::size_t width, std::size_t height,
        std::size_t bitsPerComponent, std::size_t bytesPerRow, const std::string& colorSpace,
        AlphaInfo alphaInfo);

    std::size_t width() const override { return m_width; }
    std::size_t height() const override { return m_height; }
    std::size_t bytesPerRow() const override { return m_bytesPerRow; }
    AlphaInfo alphaInfo() const override { return m_alphaInfo; }
    // Refers to the live buffer, which the next successful draw overwrites in place.
    const std::vector<std::uint8_t>& data() const override { return m_data; }
    ~CairoBitmapContext() override;
    CairoBitmapContext(const CairoBitmapContext&) = delete;
    CairoBitmapContext& operator=(const CairoBitmapContext&) = delete;

    void draw(const Bitmap& bitmap) override;

private:
    CairoBitmapContext(std::size_t width, std::size_t height, std::size_t bytesPerRow, AlphaInfo alphaInfo,
        Swift::CairoSurfaceHandle surface);
    void copyOut();

    std::size_t m_width;
    std::size_t m_height;
    std::size_t m_bytesPerRow;
    AlphaInfo m_alphaInfo;
    Swift::CairoSurfaceHandle m_surface;
    // Holds m_bytesPerRow * m_height bytes, any row padding included.
    std::vector<std::uint8_t> m_data;
};

} // namespace UIKit
