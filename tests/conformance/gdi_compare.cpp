// Compares the platform's GDI with Windows': draws the scenes of gdi_scenes.h
// on the platform, reads the pixels that the same calls gave under Windows
// (written by win32/tests/gdi_scenes.cpp), and reports per primitive how
// many scenes are identical. A scene that differs is named with the number
// of pixels and the first of them; any difference fails the run.
//
//   pockmark-gdi-compare WINDOWS_PIXELS
#include "startup.h"
#include "win31.h"

#include "gdi_scenes.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPixelBytes = gdi_scenes::kCanvas * gdi_scenes::kCanvas * 3;

struct Drawn {
    std::string title;  // "group: name"
    std::vector<unsigned char> pixels;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The scenes of a file that WriteScenes wrote; empty when it is not one.
std::vector<Drawn> ReadScenes(std::FILE* in)
{
    std::vector<Drawn> scenes;
    char title[512];
    while (std::fgets(title, sizeof title, in)) {
        std::string line(title);
        if (line.empty() || line.back() != '\n')
            return {};
        line.pop_back();
        Drawn drawn{line, std::vector<unsigned char>(kPixelBytes)};
        if (std::fread(drawn.pixels.data(), 1, kPixelBytes, in) != kPixelBytes)
            return {};
        scenes.push_back(std::move(drawn));
    }
    return scenes;
}

// The platform's own drawing of the scenes, on a memory bitmap.
std::vector<Drawn> DrawOnThePlatform()
{
    HDC screen = GetDC(0);
    HDC canvas = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, gdi_scenes::kCanvas, gdi_scenes::kCanvas);
    HGDIOBJ old = SelectObject(canvas, bitmap);
    File scratch(std::tmpfile());
    std::vector<Drawn> scenes;
    if (scratch && gdi_scenes::WriteScenes(canvas, scratch.get())) {
        std::rewind(scratch.get());
        scenes = ReadScenes(scratch.get());
    }
    SelectObject(canvas, old);
    DeleteObject(bitmap);
    DeleteDC(canvas);
    ReleaseDC(0, screen);
    return scenes;
}

struct Tally {
    int identical = 0;
    std::vector<std::string> explained;
    std::vector<std::string> differing;
};

// Wine's fill of some tall, thin ellipses runs along a row out of their box
// (a fault of its polygon fill: Windows draws no pixel of a shape outside
// its box). Such a scene counts as explained when every pixel that differs
// lies on a row where Wine drew outside the box, in the colour that ran out,
// and the platform left it as the canvas was.
constexpr const char* kOutsideTheBox = "Wine's fill runs along a row out of the box, where Windows draws nothing";

bool White(const unsigned char* pixel) { return pixel[0] == 0xFF && pixel[1] == 0xFF && pixel[2] == 0xFF; }

bool OnlyRowsRunningOut(const Drawn& windows, const Drawn& platform, const gdi_scenes::Bounds& box)
{
    constexpr int n = gdi_scenes::kCanvas;
    if (box.left == box.right || box.top == box.bottom)
        return false;
    auto at = [](const Drawn& drawn, int x, int y) { return &drawn.pixels[static_cast<std::size_t>(y * n + x) * 3]; };
    for (int y = 0; y < n; ++y) {
        // The colour that runs out of the box on this row, if any.
        const unsigned char* runningOut = nullptr;
        for (int x = 0; x < n && !runningOut; ++x)
            if (!box.contains(x, y) && !White(at(windows, x, y)))
                runningOut = at(windows, x, y);
        for (int x = 0; x < n; ++x) {
            const unsigned char* drawn = at(windows, x, y);
            if (std::equal(drawn, drawn + 3, at(platform, x, y)))
                continue;
            // Only that colour, where the platform left the canvas white.
            if (!runningOut || !std::equal(drawn, drawn + 3, runningOut) || !White(at(platform, x, y)))
                return false;
        }
    }
    return true;
}

std::string Difference(const Drawn& windows, const Drawn& platform)
{
    int count = 0;
    std::string first;
    for (std::size_t i = 0; i < kPixelBytes; i += 3) {
        if (std::equal(&windows.pixels[i], &windows.pixels[i] + 3, &platform.pixels[i]))
            continue;
        if (count++ == 0) {
            int pixel = static_cast<int>(i / 3);
            char at[96];
            std::snprintf(at, sizeof at, "first at (%d,%d): Windows %02x%02x%02x, the platform %02x%02x%02x",
                          pixel % gdi_scenes::kCanvas, pixel / gdi_scenes::kCanvas, windows.pixels[i],
                          windows.pixels[i + 1], windows.pixels[i + 2], platform.pixels[i], platform.pixels[i + 1],
                          platform.pixels[i + 2]);
            first = at;
        }
    }
    return count == 0 ? std::string() : std::to_string(count) + " pixels, " + first;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pockmark-gdi-compare WINDOWS_PIXELS\n");
        return 2;
    }
    File in(std::fopen(argv[1], "rb"));
    std::vector<Drawn> windows = in ? ReadScenes(in.get()) : std::vector<Drawn>{};
    if (windows.empty()) {
        std::fprintf(stderr, "pockmark-gdi-compare: %s holds no scenes\n", argv[1]);
        return 2;
    }
    static const PLATFORMMODULE module{"GdiScenes", "", "WINDOWS", 0, 0, nullptr, 0, nullptr, 0, 0x030A};
    platform::Options options;
    options.display = "headless:64x64";
    std::string error;
    if (!platform::Start(module, options, error)) {
        std::fprintf(stderr, "pockmark-gdi-compare: %s\n", error.c_str());
        return 2;
    }
    std::vector<Drawn> platform = DrawOnThePlatform();
    platform::Stop();
    if (platform.size() != windows.size()) {
        std::fprintf(stderr, "pockmark-gdi-compare: %zu scenes from Windows, %zu from the platform\n",
                     windows.size(), platform.size());
        return 1;
    }
    const std::vector<gdi_scenes::Scene> scenes = gdi_scenes::AllScenes();
    std::map<std::string, Tally> groups;
    int explained = 0;
    int differing = 0;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        if (windows[i].title != platform[i].title) {
            std::fprintf(stderr, "pockmark-gdi-compare: scene %zu is \"%s\" from Windows, \"%s\" here\n", i,
                         windows[i].title.c_str(), platform[i].title.c_str());
            return 1;
        }
        const std::string& title = windows[i].title;
        Tally& tally = groups[title.substr(0, title.find(':'))];
        std::string difference = Difference(windows[i], platform[i]);
        if (difference.empty()) {
            ++tally.identical;
        } else if (OnlyRowsRunningOut(windows[i], platform[i], scenes[i].bounds)) {
            tally.explained.push_back(title + ": " + difference);
            ++explained;
        } else {
            tally.differing.push_back(title + ": " + difference);
            ++differing;
        }
    }
    for (const auto& [group, tally] : groups) {
        std::printf("%-28s %5d scenes identical, %d explained, %d unexplained\n", group.c_str(), tally.identical,
                    static_cast<int>(tally.explained.size()), static_cast<int>(tally.differing.size()));
        for (const std::string& line : tally.explained)
            std::printf("    explained (%s): %s\n", kOutsideTheBox, line.c_str());
        for (const std::string& line : tally.differing)
            std::printf("    UNEXPLAINED: %s\n", line.c_str());
    }
    std::printf("%zu scenes: %zu identical, %d explained, %d unexplained\n", windows.size(),
                windows.size() - static_cast<std::size_t>(explained + differing), explained, differing);
    return differing == 0 ? 0 : 1;
}
