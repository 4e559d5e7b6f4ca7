// The module's dialogs as the dialog manager builds them from their
// templates, with the dialog font: every label, button and check box text
// fits its control, so nothing is clipped.
#include "gdi/font.h"
#include "gdi/look.h"
#include "gdi/text_layout.h"
#include "support/session.h"
#include "user/window.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// Texts that a dialog puts into a control in place of its template text.
const std::map<std::pair<int, int>, std::vector<std::string>> kShownInstead{
    {{2003, 103}, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},  // the number of holes
};

struct Fitting {
    std::string control;  // what failed, for the message
    std::string problem;
};

// Where a control's text has to fit, in screen pixels, and how it is laid out.
struct TextBox {
    gdi::Rect area;
    gdi::TextFormat format;
};

std::optional<TextBox> TextBoxOf(const user::Window& control)
{
    DWORD kind = control.style & 0x0F;
    gdi::Rect client = control.clientRect();
    if (control.className == "static") {
        if (kind > SS_RIGHT && kind != SS_LEFTNOWORDWRAP)
            return std::nullopt;  // icons and rectangles have no text
        gdi::TextFormat format;
        format.align = kind == SS_CENTER  ? gdi::TextAlign::Center
                       : kind == SS_RIGHT ? gdi::TextAlign::Right
                                          : gdi::TextAlign::Left;
        format.wordWrap = kind != SS_LEFTNOWORDWRAP;
        format.prefix = (control.style & SS_NOPREFIX) == 0;
        return TextBox{client, format};
    }
    if (control.className != "button")
        return std::nullopt;
    gdi::TextFormat oneLine{gdi::TextAlign::Left, false, true};
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
        // The label starts beside the square.
        gdi::Rect square = gdi::look::CheckBoxSquare(client);
        return TextBox{gdi::Rect{square.right + gdi::look::kCheckBoxGap, client.top, client.right, client.bottom},
                       oneLine};
    }
    return TextBox{client, oneLine};
}

// The text as shown, without its mnemonic marks, word by word.
std::vector<std::string> Words(const std::string& text, bool prefix)
{
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (prefix && text[i] == '&') {
            // "&&" shows one '&'; a single one only marks the next letter.
            if (i + 1 < text.size() && text[i + 1] == '&')
                shown += text[++i];
            continue;
        }
        shown += text[i];
    }
    std::vector<std::string> words;
    std::istringstream split(shown);
    for (std::string word; split >> word;)
        words.push_back(word);
    return words;
}

std::optional<std::string> ProblemWith(const std::string& text, const TextBox& box)
{
    const gdi::Font& font = gdi::DialogFont();
    gdi::TextLayout layout = gdi::LayOutText(font, text, box.area.width(), box.format);
    std::ostringstream problem;
    if (layout.height() > box.area.height())
        problem << layout.lines.size() << " lines of " << layout.lineHeight << " px in " << box.area.height() << " px";
    for (const gdi::TextLine& line : layout.lines)
        if (line.x < 0 || line.x + line.width > box.area.width())
            problem << " \"" << line.text << "\" is " << line.width << " px wide in " << box.area.width() << " px";
    // Word wrap must not have to cut a word in two.
    for (const std::string& word : Words(text, box.format.prefix))
        if (font.textWidth(word) > box.area.width())
            problem << " the word \"" << word << "\" is wider than the box";
    if (problem.str().empty())
        return std::nullopt;
    return problem.str();
}

std::vector<Fitting> g_misfits;
int g_dialogId = 0;
int g_checked = 0;

BOOL MeasureDialog(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    for (HWND child : user::Get(dialog).children) {
        const user::Window& control = user::Get(child);
        std::optional<TextBox> box = TextBoxOf(control);
        if (!box)
            continue;
        int id = static_cast<std::int16_t>(control.id);
        auto instead = kShownInstead.find({g_dialogId, id});
        std::vector<std::string> texts =
            instead != kShownInstead.end() ? instead->second : std::vector<std::string>{control.text};
        for (const std::string& text : texts) {
            ++g_checked;
            if (auto problem = ProblemWith(text, *box))
                g_misfits.push_back({"control " + std::to_string(id) + " \"" + text + "\"", *problem});
        }
    }
    EndDialog(dialog, 0);
    return TRUE;
}

class DialogText : public testing::TestWithParam<int> {
protected:
    HeadlessSession session{SessionOptions{.trace = false, .module = nullptr}};
};

TEST_P(DialogText, FitsEveryControl)
{
    g_misfits.clear();
    g_checked = 0;
    g_dialogId = GetParam();
    ASSERT_EQ(DialogBox(platform::kInstance, MAKEINTRESOURCE(g_dialogId), 0, MeasureDialog), 0);
    EXPECT_GT(g_checked, 0) << "no text was measured";
    for (const Fitting& misfit : g_misfits)
        ADD_FAILURE() << "dialog " << g_dialogId << ", " << misfit.control << ": " << misfit.problem;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogText, testing::Values(2000, 2001, 2002, 2003));

// The measure itself: a text too long for its box is caught.
TEST(DialogTextMeasure, CatchesALabelThatDoesNotFit)
{
    HeadlessSession session{SessionOptions{.trace = false, .module = nullptr}};
    const gdi::Font& font = gdi::DialogFont();
    gdi::TextFormat oneLine{gdi::TextAlign::Left, false, true};
    TextBox narrow{gdi::Rect{0, 0, font.textWidth("Enable Sound") - 1, font.height()}, oneLine};
    TextBox wide{gdi::Rect{0, 0, font.textWidth("Enable Sound"), font.height()}, oneLine};
    EXPECT_TRUE(ProblemWith("Enable Sound", narrow));
    EXPECT_FALSE(ProblemWith("Enable Sound", wide));
    gdi::TextFormat wrapping;
    TextBox oneRow{gdi::Rect{0, 0, font.textWidth("Password"), font.height()}, wrapping};
    EXPECT_TRUE(ProblemWith("Password Password", oneRow)) << "two lines in one row";
    EXPECT_TRUE(ProblemWith("Passwords", oneRow)) << "a word cut in two";
}

}  // namespace
