// Inputs that once hung the program or ate its memory: each now gives one
// line on standard error and the program goes on or ends at once, in little
// memory. A huge desktop picture is read only as far as the screen shows it.

#include "support/program.h"

#include <gtest/gtest.h>

#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// More than this is a fault: a run of the program takes some 10 to 60 MB.
constexpr long kMemoryBoundKb = 300 * 1024;
// A run that has not ended by then hangs.
constexpr int kHangMs = 10000;

// One way to start the program with bad input. The test calls setUp before the start, so it can
// both create files in the program's folder and set variables.
struct BadInput {
    const char* label;
    std::function<void(Program&)> setUp;
    int exitCode;
    const char* error;  // what its one line of standard error holds; empty for none
};

void PrintTo(const BadInput& c, std::ostream* out) { *out << c.label; }

// Makes a FIFO whose other end nobody opens. A plain blocking open of it would wait for ever,
// which is the hang these cases look for.
std::string Fifo(Program& program)
{
    std::string path = program.folder() + "/fifo";
    mkfifo(path.c_str(), 0600);
    return path;
}

// A two-colour picture of side x side: the top left 640 x 480 in 8 x 8 squares, black elsewhere.
void WriteHugePicture(const std::string& path, int side)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this setjmp, which then returns non-zero and leads
    // to the clean-up. The null checks come first because png_jmpbuf needs a valid png.
    if (!file || !png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return;
    }
    png_init_io(png, file.get());
    png_set_compression_level(png, 1);
    // One bit per pixel keeps writing cheap: a side of 16384 makes rows of 2048 bytes, 32 MiB
    // before compression. Decoded in full to 32-bit pixels it would take 1 GiB, far over the
    // memory bound.
    png_set_IHDR(png, info, side, side, 1, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{0, 0, 0}, {255, 200, 0}};
    png_set_PLTE(png, info, palette, 2);
    png_write_info(png, info);
    // The side must be a multiple of 8, or the division would drop the last pixels of each row,
    // and at least 640 for the squares to fit.
    std::vector<png_byte> row(static_cast<std::size_t>(side) / 8);
    for (int y = 0; y < side; ++y) {
        // The row buffer is used again for each line, so the squares of the line before must be
        // cleared.
        std::fill(row.begin(), row.end(), 0);
        // PNG puts the leftmost pixel in the highest bit, so pixel x sets bit 0x80 >> (x % 8) of
        // byte x / 8. At y = 0, pixels 8 to 15 fill byte 1 with 0xFF.
        for (int x = 0; y < 480 && x < 640; ++x)
            if ((x / 8 + y / 8) % 2 == 1)
                row[static_cast<std::size_t>(x) / 8] |= static_cast<png_byte>(0x80 >> (x % 8));
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

// Exit code 0 marks input the program can do without, and 1 marks input that ends it. The width
// 4294967936 is 2^32 + 640, so a parser that kept 32 bits would take it for a valid 640.
const BadInput kCases[] = {
    {"input_of_zeros", [](Program& p) { p.env("POCKMARK_INPUT", "/dev/zero"); }, 1,
     "pockmark: /dev/zero: the input script must be a regular file, and this is a device"},
    {"input_fifo_without_writer", [](Program& p) { p.env("POCKMARK_INPUT", Fifo(p)); }, 1,
     "the input script must be a regular file, and this is a FIFO"},
    {"input_too_large",
     [](Program& p) {
         std::string path = p.folder() + "/long.txt";
         // The stream is a temporary that closes at the end of this statement, so the file is
         // complete before the program starts.
         std::ofstream(path) << std::string(2 * 1024 * 1024, '#');
         p.env("POCKMARK_INPUT", path);
     },
     1, "long.txt: the input script is larger than 1 MiB"},
    {"input_of_too_many_events",
     [](Program& p) {
         // About 60 KB, so it passes the size limit and reaches the limit on events: a single line
         // of text expands to more than 100000 of them.
         std::string path = p.folder() + "/many.txt";
         std::ofstream(path) << "0 text " << std::string(60000, 'a') << "\n";
         p.env("POCKMARK_INPUT", path);
     },
     1, "many.txt:1: more than 100000 events"},
    {"desktop_fifo_without_writer", [](Program& p) { p.env("POCKMARK_DESKTOP", Fifo(p)); }, 0,
     "the picture must be a regular file, and this is a FIFO; showing the default desktop instead"},
    {"trace_fifo_without_reader", [](Program& p) { p.env("POCKMARK_TRACE", Fifo(p)); }, 1,
     "/fifo: it is a FIFO that nothing reads"},
    {"trace_to_a_full_disk", [](Program& p) { p.env("POCKMARK_TRACE", "/dev/full"); }, 0,
     "pockmark: cannot write the trace file /dev/full: No space left on device; the trace stops here"},
    {"headless_width_past_32_bits", [](Program& p) { p.env("POCKMARK_DISPLAY", "headless:4294967936x480"); }, 1,
     "POCKMARK_DISPLAY=headless:WIDTHxHEIGHT takes whole numbers from 1 to 16384, not \"headless:4294967936x480\""},
    {"headless_side_too_large", [](Program& p) { p.env("POCKMARK_DISPLAY", "headless:640x16385"); }, 1,
     "takes whole numbers from 1 to 16384"},
    {"headless_side_of_nothing", [](Program& p) { p.env("POCKMARK_DISPLAY", "headless:0x480"); }, 1,
     "takes whole numbers from 1 to 16384"},
    {"headless_size_with_more", [](Program& p) { p.env("POCKMARK_DISPLAY", "headless:640x480x2"); }, 1,
     "takes whole numbers from 1 to 16384"},
    {"huge_desktop_picture",
     [](Program& p) {
         WriteHugePicture(p.folder() + "/huge.png", 16384);
         p.env("POCKMARK_DESKTOP", p.folder() + "/huge.png");
     },
     0, ""},
};

class BadInputRun : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputRun, SaysSoInOneLineAtOnceInLittleMemory)
{
    const BadInput& c = GetParam();
    Program program;
    c.setUp(program);
    const int pid = program.start("/s", "50 shot first\n100 key A\n");
    const std::optional<int> exitCode = program.wait(pid, kHangMs);
    // No exit code means the time ran out. The test must stop here, since the code is dereferenced
    // below.
    ASSERT_TRUE(exitCode.has_value()) << "the run hangs";
    rusage usage{};
    // RUSAGE_CHILDREN covers only children that have been waited for, so this must follow wait().
    // On Linux ru_maxrss is in kilobytes and is the largest of those children, not their sum.
    getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LT(usage.ru_maxrss, kMemoryBoundKb);
    EXPECT_EQ(*exitCode, c.exitCode);

