/*
 * Makes a fixed series of GDI calls with the relay trace open, then compares the file with the
 * expected text line by line. The order matters: the trace is opened first, closed after the last
 * call and read only then. Handles differ from run to run, so the expected lines are built from
 * the values the calls returned.
 */
#include "gdi_fixture.h"

#include "kernel/relay.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace gdi_test {
namespace {

// Pads to four digits, so 0 gives 0x0000. A WORD needs at most six characters and the terminator,
// which fit in the eight.
std::string Hex(WORD handle)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", handle);
    return text;
}

// The trace lines written so far, without their time stamps.
std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    // Cuts up to and including the first space. A line without a space stays whole, because npos +
    // 1 wraps to 0.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(line.find(' ') + 1));
    return lines;
}

TEST_F(GdiTest, CallsAreTracedWithTheirArgumentsAndResults)
{
    const std::string path = ::testing::TempDir() + "gdi_relay_trace.txt";
    ASSERT_TRUE(kernel::relay::Open(path.c_str()));
    const POINT crack[] = {{141, 367}, {173, -362}, {5, 6}};

    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    HGDIOBJ white = SelectObject(dc, black);
    Ellipse(dc, 135, 361, 147, 373);
    Polyline(dc, crack, 3);
    PatBlt(dc, 0, 0, 640, 1, BLACKNESS);
    HDC memory = CreateCompatibleDC(dc);
    BitBlt(dc, 1, 2, 3, 4, memory, 5, 6, SRCCOPY);
    SetPixel(dc, 1, 1, RGB(255, 0, 0));
    DeleteDC(memory);
    DeleteObject(0);
    kernel::relay::Close();

    // Handles appear in hex and other numbers in decimal, raster operations included: SRCCOPY,
    // 0x00CC0020, reads 13369376. Red is the low byte of a COLORREF, so RGB(255, 0, 0) reads 255.
    const std::vector<std::string> expected = {
        "GetStockObject(4) = " + Hex(black),
        "SelectObject(" + Hex(dc) + ", " + Hex(black) + ") = " + Hex(white),
        "Ellipse(" + Hex(dc) + ", 135, 361, 147, 373) = 1",
        "Polyline(" + Hex(dc) + ", {{141, 367}, {173, -362}, {5, 6}}, 3) = 1",
        "PatBlt(" + Hex(dc) + ", 0, 0, 640, 1, 66) = 1",
        "CreateCompatibleDC(" + Hex(dc) + ") = " + Hex(memory),
        "BitBlt(" + Hex(dc) + ", 1, 2, 3, 4, " + Hex(memory) + ", 5, 6, 13369376) = 1",
        "SetPixel(" + Hex(dc) + ", 1, 1, 255) = 255",
        "DeleteDC(" + Hex(memory) + ") = 1",
        "DeleteObject(0x0000) = 0",
    };
    EXPECT_EQ(Lines(path), expected);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace gdi_test
