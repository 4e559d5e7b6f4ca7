// Windows whose class saves the bits under them (CS_SAVEBITS): one smaller
// than the screen gives the covered pixels back when it goes, so the window
// below is not asked to paint; one over the whole screen keeps no copy (the
// saver's window: only the program's end uncovers what it covered), and the
// window below paints itself again.
#include "support/session.h"

#include <gtest/gtest.h>

namespace {

int belowPaints = 0;

LRESULT BelowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        ++belowPaints;
    return DefWindowProc(window, message, wParam, lParam);
}

struct SavingCase {
    const char* name;
    int left, top, width, height;  // of the window that saves the bits; -1 for the screen's size
    bool belowPaintsAgain;
};

// The case as the test's name shows it.
void PrintTo(const SavingCase& c, std::ostream* os) { *os << c.name; }

class SavedBits : public ::testing::TestWithParam<SavingCase> {};

TEST_P(SavedBits, TheScreenComesBackWhenTheWindowGoes)
{
    const SavingCase& c = GetParam();
    HeadlessSession session;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);

    WNDCLASS below{};
    below.lpfnWndProc = BelowProc;
    below.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    below.lpszClassName = "Below";
    RegisterClass(&below);
    CreateWindow("Below", "", WS_POPUP | WS_VISIBLE, 20, 20, 300, 200, 0, 0, 0, nullptr);
    session.pump();
    const gdi::Surface before = session.screen();

    WNDCLASS saving{};
    saving.style = CS_SAVEBITS;
    saving.lpfnWndProc = DefWindowProc;
    saving.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    saving.lpszClassName = "Saving";
    RegisterClass(&saving);
    HWND over = CreateWindow("Saving", "", WS_POPUP | WS_VISIBLE, c.left, c.top,
                             c.width < 0 ? screenWidth : c.width, c.height < 0 ? screenHeight : c.height, 0, 0, 0,
                             nullptr);
    session.pump();
    ASSERT_FALSE(session.screen() == before);

    belowPaints = 0;
    DestroyWindow(over);
    session.pump();
    EXPECT_EQ(belowPaints > 0, c.belowPaintsAgain);
    // Given back, or painted again: the window below shows as before.
    const gdi::Surface& after = session.screen();
    const gdi::Rect shown = c.belowPaintsAgain ? gdi::Rect{20, 20, 320, 220} : after.bounds();
    int wrong = 0;
    for (int y = shown.top; y < shown.bottom; ++y)
        for (int x = shown.left; x < shown.right; ++x)
            wrong += after.pixel(x, y) != before.pixel(x, y);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SavedBits,
                         ::testing::Values(SavingCase{"SmallerThanTheScreen", 50, 40, 120, 90, false},
                                           SavingCase{"PartlyPastTheScreensCorner", 560, 420, 120, 90, false},
                                           SavingCase{"TheWholeScreen", 0, 0, -1, -1, true},
                                           SavingCase{"BeyondTheScreen", -10, -10, 2000, 2000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
