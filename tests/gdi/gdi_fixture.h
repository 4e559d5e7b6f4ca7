// A GDI to draw on without a display: a screen surface that records the
// damage reports, with the stock objects made and dropped around each test.
#pragma once

#include "gdi/dc.h"
#include "gdi/gdi.h"
#include "gdi/objects.h"
#include "gdi/screen.h"
#include "win31.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace gdi_test {

constexpr gdi::Pixel kWhite = gdi::MakePixel(255, 255, 255);
constexpr gdi::Pixel kBlack = gdi::MakePixel(0, 0, 0);

class RecordingScreen : public gdi::Screen {
public:
    RecordingScreen(int width, int height, gdi::Pixel fill) : surface_(width, height, fill) {}
    gdi::Surface& surface() override { return surface_; }
    void damage(const gdi::Rect& area) override { damaged.push_back(area); }

    std::vector<gdi::Rect> damaged;

    // Whether a damage report holds the pixel.
    bool reported(int x, int y) const
    {
        for (const gdi::Rect& area : damaged)
            if (area.contains(x, y))
                return true;
        return false;
    }

private:
    gdi::Surface surface_;
};

using PixelSet = std::set<std::pair<int, int>>;

// The (x, y) of every pixel of that value.
inline PixelSet PixelsOf(const gdi::Surface& surface, gdi::Pixel value)
{
    PixelSet found;
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            if (surface.pixel(x, y) == value)
                found.insert({x, y});
    return found;
}

// A white 64 x 48 screen and a display DC on it.
class GdiTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 48;

    void SetUp() override
    {
        gdi::SetScreen(&screen);
        gdi::Startup();
        dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        ASSERT_NE(dc, 0);
    }

    void TearDown() override
    {
        EXPECT_TRUE(DeleteDC(dc));
        gdi::Shutdown();
        gdi::SetScreen(nullptr);
    }

    gdi::Surface& pixels() { return screen.surface(); }

    // The pixels of a bitmap made by CreateCompatibleBitmap.
    static gdi::Surface& BitmapPixels(HBITMAP bitmap) { return gdi::LookupBitmap(bitmap)->surface(); }

    RecordingScreen screen{kWidth, kHeight, kWhite};
    HDC dc = 0;
};

}  // namespace gdi_test
