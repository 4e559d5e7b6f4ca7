// Facts about modal loops: they keep every window's messages flowing, they
// nest, and nothing they made outlives them.
#include "resources/resource_ids.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs dialogs over an owner window whose 100 ms timer drives each ModalLoop test. While a dialog
// is known, every owner tick sends it a numbered ping, and the tick set in endAfterTicks ends the
// dialog or destroys the owner, which lets DialogBox return. Procedures and tests share the global
// g: tests set its options before calling DialogBox and read the results after. A separate test
// counts program activations around a short dialog.
constexpr UINT kPing = WM_USER + 5;

struct Record {
    // Set on WM_INITDIALOG and not cleared when the dialog goes, so a test can still ask whether
    // the handle names a window.
    HWND dialog = 0;
    HWND owner = 0;
    int ticks = 0;
    std::vector<WPARAM> pings;
    int endAfterTicks = 3;
    bool destroyOwner = false;
    int nestedResult = 0;
    bool nest = false;
};
Record g;

BOOL RecordingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        g.dialog = dialog;
        return TRUE;
    case kPing:
        g.pings.push_back(wParam);
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL InnerDialog(HWND dialog, UINT message, WPARAM, LPARAM)
{
    // Posting rather than ending here leaves the command for the dialog's own modal loop to
    // deliver.
    if (message == WM_INITDIALOG)
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    if (message == WM_COMMAND) {
        EndDialog(dialog, 7);
        return TRUE;
    }
    return FALSE;
}

// The owner's timer goes on ticking under the dialog; each tick talks to the dialog.
LRESULT OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Ticks that come before the dialog exists are not counted, so the first ping carries 1.
    if (message == WM_TIMER && g.dialog) {
        ++g.ticks;
        SendMessage(g.dialog, kPing, static_cast<WPARAM>(g.ticks), 0);
        // This runs a second modal loop inside the timer handler. The count went up before the
        // call, so a tick arriving during the inner loop is not tick 1 and cannot nest again.
        if (g.nest && g.ticks == 1)
            g.nestedResult = DialogBox(platform::kInstance, MAKEINTRESOURCE(IDD_INVALIDPASSWORD), g.dialog, InnerDialog);
        // With the default of 3, ticks 1 and 2 only ping, and tick 3 ends the dialog with 42.
        if (g.ticks == g.endAfterTicks) {
            if (g.destroyOwner)
                DestroyWindow(window);
            else
                EndDialog(g.dialog, 42);
        }
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class ModalLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        g = Record{};
        WNDCLASS ownerClass{};
        ownerClass.lpfnWndProc = OwnerProc;
        ownerClass.lpszClassName = "Owner";
        RegisterClass(&ownerClass);
        // Taken after the session is up but before the owner exists, so a test must lose the owner
        // and its timer to get back to this count.
        before = session.live();
        g.owner = CreateWindowEx(0, "Owner", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, platform::kInstance,
                                 nullptr);
        SetTimer(g.owner, 1, 100, nullptr);
    }

    HeadlessSession session{SessionOptions{.trace = false}};
    LiveObjects before;
};

TEST_F(ModalLoop, KeepsDispatchingOtherWindowsAndAnswersSentMessages)
{
    int result = DialogBox(platform::kInstance, MAKEINTRESOURCE(IDD_INVALIDPASSWORD), g.owner, RecordingDialog);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(g.ticks, 3);
    EXPECT_EQ(g.pings, (std::vector<WPARAM>{1, 2, 3}));
    EXPECT_FALSE(IsWindow(g.dialog));
    // The owner took no input while its dialog ran, and takes it again now.
    EXPECT_TRUE(IsWindowEnabled(g.owner));
}

TEST_F(ModalLoop, NestsInsideAnotherModalLoop)
{
    g.nest = true;
    int result = DialogBox(platform::kInstance, MAKEINTRESOURCE(IDD_INVALIDPASSWORD), g.owner, RecordingDialog);
    // The inner dialog ends with 7 and the outer with 42, so a result handed to the wrong loop
    // would show.
    EXPECT_EQ(g.nestedResult, 7);
    EXPECT_EQ(result, 42);
}

TEST_F(ModalLoop, AMissingTemplateGivesMinusOne)
{
    EXPECT_EQ(DialogBox(platform::kInstance, MAKEINTRESOURCE(1234), g.owner, RecordingDialog), -1);
    // A dialog that could not be made must not leave its owner disabled.
    EXPECT_TRUE(IsWindowEnabled(g.owner));
}

TEST_F(ModalLoop, DestroyingTheOwnerWithTimerDcAndDialogOpenLeaksNothing)
{
    g.destroyOwner = true;
    // Never released here: the final count holds only if destroying the owner frees this too.
    HDC dc = GetDC(g.owner);
    ASSERT_NE(dc, 0);
    DialogBox(platform::kInstance, MAKEINTRESOURCE(IDD_INVALIDPASSWORD), g.owner, RecordingDialog);
    EXPECT_FALSE(IsWindow(g.owner));
    EXPECT_FALSE(IsWindow(g.dialog));
    EXPECT_EQ(session.live(), before);
}

}  // namespace

namespace {

int g_appActivations = 0;

LRESULT CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A nonzero wParam means the program is becoming active; going inactive is not counted.
    if (message == WM_ACTIVATEAPP && wParam)
        ++g_appActivations;
    return DefWindowProc(window, message, wParam, lParam);
}

BOOL EndAtOnce(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG)
        PostMessage(dialog, WM_COMMAND, IDOK, 0);
    if (message == WM_COMMAND)
        EndDialog(dialog, 1);
    return message == WM_COMMAND;
}

// The program became active once; a dialog coming and going within it is no
// change of program, so the window it hands back to hears no WM_ACTIVATEAPP.
TEST(Activation, ADialogEndingDoesNotActivateTheProgramAgain)
{
    HeadlessSession session{SessionOptions{.trace = false}};
    WNDCLASS windowClass{};
    windowClass.lpfnWndProc = CountingProc;
    windowClass.lpszClassName = "Counting";
    RegisterClass(&windowClass);
    HWND window = CreateWindowEx(0, "Counting", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0, 0, platform::kInstance,
                                 nullptr);
    // Showing the window accounts for the one activation, so the same count after the dialog means
    // none was added.
    EXPECT_EQ(g_appActivations, 1);
    DialogBox(platform::kInstance, MAKEINTRESOURCE(IDD_INVALIDPASSWORD), window, EndAtOnce);
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(g_appActivations, 1);
}

}  // namespace