    const std::string errors = program.readFile("run1/stderr.txt");
    // A case with an empty message requires silence, since searching for an empty string would
    // succeed in any output.
    if (!*c.error) {
        EXPECT_EQ(errors, "");
    } else {
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputRun, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The squares would blur or vanish if the picture were scaled down to the screen, as 16384 to 640
// is more than 25 to 1. An exact match therefore shows that it was cropped.
TEST(HugeDesktopPicture, ShowsItsTopLeftPixelForPixel)
{
    Program program;
    WriteHugePicture(program.folder() + "/huge.png", 16384);
    program.env("POCKMARK_DESKTOP", program.folder() + "/huge.png");
    ProgramRun run = program.run("/s", "50 shot first\n100 key A\n");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    std::optional<gdi::Surface> shot = run.shot("first");
    ASSERT_TRUE(shot.has_value());
    ASSERT_EQ(shot->width(), 640);
    ASSERT_EQ(shot->height(), 480);
    // Counts the wrong pixels and checks once, so a bad picture gives one failure instead of up to
    // 307200.
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            wrong += shot->row(y)[x] != ((x / 8 + y / 8) % 2 == 1 ? gdi::MakePixel(255, 200, 0) : gdi::MakePixel(0, 0, 0));
    EXPECT_EQ(wrong, 0);
}

}  // namespace
