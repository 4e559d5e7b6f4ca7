// What a dialog closing over windows of different z-order gives back with
// its save-bits. (The quick clicks are a table of
// tests/conformance/dialog_sequences.h.)
//
// Windows (CS_SAVEBITS, as the dialog class has it): a window of such a class
// saves the screen it covers when it shows, and puts it back when it goes, so
// the windows beneath are not asked to paint again; where a window above it
// still shows, that window's pixels stay. A window without it leaves the
// uncovered windows to repaint (WM_ERASEBKGND and WM_PAINT). The platform
// keeps the saved pixels while the window stays where it is; Windows also
// drops them when a window beneath it changes, which no row here does.
//
// Kept: WM_NCPAINT, WM_PAINT and the WM_ERASEBKGND that BeginPaint sends
// inside WM_PAINT. Where the platform differs from Windows: a window whose
// activation changes hears WM_NCPAINT (Windows' DefWindowProc redraws the
// frame inside WM_NCACTIVATE, without it), and the pixels compared are the
// whole screen's.
#include "resources/resource_ids.h"
#include "support/message_sequence.h"
#include "support/session.h"

#include <gtest/gtest.h>

namespace {

LRESULT PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}

void Register(const char* name, UINT style, int stockBrush)
{
    WNDCLASS windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = PlainProc;
    windowClass.lpszClassName = name;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(stockBrush));
    RegisterClass(&windowClass);
}

Sequence* g_sequence = nullptr;
HWND g_above = 0;

// The topmost window's area, (150, 60) to (250, 160).
bool InAbove(int x, int y) { return x >= 150 && x < 250 && y >= 60 && y < 160; }

BOOL CloseOnCancel(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        g_sequence->nameDialog(dialog, "dialog",
                               {{IDC_PROMPTICON, "dialog.icon"}, {-1, "dialog.text"}, {IDOK, "dialog.ok"}});
    if (message == WM_COMMAND && wParam == IDCANCEL) {
        // The window above changes while the dialog is under it: white now.
        HDC dc = GetDC(g_above);
        PatBlt(dc, 0, 0, 100, 100, WHITENESS);
        ReleaseDC(g_above, dc);
        EndDialog(dialog, 0);
    }
    return message == WM_INITDIALOG || message == WM_COMMAND;
}

const std::set<UINT> kPainting{WM_NCPAINT, WM_ERASEBKGND, WM_PAINT};

// Back, front over it and a topmost window above all; a window closing over
// the three, below the topmost one, covers parts of each.
class MessageSequenceSaveBits : public ::testing::Test {
protected:
    MessageSequenceSaveBits()
    {
        Register("Back", 0, LTGRAY_BRUSH);
        Register("Front", 0, DKGRAY_BRUSH);
        Register("Above", 0, BLACK_BRUSH);
        Register("Plain", 0, WHITE_BRUSH);
        sequence.name(CreateWindow("Back", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, 0, nullptr), "back");
        sequence.name(CreateWindow("Front", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, 0, 0, 0, nullptr), "front");
        g_above =
            CreateWindowEx(WS_EX_TOPMOST, "Above", "", WS_POPUP | WS_VISIBLE, 150, 60, 100, 100, 0, 0, 0, nullptr);
        sequence.name(g_above, "above");
        session.pump();
        before = session.screen().pixels();
        sequence.take();
        g_sequence = &sequence;
    }
    ~MessageSequenceSaveBits() override { g_sequence = nullptr; }

    HeadlessSession session{SessionOptions{.trace = false, .script = "100 key Escape\n"}};
    Sequence sequence{kPainting};
    std::vector<gdi::Pixel> before;
};

TEST_F(MessageSequenceSaveBits, ADialogGivesBackWhatItCovered)
{
    {
        Sequence::CutAtInput cutting{sequence};
        DialogBox(platform::kInstance, MAKEINTRESOURCE(IDD_INVALIDPASSWORD), 0, CloseOnCancel);
    }
    session.pump();
    sequence.cut();
    // Opening: the dialog paints, the windows beneath do not. Closing: back
    // and front are given back their pixels and do not paint either; only
    // above, active again, has its frame drawn.
    ASSERT_EQ(sequence.rows().size(), 2u);
    EXPECT_EQ(sequence.rows()[0],
              (std::vector<std::string>{"above WM_NCPAINT", "dialog WM_NCPAINT", "dialog WM_PAINT",
                                        "dialog WM_ERASEBKGND", "dialog.icon WM_NCPAINT", "dialog.text WM_NCPAINT",
                                        "dialog.text WM_PAINT", "dialog.text WM_ERASEBKGND", "dialog.ok WM_NCPAINT",
                                        "dialog.ok WM_PAINT", "dialog.ok WM_ERASEBKGND"}))
        << "the dialog opens";
    EXPECT_EQ(sequence.rows()[1], (std::vector<std::string>{"above WM_NCPAINT"})) << "Escape closes the dialog";
    // The screen is as it was before the dialog, but for the window above,
    // white now: what it covered of the dialog's saved pixels stays its own.
    const gdi::Surface& screen = session.screen();
    gdi::Pixel white = screen.pixel(150, 60);
    EXPECT_NE(white, before[60 * static_cast<std::size_t>(screen.width()) + 150]);
    int wrong = 0;
    for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x)
            if (screen.pixel(x, y) !=
                (InAbove(x, y) ? white : before[static_cast<std::size_t>(y * screen.width() + x)]))
                ++wrong;
    EXPECT_EQ(wrong, 0) << "pixels not given back as they were";
}

TEST_F(MessageSequenceSaveBits, AWindowWithoutSaveBitsLeavesThemToPaint)
{
    HWND plain = CreateWindow("Plain", "", WS_POPUP | WS_VISIBLE, 50, 50, 250, 150, 0, 0, 0, nullptr);
    sequence.name(plain, "plain");
    session.pump();
    EXPECT_EQ(sequence.take(),
              (std::vector<std::string>{"above WM_NCPAINT", "plain WM_NCPAINT", "plain WM_PAINT",
                                        "plain WM_ERASEBKGND"}))
        << "the window opens";
    // Uncovered, front and back paint again, from the top of the z-order down.
    DestroyWindow(plain);
    session.pump();
    EXPECT_EQ(sequence.take(),
              (std::vector<std::string>{"above WM_NCPAINT", "front WM_NCPAINT", "front WM_PAINT", "front WM_ERASEBKGND",
                                        "back WM_NCPAINT", "back WM_PAINT", "back WM_ERASEBKGND"}))
        << "the window closes";
    EXPECT_TRUE(session.screen().pixels() == before) << "the screen is as it was before the window";
}

}  // namespace
