// Reading dialog templates: the forms the resource compiler does not write
// (menus and icons by number, classes by name, creation data, no font), and
// refusal, without reading past the end, of templates cut short.
#include "kernel/dialog_template.h"
#include "kernel/little_endian.h"
#include "resource_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TemplateBytes {
public:
    TemplateBytes& byte(unsigned v)
    {
        bytes_.push_back(static_cast<BYTE>(v));
        return *this;
    }
    TemplateBytes& word(unsigned v)
    {
        kernel::AppendLittleWord(bytes_, static_cast<std::uint16_t>(v));
        return *this;
    }
    TemplateBytes& dword(DWORD v)
    {
        kernel::AppendLittleDword(bytes_, v);
        return *this;
    }
    TemplateBytes& text(const std::string& s)
    {
        for (char c : s)
            byte(static_cast<BYTE>(c));
        return byte(0);
    }
    const std::vector<BYTE>& bytes() const { return bytes_; }

private:
    std::vector<BYTE> bytes_;
};

// A dialog without DS_SETFONT, menu 7 by number, its own class, and two
// controls: one of a class of the program's own with an icon by number and
// three bytes of creation data, and a list box.
TemplateBytes UnusualTemplate()
{
    TemplateBytes t;
    t.dword(WS_POPUP | WS_CAPTION).byte(2).word(static_cast<WORD>(-5)).word(6).word(100).word(50);
    t.byte(0xFF).word(7).text("MyDialogClass").text("Title");
    t.word(1).word(2).word(3).word(4).word(300).dword(WS_CHILD | 0x1234).text("Gauge").byte(0xFF).word(42);
    t.byte(3).byte(9).byte(9).byte(9);
    t.word(5).word(6).word(7).word(8).word(301).dword(WS_CHILD | WS_VISIBLE).byte(0x83).text("items").byte(0);
    return t;
}

TEST(DialogTemplateParse, ReadsTheFormsTheCompilerDoesNotWrite)
{
    std::optional<kernel::DialogTemplate> dialog = kernel::ParseDialogTemplate(UnusualTemplate().bytes());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->style, DWORD(WS_POPUP | WS_CAPTION));
    EXPECT_EQ(dialog->x, -5);
    EXPECT_EQ(dialog->menu, "#7");
    EXPECT_EQ(dialog->className, "MyDialogClass");
    EXPECT_EQ(dialog->caption, "Title");
    EXPECT_EQ(dialog->fontPointSize, 0);
    EXPECT_EQ(dialog->fontFace, "");
    ASSERT_EQ(dialog->items.size(), 2u);
    EXPECT_EQ(dialog->items[0].className, "Gauge");
    EXPECT_EQ(dialog->items[0].text, "#42");
    EXPECT_EQ(dialog->items[0].id, 300);
    EXPECT_EQ(dialog->items[0].style, DWORD(WS_CHILD | 0x1234));
    EXPECT_EQ(dialog->items[1].className, "listbox");
    EXPECT_EQ(dialog->items[1].text, "items");
    EXPECT_EQ(dialog->items[1].x, 5);
    EXPECT_EQ(dialog->items[1].cy, 8);
}

TEST(DialogTemplateParse, UnknownPredefinedClassIsRefused)
{
    TemplateBytes t;
    t.dword(WS_POPUP).byte(1).word(0).word(0).word(10).word(10).text("").text("").text("");
    t.word(0).word(0).word(1).word(1).word(1).dword(WS_CHILD).byte(0x86).text("").byte(0);
    EXPECT_FALSE(kernel::ParseDialogTemplate(t.bytes()));
}

// Every template the module holds, and the unusual one, cut at every length.
class DialogTruncationTest : public ::testing::TestWithParam<int> {
protected:
    ResourceModule module_;
};

TEST_P(DialogTruncationTest, EveryShortenedTemplateIsRefused)
{
    int id = GetParam();
    std::vector<BYTE> whole;
    if (id == 0) {
        whole = UnusualTemplate().bytes();
    } else {
        std::span<const BYTE> data = ResourceModule::Data(RT_DIALOG, MAKEINTRESOURCE(id));
        whole.assign(data.begin(), data.end());
    }
    ASSERT_TRUE(kernel::ParseDialogTemplate(whole));
    for (std::size_t size = 0; size < whole.size(); ++size) {
        // A copy of exactly that size, so that a read past its end is caught.
        std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(kernel::ParseDialogTemplate(cut)) << "cut to " << size << " of " << whole.size() << " bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogTruncationTest, ::testing::Values(0, 2000, 2001, 2002, 2003));

}  // namespace
