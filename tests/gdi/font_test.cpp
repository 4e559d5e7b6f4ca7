// The dialog fonts and the layout of static text.
#include "gdi/font.h"
#include "gdi/font_match.h"
#include "gdi/text_layout.h"

#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace font_test {
namespace {

using gdi::Font;
using gdi::Pixel;
using gdi::Rect;
using gdi::Region;
using gdi::Surface;

// Paper and ink differ in every channel, and InkCount looks for exactly kInk, so a pixel blended
// between the two would not count as ink.
constexpr Pixel kPaper = gdi::MakePixel(10, 20, 30);
constexpr Pixel kInk = gdi::MakePixel(250, 240, 230);

const Font& BuiltIn()
{
    // The static pointer keeps the font alive until the program ends, so the reference returned
    // stays valid across tests.
    static const auto font = Font::BuiltIn();
    return *font;
}

const Font& BuiltInBold()
{
    // emboldened() is called on a temporary font that is gone once this statement ends, so the
    // bold font must not depend on it afterwards.
    static const auto font = Font::BuiltIn()->emboldened();
    return *font;
}

Surface Drawn(const Font& font, std::string_view text, const Region& clip, int x, int top, int w = 160, int h = 40)
{
    // Every call starts from fresh paper, so two results can be compared as whole surfaces.
    Surface surface(w, h, kPaper);
    font.draw(surface, clip, x, top, text, kInk);
    return surface;
}

int InkCount(const Surface& surface)
{
    int count = 0;
    for (Pixel p : surface.pixels())
        count += p == kInk;
    return count;
}

// ---------------------------------------------------------------------------
// Every font the program can end up with

struct FontCase {
    const char* name;
    // A function rather than a font: the table of cases is built before main runs, and the font is
    // not fetched until a test asks for it.
    const Font& (*font)();
};

// The case as the test's name shows it.
void PrintTo(const FontCase& c, std::ostream* os) { *os << c.name; }

class EveryFont : public ::testing::TestWithParam<FontCase> {
protected:
    const Font& font() const { return GetParam().font(); }
};

TEST_P(EveryFont, WidthOfATextIsTheSumOfItsCharacters)
{
    // Pairs such as AV, To and Wa are ones that kerning would pull together. The sums hold only if
    // each character advances by its own width whatever its neighbour; the last text checks this
    // for bytes above 0x7F.
    const char* const texts[] = {"AV", "To", "Wave", "Old Password:", "f.j", "Cancel", "\x80\x92\xE9"};
    for (std::string_view text : texts) {
        int sum = 0;
        for (char c : text)
            sum += font().charWidth(c);
        EXPECT_EQ(font().textWidth(text), sum) << text;
        // The cuts include 0 and the full length, so an empty part must measure 0.
        for (std::size_t cut = 0; cut <= text.size(); ++cut)
            EXPECT_EQ(font().textWidth(text), font().textWidth(text.substr(0, cut)) + font().textWidth(text.substr(cut)))
                << text << " cut at " << cut;
    }
}

TEST_P(EveryFont, DrawingATextEqualsDrawingItsPartsSideBySide)
{
    const Region all(Rect{0, 0, 160, 40});
    const std::pair<std::string_view, std::string_view> pairs[] = {{"A", "V"}, {"T", "o"}, {"Set ", "Password..."}};
    for (const auto& [first, second] : pairs) {
        Surface whole = Drawn(font(), std::string(first) + std::string(second), all, 5, 8);
        Surface parts = Drawn(font(), first, all, 5, 8);
        // The second part starts where the first one's width ends. In the built-in font, 6 pixels
        // a character, the V of "AV" goes to x = 5 + 6 = 11.
        font().draw(parts, all, 5 + font().textWidth(first), 8, second, kInk);
        EXPECT_EQ(whole, parts) << first << second;
    }
}

TEST_P(EveryFont, DrawsOnlyInsideTheClip)
{
    // Two separate rectangles that overlap in rows 10 to 13, so a single row of text has to be
    // drawn in two pieces with a gap from x 40 to 49.
    Region clip(Rect{12, 6, 40, 14});
    clip.unite(Rect{50, 10, 58, 30});
    const std::string text = "Wg|Hy@Mj_QW";
    const Surface whole = Drawn(font(), text, Region(Rect{0, 0, 160, 40}), 10, 5);
    const Surface clipped = Drawn(font(), text, clip, 10, 5);
    // Without this, a font that drew nothing at all would pass the comparison below.
    ASSERT_GT(InkCount(clipped), 0);
    for (int y = 0; y < clipped.height(); ++y)
        for (int x = 0; x < clipped.width(); ++x)
            EXPECT_EQ(clipped.pixel(x, y), clip.contains(x, y) ? whole.pixel(x, y) : kPaper) << x << "," << y;
}

TEST_P(EveryFont, TextHangingOffTheSurfaceIsCut)
{
    // The clip reaches far beyond the surface, so it is the surface's own bounds that have to cut
    // the text.
    const Region everywhere(Rect{-5000, -5000, 5000, 5000});
    const std::string text(40, 'W');
    const int places[][2] = {{-30, -5}, {150, 35}, {-2000, 0}, {0, 39}};
    for (const auto& place : places) {
        const Surface surface = Drawn(font(), text, everywhere, place[0], place[1]);
        // The expected picture comes from the same text drawn 1000 pixels further right and down
        // on a surface with room around it. The 160 by 40 window at (1000, 1000) then shows what
        // the small surface should hold: (-30, -5) becomes (970, 995), where the glyphs are cut
        // neither at the left nor at the top.
        const Surface wide = Drawn(font(), text, everywhere, place[0] + 1000, place[1] + 1000, 2160, 2040);
        int expected = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 160; ++x)
                expected += wide.pixel(x + 1000, y + 1000) == kInk;
        EXPECT_EQ(InkCount(surface), expected) << place[0] << "," << place[1];
    }
}

