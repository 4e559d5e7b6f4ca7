// Fills and copies held back on a screen that batches them give exactly the
// pixels of drawing each at once, whatever comes between them.
#include "gdi/batch.h"

#include "gdi_fixture.h"

#include <cstddef>
#include <functional>
#include <random>
#include <vector>

namespace gdi_test {
namespace {

class BatchingScreen : public RecordingScreen {
public:
    using RecordingScreen::RecordingScreen;
    bool batchesBlits() const override { return true; }
};

constexpr int kW = 97;
constexpr int kH = 61;

// A picture in which neighbours differ.
void Paint(gdi::Surface& surface, int seed)
{
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            surface.setPixel(x, y, gdi::MakePixel(x * 7 + seed, y * 5 + seed, x * y + seed));
}

// What a run of drawing leaves: the screen, and what each read in it saw.
struct Outcome {
    gdi::Surface screen;
    std::vector<COLORREF> reads;
};

// Runs draw(dc, bitmap DC, reads) on a fresh screen, batching or not.
template <class Draw>
Outcome Run(bool batching, Draw&& draw, int width, int height)
{
    RecordingScreen plain(width, height, kWhite);
    BatchingScreen batched(width, height, kWhite);
    RecordingScreen& screen = batching ? batched : plain;
    Paint(screen.surface(), 3);
    gdi::SetScreen(&screen);
    gdi::Startup();
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width + 20, height + 10);
    SelectObject(memory, bitmap);
    Paint(gdi::LookupBitmap(bitmap)->surface(), 101);
    Outcome outcome;
    draw(dc, memory, outcome.reads);
    DeleteDC(memory);
    DeleteObject(bitmap);
    DeleteDC(dc);
    gdi::Shutdown();
    gdi::SetScreen(nullptr);
    outcome.screen = screen.surface();
    return outcome;
}

template <class Draw>
void ExpectSameBatchedOrNot(Draw&& draw, int width = kW, int height = kH)
{
    Outcome direct = Run(false, draw, width, height);
    Outcome batched = Run(true, draw, width, height);
    EXPECT_EQ(batched.reads, direct.reads);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            wrong += batched.screen.pixel(x, y) != direct.screen.pixel(x, y);
    EXPECT_EQ(wrong, 0);
}

TEST(BatchTest, TheSaversWipeGivesTheSamePixels)
{
    ExpectSameBatchedOrNot([](HDC dc, HDC memory, std::vector<COLORREF>& reads) {
        for (int i = 0; i < kW / 2; ++i) {
            PatBlt(dc, i, i, kW, 1, BLACKNESS);
            PatBlt(dc, i, i, 1, kH, BLACKNESS);
            PatBlt(dc, kW - i, i, 1, kH, BLACKNESS);
            PatBlt(dc, i, kH - i, kW, 1, BLACKNESS);
            if (i == kW / 4)  // a read half way: what is held back is there
                reads.push_back(GetPixel(dc, kW / 2, 20));
        }
        int x1 = kW / 2, x2 = kW / 2, y1 = kH / 2, y2 = kH / 2;
        do {
            BitBlt(dc, x1, y1, x2 - x1, 2, memory, x1, y1, SRCCOPY);
            BitBlt(dc, x1, y1, 2, y2 - y1, memory, x1, y1, SRCCOPY);
            BitBlt(dc, x2, y1, 2, y2 - y1 + 2, memory, x2, y1, SRCCOPY);
            BitBlt(dc, x1, y2, x2 - x1 + 2, 2, memory, x1, y2, SRCCOPY);
            x2 += 2, x1 -= 2, y2 += 2, y1 -= 2;
        } while (x2 < kW || x1 > -2);
    });
}

// A random mix of held-back and other drawing: fills of every kind,
// copies from a bitmap and within the screen, the bitmap drawn on between
// copies from it, lines, pixels read, a clip of several rectangles.
TEST(BatchTest, AnyMixOfDrawingGivesTheSamePixels)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        ExpectSameBatchedOrNot([seed](HDC dc, HDC memory, std::vector<COLORREF>& reads) {
            std::mt19937 random(seed);
            auto any = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
            HBRUSH brush = CreateSolidBrush(RGB(any(0, 255), 40, 200));
            // A window's DC, moved, clipped to a frame of four rectangles.
            gdi::Region frame(gdi::Rect{5, 5, 60, 40});
            frame.subtract(gdi::Rect{20, 10, 30, 30});
            HDC window = gdi::OpenScreenDC(3, 2, frame);
            HGDIOBJ oldBrush = SelectObject(dc, brush);
            HGDIOBJ oldWindowBrush = SelectObject(window, brush);
            for (int step = 0; step < 300; ++step) {
                const int x = any(-20, kW), y = any(-20, kH), w = any(-10, 40), h = any(-10, 40);
                const HDC to = any(0, 2) ? dc : window;
                switch (any(0, 9)) {
                case 0: PatBlt(to, x, y, w, h, BLACKNESS); break;
                case 1: PatBlt(to, x, y, w, h, WHITENESS); break;
                case 2: PatBlt(to, x, y, w, h, PATCOPY); break;
                case 3: PatBlt(to, x, y, w, h, DSTINVERT); break;
                case 4:
                case 5: BitBlt(to, x, y, w, h, memory, any(-10, kW), any(-10, kH), SRCCOPY); break;
                case 6: BitBlt(to, x, y, w, h, dc, any(-10, kW), any(-10, kH), SRCCOPY); break;
                case 7: BitBlt(memory, x, y, w, h, dc, any(-10, kW), any(-10, kH), SRCCOPY); break;
                case 8: {
                    const POINT line[] = {{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)},
                                          {static_cast<std::int16_t>(x + w), static_cast<std::int16_t>(y + h)}};
                    Polyline(any(0, 1) ? to : memory, line, 2);
                    break;
                }
                case 9: reads.push_back(GetPixel(to, any(0, kW - 1), any(0, kH - 1))); break;
                }
            }
            SelectObject(window, oldWindowBrush);
            SelectObject(dc, oldBrush);
            gdi::CloseScreenDC(window);
            DeleteObject(brush);
        });
    }
}

