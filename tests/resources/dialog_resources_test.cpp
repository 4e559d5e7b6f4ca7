// The four dialog templates, control by control, as the module carries them.
#include "kernel/dialog_template.h"
#include "resource_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Compares the dialog templates carried by the module with a table written out by hand. Each table
// entry becomes one test parameter; the fixture fetches that dialog's bytes by id and parses them
// afresh for each test. One test checks the dialog's own fields, the other walks its controls and
// the table's side by side, so a changed resource shows up as a named field of a numbered control.
struct ControlCase {
    WORD id;
    const char* className;
    DWORD style;
    const char* text;
    int x, y, cx, cy;
};

struct DialogCase {
    WORD id;
    DWORD style;
    int x, y, cx, cy;
    const char* caption;
    // Order matters: controls are matched by position, and in Windows the template's order is also
    // the order in which Tab moves through them.
    std::vector<ControlCase> controls;
};

// Shared by text controls in two dialogs, and so of no use for finding a control.
constexpr WORD kNoId = 0xFFFF;  // -1

void PrintTo(const DialogCase& c, std::ostream* os) { *os << "dialog " << c.id; }

// Text is compared exactly, including the & before a shortcut letter, the leading space of " Num
// Out" and the two spaces after "protected.". Ids have meaning only within their dialog: 103 is
// "Password:" in 2001 and " Num Out" in 2003. Styles are whole 32-bit values, so a difference in
// any bit fails.
const DialogCase kDialogs[] = {
    {2000,
     0x80C800C0,
     8,
     16,
     174,
     79,
     "Change Password",
     {
         {100, "static", 0x50020000, "&Old Password:", 4, 3, 80, 14},
         {104, "edit", 0x50810020, "", 84, 3, 80, 14},
         {101, "static", 0x50020000, "&New Password:", 4, 21, 80, 14},
         {105, "edit", 0x50810020, "", 84, 21, 80, 14},
         {102, "static", 0x50020000, "&Retype New Password:", 4, 39, 80, 14},
         {106, "edit", 0x50810020, "", 84, 39, 80, 14},
         {1, "button", 0x50010001, "OK", 4, 59, 40, 14},
         {109, "button", 0x50010000, "&Help", 64, 59, 40, 14},
         {2, "button", 0x50010000, "Cancel", 124, 59, 40, 14},
     }},
    {2001,
     0x80C800C0,
     250,
     175,
     170,
     96,
     "<name of screensaver>",
     {
         {kNoId, "static", 0x50020000,
          "The screen saver you are using is password protected.  You must type in the screen saver password to "
          "turn off the screen saver.",
          31, 3, 140, 40},
         {103, "static", 0x50020000, "Password:", 31, 45, 40, 14},
         {107, "edit", 0x50810020, "", 71, 45, 80, 14},
         {1, "button", 0x50010001, "OK", 31, 66, 40, 14},
         {2, "button", 0x50010000, "Cancel", 111, 66, 40, 14},
         {108, "static", 0x50000003, "", 3, 3, 32, 32},
     }},
    {2002,
     0x80C800C0,
     8,
     16,
     174,
     79,
     "<name of screen saver>",
     {
         {108, "static", 0x50000003, "", 3, 3, 0, 0},
         {kNoId, "static", 0x50020000, "Incorrect password;\n\nCheck your screen saver password and try again.", 40, 3,
          130, 40},
         {1, "button", 0x50010001, "OK", 70, 50, 40, 14},
     }},
    {2003,
     0x90C800C0,
     91,
     50,
     121,
     146,
     "Configure Pockmarks",
     {
         {101, "scrollbar", 0x50000000, "", 19, 25, 57, 10},
         {102, "button", 0x50010003, "Enable Sound", 30, 104, 58, 10},
         {103, "static", 0x50020001, " Num Out", 82, 26, 22, 8},
         {106, "static", 0x50000004, "", 12, 41, 101, 3},
         {107, "static", 0x50000004, "", 111, 17, 2, 27},
         {1, "button", 0x50010000, "OK", 9, 125, 40, 14},
         {2, "button", 0x50010000, "Cancel", 70, 125, 40, 14},
         {104, "button", 0x50000007, "Number of Bullets", 10, 9, 101, 32},
         {105, "button", 0x50000007, "Password Options", 9, 58, 101, 32},
         {110, "static", 0x50000004, "", 11, 90, 101, 3},
         {111, "static", 0x50000004, "", 110, 66, 3, 27},
         {112, "button", 0x58010000, "Set Password...", 43, 70, 59, 14},
         {113, "button", 0x50010003, "On", 15, 73, 25, 10},
     }},
};

class DialogResourceTest : public ::testing::TestWithParam<DialogCase> {
protected:
    std::optional<kernel::DialogTemplate> Template() const
    {
        // MAKEINTRESOURCE passes the number in the form of a name pointer, as resources are looked
        // up by either. Bytes that do not parse give an empty optional, which both tests check
        // before using it.
        return kernel::ParseDialogTemplate(ResourceModule::Data(RT_DIALOG, MAKEINTRESOURCE(GetParam().id)));
    }

    // Data() is static, so no test mentions this member, but every lookup happens during its
    // lifetime.
    ResourceModule module_;
};

TEST_P(DialogResourceTest, DialogHasItsStylePlaceCaptionAndFont)
{
    const DialogCase& c = GetParam();
    std::optional<kernel::DialogTemplate> dialog = Template();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->style, c.style);
    EXPECT_EQ(dialog->x, c.x);
    EXPECT_EQ(dialog->y, c.y);
    EXPECT_EQ(dialog->cx, c.cx);
    EXPECT_EQ(dialog->cy, c.cy);
    EXPECT_EQ(dialog->caption, c.caption);
    // The font, menu and class are the same for all four dialogs and so have no column in the
    // table; a dialog that differs in one of them would need one.
    EXPECT_EQ(dialog->fontPointSize, 8);
    EXPECT_EQ(dialog->fontFace, "MS Sans Serif");
    EXPECT_EQ(dialog->menu, "");
    EXPECT_EQ(dialog->className, "");
}

TEST_P(DialogResourceTest, ControlsComeInTemplateOrderWithTheirFields)
{
    const DialogCase& c = GetParam();
    std::optional<kernel::DialogTemplate> dialog = Template();
    ASSERT_TRUE(dialog);
    // Must stop the test on a mismatch, because the loop indexes the parsed items by the table's
    // count and would run past the end of a shorter list.
    ASSERT_EQ(dialog->items.size(), c.controls.size());
    for (std::size_t i = 0; i < c.controls.size(); ++i) {
        const ControlCase& want = c.controls[i];
        const kernel::DialogItem& got = dialog->items[i];
        // Gives the position, counted from 1, as well as the id, since kNoId prints as 65535 and
        // does not tell which control failed.
        SCOPED_TRACE("control " + std::to_string(i + 1) + ", id " + std::to_string(want.id));
        EXPECT_EQ(got.id, want.id);
        // Standard classes are stored in the template as a single byte code; the parser turns
        // these into lower-case names, which is the spelling the table has to use.
        EXPECT_EQ(got.className, want.className);
        EXPECT_EQ(got.style, want.style);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.cx, want.cx);
        EXPECT_EQ(got.cy, want.cy);
    }
}

// The id becomes the end of the test's name, so each dialog may appear only once in the table:
// GoogleTest requires unique parameter names.
INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogResourceTest, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return std::to_string(info.param.id); });

}  // namespace