TEST_P(EveryFont, DescendersReachBelowTheBaselineAndCapitalsStayInTheCell)
{
    // Gives the cell row of a glyph's lowest inked pixel, or -1 if it has no ink. A glyph's top
    // counts from the top of the cell, so its row y is cell row top + y.
    auto lowestRow = [&](char c) {
        const gdi::Glyph& g = font().glyph(c);
        int lowest = -1;
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.inked(x, y))
                    lowest = std::max(lowest, g.top + y);
        return lowest;
    };
    // Rows 0 to ascent - 1 lie above the baseline, so row ascent is the first one below it: a
    // descender must reach that row, while the letters in the next loop must stop short of it.
    for (char c : std::string_view("gjpqy"))
        EXPECT_GE(lowestRow(c), font().ascent()) << c;
    for (char c : std::string_view("xaeHT"))
        EXPECT_LT(lowestRow(c), font().ascent()) << c;
    for (char c : std::string_view("AHMTW"))
        EXPECT_GE(font().glyph(c).top, 0) << c;
}

TEST_P(EveryFont, EveryByteDrawsSafely)
{
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    // NUL goes last and is still drawn, because the text travels as a string_view with its length
    // and not as a C string. Where char is signed, the bytes from 0x80 up arrive as negative
    // values, which the glyph lookup has to cope with.
    all.push_back('\0');
    // Starting at (-20, -3) also sends the first glyphs through the cutting at the left and top
    // edges.
    const Surface surface = Drawn(font(), all, Region(Rect{0, 0, 4000, 40}), -20, -3, 4000, 40);
    EXPECT_GT(InkCount(surface), 0);
}

TEST_P(EveryFont, EmboldeningWidensEveryGlyphByOnePixel)
{
    // Runs for BuiltInBold as well, so emboldening a font that is already bold must add one more
    // pixel.
    const auto bold = font().emboldened();
    for (char c : std::string_view("AgW|.&1")) {
        const gdi::Glyph& thin = font().glyph(c);
        const gdi::Glyph& thick = bold->glyph(c);
        EXPECT_EQ(thick.advance, thin.advance + 1) << c;
        // Has to stop the test on failure: the loop below reads the thick glyph at x + 1, which
        // reaches thin.width and is inside the glyph only if it is one column wider.
        ASSERT_EQ(thick.width, thin.width + 1) << c;
        for (int y = 0; y < thin.height; ++y)
            for (int x = 0; x < thin.width; ++x)
                if (thin.inked(x, y)) {
                    // Bold is the thin picture laid over itself one pixel to the right, so each
                    // inked pixel must appear both in its own column and in the next.
                    EXPECT_TRUE(thick.inked(x, y)) << c;
                    EXPECT_TRUE(thick.inked(x + 1, y)) << c;
                }
    }
    EXPECT_EQ(bold->height(), font().height());
}

