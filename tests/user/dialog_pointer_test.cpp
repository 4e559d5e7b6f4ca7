// Which control of a dialog the mouse is over: a group box only frames the
// controls inside it, so a click there reaches them, not the box.
#include "resources/resource_ids.h"
#include "support/session.h"
#include "user/window.h"

#include <gtest/gtest.h>

namespace {

// Where on a control the pointer is.
enum class Spot { Centre, InsideBottomLeft };

struct PointCase {
    const char* name;
    int control;
    Spot spot;
    int expected;  // the id of the window found there; 0 for the dialog itself
};

std::vector<std::pair<int, int>> g_found;  // control, id of the window under its centre
const std::vector<PointCase>* g_cases = nullptr;

HWND Control(HWND dialog, int id)
{
    for (HWND child : user::Get(dialog).children)
        if (static_cast<std::int16_t>(user::Get(child).id) == id)
            return child;
    return 0;
}

BOOL FindUnderCentres(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    ShowWindow(dialog, SW_SHOWNORMAL);
    for (const PointCase& c : *g_cases) {
        const gdi::Rect& r = user::Get(Control(dialog, c.control)).rect;
        bool centre = c.spot == Spot::Centre;
        HWND under = user::WindowFromPoint(centre ? (r.left + r.right) / 2 : r.left + 3,
                                           centre ? (r.top + r.bottom) / 2 : r.bottom - 4);
        g_found.emplace_back(c.control, under == dialog ? 0 : static_cast<std::int16_t>(user::Get(under).id));
    }
    EndDialog(dialog, 0);
    return TRUE;
}

TEST(DialogPointer, ReachesTheControlsInsideGroupBoxes)
{
    HeadlessSession session{SessionOptions{.trace = false, .module = nullptr}};
    // In the configuration dialog the group boxes come after the controls they frame.
    const std::vector<PointCase> cases{
        {"ScrollBarInsideNumberOfBullets", 101, Spot::Centre, 101},
        {"NumberInsideNumberOfBullets", 103, Spot::Centre, 103},
        {"OnBoxInsidePasswordOptions", 113, Spot::Centre, 113},
        {"SetPasswordInsidePasswordOptions", 112, Spot::Centre, 112},
        {"EmptyPartOfNumberOfBullets", 104, Spot::InsideBottomLeft, 0},
        {"EmptyPartOfPasswordOptions", 105, Spot::InsideBottomLeft, 0},
        {"OkOutsideTheBoxes", IDOK, Spot::Centre, IDOK},
        {"CancelOutsideTheBoxes", IDCANCEL, Spot::Centre, IDCANCEL},
        {"SoundNearItsCorner", IDC_SOUND, Spot::InsideBottomLeft, IDC_SOUND},
    };
    g_cases = &cases;
    g_found.clear();
    ASSERT_EQ(DialogBox(platform::kInstance, MAKEINTRESOURCE(IDD_CONFIGURE), 0, FindUnderCentres), 0);
    ASSERT_EQ(g_found.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(g_found[i].second, cases[i].expected) << cases[i].name;
}

}  // namespace