// Small scattered operations, on a screen small enough for them to be
// resolved and on one so tall that they are past resolving and applied in turn.
TEST(BatchTest, ScatteredSmallOperationsGiveTheSamePixels)
{
    for (int height : {kH, 700}) {
        SCOPED_TRACE(height);
        ExpectSameBatchedOrNot(
            [height](HDC dc, HDC memory, std::vector<COLORREF>&) {
                for (int i = 0; i < 3000; ++i) {
                    PatBlt(dc, (i * 37) % kW, (i * 11) % height, 1, 1, i % 3 ? BLACKNESS : WHITENESS);
                    BitBlt(dc, (i * 13) % kW, (i * 29) % height, 2, 1, memory, i % kW, i % height, SRCCOPY);
                }
            },
            kW, height);
    }
}

// Batches remember which runs of the screen their fills left in one colour,
// so as not to read them again; whatever has drawn there since, in a batch
// or not, the next fill over them still lays its colour down.
TEST(BatchTest, AFillOverPixelsLeftInItsColourSeesWhatChangedSince)
{
    using Step = std::function<void(HDC dc, HDC memory)>;
    const Step black = [](HDC dc, HDC) { PatBlt(dc, 0, 0, kW, kH, BLACKNESS); };
    const struct {
        const char* what;
        std::vector<Step> steps;  // each applied before the next is drawn
    } cases[] = {
        {"a copy over the black",
         {black, [](HDC dc, HDC memory) { BitBlt(dc, 10, 10, 20, 5, memory, 3, 3, SRCCOPY); },
          [](HDC dc, HDC) { PatBlt(dc, 10, 10, 20, 5, BLACKNESS); }}},
        {"a copy over the black's right end",
         {black, [](HDC dc, HDC memory) { BitBlt(dc, 70, 10, 20, 5, memory, 3, 3, SRCCOPY); },
          [](HDC dc, HDC) { PatBlt(dc, 70, 10, 20, 5, BLACKNESS); }}},
        {"white inside the black", {black, [](HDC dc, HDC) { PatBlt(dc, 10, 10, 20, 5, WHITENESS); }, black}},
        {"white beside the black, longer than it",
         {[](HDC dc, HDC) { PatBlt(dc, 0, 0, 10, kH, BLACKNESS); }, [](HDC dc, HDC) { PatBlt(dc, 10, 0, 60, kH, WHITENESS); },
          black}},
        {"black in two runs apart, then over both",
         {[](HDC dc, HDC) { PatBlt(dc, 0, 0, 10, kH, BLACKNESS); }, [](HDC dc, HDC) { PatBlt(dc, 50, 0, 30, kH, BLACKNESS); },
          black}},
        {"a line drawn at once over the black",
         {black,
          [](HDC dc, HDC) {
              const POINT line[] = {{0, 0}, {kW - 1, kH - 1}};
              SelectObject(dc, GetStockObject(WHITE_PEN));
              Polyline(dc, line, 2);
          },
          black}},
        {"the black inverted at once", {black, [](HDC dc, HDC) { PatBlt(dc, 5, 5, 30, 30, DSTINVERT); }, black}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectSameBatchedOrNot([&c](HDC dc, HDC memory, std::vector<COLORREF>&) {
            for (const Step& step : c.steps) {
                step(dc, memory);
                gdi::FlushBatch();
            }
        });
    }
}

TEST(BatchTest, CopiesHeldBackFromABitmapThatGoesAwayKeepItsPixels)
{
    ExpectSameBatchedOrNot([](HDC dc, HDC, std::vector<COLORREF>&) {
        HDC other = CreateCompatibleDC(dc);
        HBITMAP picture = CreateCompatibleBitmap(dc, kW, kH);
        HGDIOBJ old = SelectObject(other, picture);
        PatBlt(other, 0, 0, kW, kH, WHITENESS);
        PatBlt(other, 10, 10, 30, 20, BLACKNESS);
        BitBlt(dc, 0, 0, kW, kH, other, 0, 0, SRCCOPY);
        SelectObject(other, old);
        DeleteObject(picture);
        DeleteDC(other);
    });
}

// Held back, a fill or copy reports what it changed when it is applied, and
// nothing more: laid over pixels that already hold its paint (the wipe's
// black on black) it reports nothing, so that the display shows no frame.
TEST(BatchTest, HeldBackDrawingReportsThePixelsItChangedAndNoOthers)
{
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    struct Case {
        const char* what;
        gdi::Rect blackBefore;  // drawn straight into the screen first, unreported
        bool copy;              // a copy of a white bitmap, else a fill with white
        bool anyReport;
    } cases[] = {
        {"white over white", {}, false, false},
        {"a copy of white over white", {}, true, false},
        {"white over a black block", {10, 10, 15, 15}, false, true},
        {"a copy of white over a black block", {30, 2, 33, 28}, true, true},
        // Spans are looked at eight pixels at a time: blocks astride those
        // steps, and at either end of the row.
        {"white over black astride the eighth pixel", {7, 3, 9, 6}, false, true},
        {"a copy of white over black from the 16th pixel to the 24th", {15, 20, 25, 22}, true, true},
        {"white over the first pixel", {0, 0, 1, 1}, false, true},
        {"a copy of white over the last pixel", {39, 29, 40, 30}, true, true},
    };
    for (const Case& c : cases) {
        BatchingScreen screen(kWidth, kHeight, kWhite);
        screen.surface().fill(c.blackBefore, kBlack);
        const gdi::Surface before = screen.surface();
        gdi::SetScreen(&screen);
        gdi::Startup();
        HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
        SelectObject(memory, bitmap);
        PatBlt(memory, 0, 0, kWidth, kHeight, WHITENESS);
        if (c.copy)
            BitBlt(dc, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY);
        else
            PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
        gdi::FlushBatch();
        const gdi::Surface after = screen.surface();
        const std::vector<gdi::Rect> damaged = screen.damaged;
        DeleteDC(memory);
        DeleteObject(bitmap);
        DeleteDC(dc);
        gdi::Shutdown();
        gdi::SetScreen(nullptr);

        EXPECT_EQ(PixelsOf(after, kWhite).size(), static_cast<std::size_t>(kWidth * kHeight)) << c.what;
        EXPECT_EQ(!damaged.empty(), c.anyReport) << c.what;
        // In each row a span reports from the first pixel it changed to the
        // last, and only rows that it changed: here the black block exactly.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool changed = !(before.pixel(x, y) == after.pixel(x, y));
                EXPECT_EQ(screen.reported(x, y), changed)
                    << c.what << ": (" << x << ", " << y << ") " << (changed ? "changed unreported" : "reported unchanged");
            }
    }
}

}  // namespace
}  // namespace gdi_test