const FontCase kFonts[] = {
    {"Dialog", gdi::DialogFont},
    {"Caption", gdi::CaptionFont},
    {"BuiltIn", BuiltIn},
    {"BuiltInBold", BuiltInBold},
};
INSTANTIATE_TEST_SUITE_P(Fonts, EveryFont, ::testing::ValuesIn(kFonts),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Metrics and code page

void ExpectMsSansSerifMetrics(const Font& font, const std::string& what)
{
    // Ranges rather than exact values, since different faces may stand in. For a cell of 13 the
    // ascent must be at least 7, and as the underline has to fit strictly between ascent and cell
    // height, at most 11.
    EXPECT_GE(font.height(), 12) << what;
    EXPECT_LE(font.height(), 14) << what;
    EXPECT_GE(font.averageCharWidth(), 5) << what;
    EXPECT_LE(font.averageCharWidth(), 7) << what;
    EXPECT_GT(font.ascent(), font.height() / 2) << what;
    EXPECT_LT(font.ascent(), font.height()) << what;
    EXPECT_LT(font.underlineRow(), font.height()) << what;
    EXPECT_GT(font.underlineRow(), font.ascent()) << what;
}

TEST(DialogFont, HasTheMetricsOfEightPointMsSansSerif)
{
    ExpectMsSansSerifMetrics(gdi::DialogFont(), "the dialog font");
    ExpectMsSansSerifMetrics(BuiltIn(), "the built-in font");
}

// The face fontconfig matches for the family, when it is that family's own file.
std::filesystem::path FaceFile(std::string_view family, std::string_view fileName, bool bold = false)
{
    const std::string_view families[] = {family};
    const std::filesystem::path file = gdi::MatchFontFile(families, bold);
    // Fontconfig answers with its nearest match even when the family is absent, so the file name
    // decides whether it is the real face. An empty path means it is not, and callers skip on
    // that.
    return file.filename() == fileName ? file : std::filesystem::path();
}

TEST(DialogFont, EveryFreeFaceItMayBeFittedTo)
{
    const struct {
        const char* family;
        const char* file;
        int pixelSize;  // the size at which the cell is 13
    } faces[] = {{"Liberation Sans", "LiberationSans-Regular.ttf", 11}, {"DejaVu Sans", "DejaVuSans.ttf", 10}};
    int found = 0;
    for (const auto& face : faces) {
        const std::filesystem::path file = FaceFile(face.family, face.file);
        if (file.empty())
            continue;
        ++found;
        std::string problem;
        // Fitting should pick the largest size whose cell is no higher than 13. The checks below
        // pin that from both sides: the result equals the face loaded at the listed size, and one
        // pixel more already gives a cell above 13.
        const auto font = Font::FittedTo(file, 13, problem);
        ASSERT_NE(font, nullptr) << problem;
        ExpectMsSansSerifMetrics(*font, face.family);
        const auto atSize = Font::FromFile(file, face.pixelSize, problem);
        ASSERT_NE(atSize, nullptr) << problem;
        EXPECT_EQ(font->height(), atSize->height()) << face.family;
        // Neighbouring sizes can round to the same cell height, so the width of a text is compared
        // as well.
        EXPECT_EQ(font->textWidth("Set Password..."), atSize->textWidth("Set Password...")) << face.family;
        const auto larger = Font::FromFile(file, face.pixelSize + 1, problem);
        ASSERT_NE(larger, nullptr) << problem;
        EXPECT_GT(larger->height(), 13) << face.family << ": a larger size would fit too";
    }
    // One of the two faces is enough for the test to count; it is skipped only if both are
    // missing.
    if (found == 0)
        GTEST_SKIP() << "neither Liberation Sans nor DejaVu Sans is installed";
}

TEST(DialogFont, AverageWidthIsTheRoundedMeanOfTheFiftyTwoLetters)
{
    for (const Font* font : {&gdi::DialogFont(), &gdi::CaptionFont(), &BuiltIn()}) {
        const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        // Dividing by 52.0 keeps the fraction. The built-in font gives 312 / 52 = 6 exactly; for
        // others the whole-number average may be off by at most half a pixel, which is what
        // rounding to nearest allows.
        const double mean = font->textWidth(letters) / 52.0;
        EXPECT_LE(std::abs(font->averageCharWidth() - mean), 0.5);
    }
}

std::filesystem::path LiberationRegular() { return FaceFile("Liberation Sans", "LiberationSans-Regular.ttf"); }

TEST(Windows1252, HighBytesHaveTheirOwnPicturesAndUnusedOnesTheMissingGlyph)
{
    const std::filesystem::path file = LiberationRegular();
    if (file.empty())
        GTEST_SKIP() << "fonts-liberation is not installed";
    std::string problem;
    const auto font = Font::FromFile(file, 11, problem);
    ASSERT_TRUE(font) << problem;
    // Compares the pictures and their place in the cell but not the advance, so two characters
    // that merely differ in spacing count as the same.
    auto same = [&](char a, char b) {
        const gdi::Glyph& x = font->glyph(a);
        const gdi::Glyph& y = font->glyph(b);
        return x.width == y.width && x.height == y.height && x.top == y.top && x.ink == y.ink;
    };
    // The euro, S caron, a curly quote and Y diaeresis against their look-alikes.
    const std::pair<char, char> distinct[] = {{'\x80', '\x81'}, {'\x8A', 'S'}, {'\x92', '\''}, {'\x9F', '\xFF'},
                                              {'\x96', '-'},    {'\xE9', 'e'}};
    // The message converts through unsigned char first; a signed char of 0x80 would otherwise
    // print as ffffff80.
    for (const auto& [a, b] : distinct)
        EXPECT_FALSE(same(a, b)) << std::hex << int(static_cast<unsigned char>(a));
    // 0x81 has no character in the code page, so its picture serves as the missing glyph that the
    // other unused bytes must share. That the euro differs from it, checked above, shows the euro
    // was really found in the face.
    for (char unused : std::string_view("\x81\x8D\x8F\x90\x9D"))
        EXPECT_TRUE(same(unused, '\x81')) << std::hex << int(static_cast<unsigned char>(unused));
    // A blank euro would also differ from the missing glyph, so it must have a picture of its own
    // too.
    EXPECT_FALSE(font->glyph('\x80').ink.empty());
}

TEST(BuiltInFont, EveryPrintableCharacterHasItsOwnPicture)
{
    std::set<std::vector<std::uint8_t>> seen;
    for (int c = 0x21; c < 0x7F; ++c) {
        const gdi::Glyph& g = BuiltIn().glyph(static_cast<char>(c));
        EXPECT_NE(std::count(g.ink.begin(), g.ink.end(), 1), 0) << char(c);
        // insert reports false when an equal ink vector is already in the set. Size and top are
        // not part of the key, so the ink data alone must tell all 94 characters apart.
        EXPECT_TRUE(seen.insert(g.ink).second) << char(c) << " looks like another character";
    }
    EXPECT_EQ(std::count(BuiltIn().glyph(' ').ink.begin(), BuiltIn().glyph(' ').ink.end(), 1), 0);
}

// ---------------------------------------------------------------------------
// Finding and loading font files

class FontFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests of this fixture do not share a folder.
        root_ = std::filesystem::temp_directory_path() /
                ("pockmark-font-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that broke off may have left under the same name; a folder that does
        // not exist is no error here.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::filesystem::path write(const std::filesystem::path& relative, std::string_view content)
    {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary and closes at the end of this statement, so the content is in
        // the file before the path is returned. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }

    std::filesystem::path root_;
};

// Fontconfig with a configuration of the test's own: only the folder given,
// while it lives.
class OwnFontconfig {
public:
    OwnFontconfig(const std::filesystem::path& root, const std::filesystem::path& fonts)
    {
        // The value is copied into a string because the pointer from getenv need not survive the
        // setenv below.
        if (const char* old = std::getenv("FONTCONFIG_FILE"))
            old_ = old;
        const std::filesystem::path conf = root / "fonts.conf";
        // The cache directory lies under root too, so the test's cache goes away with the folder
        // instead of landing among the user's own.
        std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << fonts.string() << "</dir><cachedir>"
                            << (root / "cache").string() << "</cachedir></fontconfig>\n";
        // The variable and the configuration belong to the whole process. The variable must be set
        // before FcInitReinitialize, which reads the configuration anew; the destructor keeps the
        // same order when it goes back.
        setenv("FONTCONFIG_FILE", conf.c_str(), 1);
        FcInitReinitialize();
    }
    ~OwnFontconfig()
    {
        // old_ stays empty if the variable was not set at the start, and then it is removed again
        // rather than set to nothing.
        if (old_.empty())
            unsetenv("FONTCONFIG_FILE");
        else
            setenv("FONTCONFIG_FILE", old_.c_str(), 1);
        FcInitReinitialize();
    }
    // A copy would restore the variable a second time, and at the wrong moment, when it was
    // destroyed.
    OwnFontconfig(const OwnFontconfig&) = delete;
    OwnFontconfig& operator=(const OwnFontconfig&) = delete;

private:
    std::string old_;
};

TEST_F(FontFiles, AFaceOnlyInAFolderFontconfigKnowsIsFound)
{
    // Has to be looked up before OwnFontconfig takes over, since after that fontconfig knows
    // nothing but the test's folder.
    const std::filesystem::path real = LiberationRegular();
    if (real.empty())
        GTEST_SKIP() << "fonts-liberation is not installed";
    // A folder such as a user's own, under a name no walk for file names would expect.
    std::filesystem::create_directories(root_ / "mine" / "deep");
    const std::filesystem::path copy = root_ / "mine" / "deep" / "face-7.ttf";
    std::filesystem::copy_file(real, copy);
    // As a local object it puts the old configuration back at the end of the test body, before
    // TearDown deletes the folder it points to.
    OwnFontconfig config(root_, root_ / "mine");
    const std::string_view families[] = {"Liberation Sans"};
    // The path must be that of the copy: the installed original would show that the configuration
    // had not been replaced.
    EXPECT_EQ(gdi::MatchFontFile(families, false), copy);
    std::string problem;
    const auto font = gdi::MatchedDialogFace(false, 13, problem);
    ASSERT_NE(font, nullptr) << problem;
    ExpectMsSansSerifMetrics(*font, "the face in the folder of its own");
}

TEST_F(FontFiles, WhereFontconfigKnowsNoFontThereIsNoFaceAndAReason)
{
    std::filesystem::create_directories(root_ / "empty");
    OwnFontconfig config(root_, root_ / "empty");
    const std::string_view families[] = {"MS Sans Serif", "Arial"};
    EXPECT_EQ(gdi::MatchFontFile(families, false), std::filesystem::path());
    std::string problem;
    EXPECT_EQ(gdi::MatchedDialogFace(true, 15, problem), nullptr);
    EXPECT_EQ(problem, "fontconfig knows no font");
}

// The dialogs' family matches the free face with Arial's metrics, before
// the desktop's default sans-serif face.
TEST(DialogFace, IsTheArialMetricFaceWhereInstalled)
{
    if (LiberationRegular().empty())
        GTEST_SKIP() << "fonts-liberation is not installed";
    const std::string_view families[] = {"MS Sans Serif", "Arial"};
    EXPECT_EQ(gdi::MatchFontFile(families, false).filename(), "LiberationSans-Regular.ttf");
    EXPECT_EQ(gdi::MatchFontFile(families, true).filename(), "LiberationSans-Bold.ttf");
    // 13 and 15 are the cell heights of the two fonts once the face is installed; without it the
    // looser ranges of ExpectMsSansSerifMetrics apply to the dialog font.
    EXPECT_EQ(gdi::DialogFont().height(), 13);
    EXPECT_EQ(gdi::DialogFont().averageCharWidth(), 6);
    EXPECT_EQ(gdi::CaptionFont().height(), 15);
}

TEST_F(FontFiles, BrokenFilesAreRefusedWithAReason)
{
    struct Case {
        const char* name;
        std::string content;
        int pixelSize;
    };
    // The truncated case passes its length, 8, because its content holds NUL bytes; built from a
    // plain C string it would be empty and repeat the first case.
    const Case cases[] = {
        {"empty.ttf", "", 11},
        {"text.ttf", "this is not a font", 11},
        {"truncated.ttf", std::string("\x00\x01\x00\x00\x00\x0A\x00\x80", 8), 11},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a reason left over from the one before cannot satisfy the
        // check.
        std::string problem;
        EXPECT_EQ(Font::FromFile(write(c.name, c.content), c.pixelSize, problem), nullptr) << c.name;
        EXPECT_NE(problem.find(c.name), std::string::npos) << problem;
    }
    std::string problem;
    // This file was never written, so it tests a failure to open rather than a failure to parse.
    EXPECT_EQ(Font::FromFile(root_ / "absent.ttf", 11, problem), nullptr);
    EXPECT_NE(problem.find("absent.ttf"), std::string::npos) << problem;
}

TEST_F(FontFiles, ARealFaceAtANonsenseSizeIsRefused)
{
    const std::filesystem::path file = LiberationRegular();
    if (file.empty())
        GTEST_SKIP() << "fonts-liberation is not installed";
    // Zero, negative and far too large: the file itself is good, so the refusal must come from the
    // size.
    for (int size : {0, -3, 100000}) {
        std::string problem;
        EXPECT_EQ(Font::FromFile(file, size, problem), nullptr) << size;
        EXPECT_FALSE(problem.empty());
    }
}

// ---------------------------------------------------------------------------
// Layout of static text, with the built-in font: every character 6 pixels wide

struct WrapCase {
    const char* name;
    const char* text;
    int width;
    std::vector<std::string> lines;
};

// The case as the test's name shows it.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, BreaksLinesWhereWindowsDoes)
{
    const WrapCase& c = GetParam();
    const gdi::TextLayout layout = gdi::LayOutText(BuiltIn(), c.text, c.width, gdi::TextFormat{});
    std::vector<std::string> lines;
    for (const gdi::TextLine& line : layout.lines)
        lines.push_back(line.text);
    EXPECT_EQ(lines, c.lines);
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        // Lines are stacked without extra leading, so line i starts at i times the cell height. An
        // empty line takes a full row as well, and an empty text has height 0.
        EXPECT_EQ(layout.lines[i].y, static_cast<int>(i) * BuiltIn().height());
        EXPECT_EQ(layout.lines[i].width, BuiltIn().textWidth(layout.lines[i].text));
    }
    EXPECT_EQ(layout.height(), static_cast<int>(c.lines.size()) * BuiltIn().height());
}

// Widths divide by 6 pixels a character. "abcde fghij" is 11 characters, 66 pixels: it fits in 66
// and breaks at 65. A width of 40 holds 6 characters, so "aa bb" (30) stays together and "aa bb
// cc" (48) does not. At 30 the 17 letters of "Incorrectpassword" split into 5, 5, 5 and 2. Widths
// of 2 and 0 hold nothing, yet each line still takes one character, without which the layout could
// not advance.
const WrapCase kWraps[] = {
    {"FitsOnOneLine", "Password:", 60, {"Password:"}},
    {"ExactFit", "abcde fghij", 66, {"abcde fghij"}},
    {"OnePixelShort", "abcde fghij", 65, {"abcde", "fghij"}},
    {"BreaksAtTheLastBlankThatFits", "aa bb cc dd", 40, {"aa bb", "cc dd"}},
    {"BlanksAtABreakAreDropped", "aa   bb", 24, {"aa", "bb"}},
    {"BlanksThatOverflowEndTheLine", "abcd    ", 24, {"abcd"}},
    {"LeadingBlanksOfAParagraphStay", " Num Out", 60, {" Num Out"}},
    {"LongWordIsBroken", "Incorrectpassword", 30, {"Incor", "rectp", "asswo", "rd"}},
    {"LongWordAfterAShortOne", "a Incorrectpassword", 30, {"a", "Incor", "rectp", "asswo", "rd"}},
    {"NarrowerThanOneCharacter", "abc", 2, {"a", "b", "c"}},
    {"ZeroWidth", "ab cd", 0, {"a", "b", "c", "d"}},
    {"ExplicitBreaks", "one\ntwo", 200, {"one", "two"}},
    {"BlankLineBetweenParagraphs", "Incorrect password;\n\nCheck your screen saver password and try again.", 130,
     {"Incorrect password;", "", "Check your screen", "saver password and", "try again."}},
    {"CarriageReturnLineFeedIsOneBreak", "a\r\nb\rc", 60, {"a", "b", "c"}},
    {"TrailingBreakAddsNoLine", "a\n", 60, {"a"}},
    {"LoneBreakIsOneEmptyLine", "\n", 60, {""}},
    {"EmptyTextHasNoLines", "", 60, {}},
    {"TwoSpacesAfterASentence", "is protected.  You must", 84, {"is protected.", "You must"}},
};
INSTANTIATE_TEST_SUITE_P(Layout, Wrapping, ::testing::ValuesIn(kWraps),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Layout, WithoutWordWrapEachParagraphIsOneLine)
{
    gdi::TextFormat format;
    format.wordWrap = false;
    // A width of 20 would hold three characters, but with wrapping off it does not limit the line;
    // the explicit break still splits the text.
    const gdi::TextLayout layout = gdi::LayOutText(BuiltIn(), "a long line of text\nnext", 20, format);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].text, "a long line of text");
    EXPECT_EQ(layout.lines[1].text, "next");
}

