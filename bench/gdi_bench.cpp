// GDI's hot paths on a 1920 x 1080 screen: the saver's cracks and holes,
// the black-out's rows and the restore's copies.
#include "gdi/gdi.h"
#include "gdi/screen.h"
#include "win31.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

// A screen held only in memory: drawing lands in the surface and a damage report does no work, so
// the timings leave out showing the picture.
class FullHdScreen : public gdi::Screen {
public:
    gdi::Surface& surface() override { return surface_; }
    void damage(const gdi::Rect& area) override { benchmark::DoNotOptimize(area); }

private:
    gdi::Surface surface_{kWidth, kHeight, gdi::MakePixel(0, 128, 128)};
};

// A started GDI with a display DC on the screen.
class Session {
public:
    Session()
    {
        gdi::SetScreen(&screen_);
        gdi::Startup();
        dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    }
    ~Session()
    {
        // Undoes the constructor in reverse: the DC goes while GDI is still running, and the
        // screen is detached before the member screen_ is destroyed.
        DeleteDC(dc);
        gdi::Shutdown();
        gdi::SetScreen(nullptr);
    }
    // A copy would delete the same DC and shut GDI down a second time.
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    HDC dc = 0;

private:
    FullHdScreen screen_;
};

void PolylineCrack(benchmark::State& state)
{
    Session session;
    // Crack 0 of a hole at the centre: 14 steps of (32, 24) with jagged offsets.
    constexpr int kOffsets[15] = {0, -29, 0, -3, 22, 3, -7, 27, -9, 7, -33, -21, -6, 1, 11};
    POINT crack[15];
    // The last point is (1408, 887), so the whole crack lies on the screen and no segment meets an
    // edge.
    for (int i = 0; i < 15; ++i)
        crack[i] = POINT{static_cast<std::int16_t>(kWidth / 2 + 32 * i),
                         static_cast<std::int16_t>(kHeight / 2 + 24 * i + kOffsets[i])};
    for (auto _ : state)
        benchmark::DoNotOptimize(Polyline(session.dc, crack, 15));
}
BENCHMARK(PolylineCrack);

void EllipseHole(benchmark::State& state)
{
    Session session;
    SelectObject(session.dc, GetStockObject(BLACK_BRUSH));
    // The box is the centre (960, 540) plus and minus 6, the same 12 x 12 box that DrawHole uses.
    for (auto _ : state)
        benchmark::DoNotOptimize(Ellipse(session.dc, 954, 534, 966, 546));
}
BENCHMARK(EllipseHole);

void PatBltRow(benchmark::State& state)
{
    Session session;
    int y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PatBlt(session.dc, 0, y, kWidth, 1, BLACKNESS));
        // Row 1079 is followed by row 0, so each fill stays on the screen.
        y = (y + 1) % kHeight;
    }
    state.SetBytesProcessed(state.iterations() * kWidth * 4);
}
BENCHMARK(PatBltRow);

void BitBltFrame(benchmark::State& state)
{
    Session session;
    HDC memory = CreateCompatibleDC(session.dc);
    HBITMAP snapshot = CreateCompatibleBitmap(session.dc, kWidth, kHeight);
    HGDIOBJ old = SelectObject(memory, snapshot);
    for (auto _ : state)
        benchmark::DoNotOptimize(BitBlt(session.dc, 0, 0, kWidth, kHeight, memory, 0, 0, SRCCOPY));
    // Four bytes a pixel make 8,294,400 bytes a frame.
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight * 4);
    // The first bitmap goes back into the DC because GDI's rule is that a selected bitmap must not
    // be deleted.
    SelectObject(memory, old);
    DeleteObject(snapshot);
    DeleteDC(memory);
}
BENCHMARK(BitBltFrame);

}  // namespace