TEST(Layout, WrappedLinesOfTheDialogFontFitTheirBox)
{
    const Font& font = gdi::DialogFont();
    const std::string text =
        "The screen saver you are using is password protected.  You must type in the screen saver password to "
        "turn off the screen saver.";
    for (int width : {40, 90, 140, 210, 400}) {
        const gdi::TextLayout layout = gdi::LayOutText(font, text, width, gdi::TextFormat{});
        std::string words;
        for (const gdi::TextLine& line : layout.lines) {
            EXPECT_LE(line.width, width) << line.text;
            words += (words.empty() ? "" : " ") + line.text;
        }
        // Apart from the blanks of the breaks, nothing is lost or repeated.
        std::string expected = text;
        // Blanks are removed from both sides because the join above adds one at every break, even
        // inside a word that had to be broken, while the two blanks between the sentences may have
        // been dropped at a break.
        std::erase(expected, ' ');
        std::erase(words, ' ');
        EXPECT_EQ(words, expected) << width;
    }
}

struct AlignCase {
    gdi::TextAlign align;
    const char* text;
    int width;
};

TEST(Layout, AlignmentPlacesEachLineInItsBox)
{
    const AlignCase cases[] = {
        {gdi::TextAlign::Center, "OK", 40},     {gdi::TextAlign::Center, "Cancel", 41},
        {gdi::TextAlign::Center, "7", 33},      {gdi::TextAlign::Center, "aaa bbbbbb", 40},
        {gdi::TextAlign::Right, "OK", 40},      {gdi::TextAlign::Left, "OK", 40},
        {gdi::TextAlign::Center, "toolong", 20}};
    for (const AlignCase& c : cases) {
        gdi::TextFormat format;
        format.align = c.align;
        for (const gdi::TextLine& line : gdi::LayOutText(BuiltIn(), c.text, c.width, format).lines) {
            // "Cancel" is 36 pixels wide, so in 41 there are 5 to spare: centred it starts at x =
            // 2 with 3 left over on the right. "toolong" in 20 is broken into pieces of three
            // characters at most, so its lines have room to spare too.
            const int spare = c.width - line.width;
            const int expected = c.align == gdi::TextAlign::Left ? 0
                                 : c.align == gdi::TextAlign::Right ? spare
                                                                     : spare / 2;
            EXPECT_EQ(line.x, expected) << c.text << " in " << c.width;
            if (c.align == gdi::TextAlign::Center && spare >= 0) {
                // An odd spare width cannot be split evenly, so the two margins may differ by one
                // pixel.
                EXPECT_LE(std::abs(line.x - (spare - line.x)), 1) << c.text;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Mnemonics

struct MnemonicCase {
    const char* label;
    char letter;          // what MnemonicOf gives
    const char* shown;    // the text drawn
    int underlinedIndex;  // which shown character is underlined, -1 for none
};

// The case as the test's name shows it.
void PrintTo(const MnemonicCase& c, std::ostream* os) { *os << c.label; }

class Mnemonics : public ::testing::TestWithParam<MnemonicCase> {};

TEST_P(Mnemonics, LetterAfterTheAmpersandIsUnderlined)
{
    const MnemonicCase& c = GetParam();
    EXPECT_EQ(gdi::MnemonicOf(c.label), c.letter);

    const Font& font = gdi::DialogFont();
    const gdi::TextLayout layout = gdi::LayOutText(font, c.label, 400, gdi::TextFormat{});
    // An empty label gives no line at all, so there is nothing to index below.
    if (std::string_view(c.shown).empty()) {
        EXPECT_TRUE(layout.lines.empty());
        return;
    }
    ASSERT_EQ(layout.lines.size(), 1u);
    const gdi::TextLine& line = layout.lines[0];
    EXPECT_EQ(line.text, c.shown);
    if (c.underlinedIndex < 0) {
        EXPECT_TRUE(line.underlines.empty());
        return;
    }
    ASSERT_EQ(line.underlines.size(), 1u);
    const std::string_view shown = line.text;
    // The underline starts after the width of the characters shown before it, not those in the
    // label: for "Save &as" that is the width of "Save ", the ampersand taking no room. It is one
    // row high and as wide as the letter's advance.
    const int left = font.textWidth(shown.substr(0, static_cast<std::size_t>(c.underlinedIndex)));
    const Rect expected{left, font.underlineRow(), left + font.charWidth(shown[c.underlinedIndex]),
                        font.underlineRow() + 1};
    EXPECT_EQ(line.underlines[0], expected);
}

// Pairs are taken from the left: in "&&&x" the first two ampersands give one that is shown, and
// the third marks the x, now at index 1. A doubled ampersand alone gives no mnemonic, and a single
// one at the end is dropped.
const MnemonicCase kMnemonics[] = {
    {"&Old Password:", 'O', "Old Password:", 0},
    {"&Retype New Password:", 'R', "Retype New Password:", 0},
    {"Save &as", 'a', "Save as", 5},
    {"Fish && Chips", 0, "Fish & Chips", -1},
    {"A&&B&C", 'C', "A&BC", 3},
    {"&&&x", 'x', "&x", 1},
    {"Trailing&", 0, "Trailing", -1},
    {"OK", 0, "OK", -1},
    {"", 0, "", -1},
};
// No name generator here, so the cases are numbered: the labels contain blanks and ampersands,
// which test names may not.
INSTANTIATE_TEST_SUITE_P(Layout, Mnemonics, ::testing::ValuesIn(kMnemonics));

TEST(Layout, WithoutPrefixAmpersandsAreShown)
{
    gdi::TextFormat format;
    format.prefix = false;
    const gdi::TextLayout layout = gdi::LayOutText(BuiltIn(), "&Help &&", 400, format);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].text, "&Help &&");
    EXPECT_TRUE(layout.lines[0].underlines.empty());
}

TEST(Layout, UnderlineFollowsTheLetterOnWrappedAndCentredLines)
{
    gdi::TextFormat format;
    format.align = gdi::TextAlign::Center;
    // Shown without the ampersand the text is 12 characters, 72 pixels, so it breaks after
    // "first". "second" takes 36 of the 40, which centres it at x = 2.
    const gdi::TextLayout layout = gdi::LayOutText(BuiltIn(), "first &second", 40, format);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_TRUE(layout.lines[0].underlines.empty());
    ASSERT_EQ(layout.lines[1].underlines.size(), 1u);
    const gdi::TextLine& line = layout.lines[1];
    // Underlines are in the coordinates of the whole layout, not of their line, so both the line's
    // x and its y are part of them.
    EXPECT_EQ(line.underlines[0].left, line.x);
    EXPECT_EQ(line.underlines[0].top, line.y + BuiltIn().underlineRow());
}

}  // namespace
}  // namespace font_test
