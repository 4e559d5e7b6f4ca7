// pockmark-shoot: draws the holes that a given seed gives onto a desktop
// picture and writes the result as a PNG, to look at holes without running the
// saver.
//
//     pockmark-shoot [--seed N] [--holes K] [--size WxH] [--desktop in.png] out.png
#include "display/png.h"
#include "effect/effect.h"
#include "effect/random.h"
#include "resources/pockmark_module.h"
#include "settings/settings.h"
#include "startup.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Leaves the window unerased, so that the desktop picture stays as the ground the holes are drawn
// on; all other messages get the default handling.
LRESULT ScreenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return message == WM_ERASEBKGND ? 0 : DefWindowProc(window, message, wParam, lParam);
}

constexpr const char* kUsage =
    "usage: pockmark-shoot [--seed N] [--holes K] [--size WxH] [--desktop in.png] out.png\n"
    "  draws the holes of seed N (default 1), K of them (default 1), on a WxH screen (default 640x480)\n"
    "  showing the default desktop or the PNG in.png, and writes it to out.png\n";

// Exit status 2 marks a bad command line; main returns 1 when starting or writing fails.
int Usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char* argv[])
{
    unsigned long seed = 1;
    long holes = 1;
    int width = 640;
    int height = 480;
    std::string desktop;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Each option takes its value by advancing i. An option that lacks its value, or a size
        // that does not scan as two numbers, matches no later branch because of its leading '-',
        // and ends in Usage. So does a second output name.
        if (arg == "--seed" && hasValue)
            seed = std::strtoul(argv[++i], nullptr, 10);
        else if (arg == "--holes" && hasValue)
            holes = std::strtol(argv[++i], nullptr, 10);
        else if (arg == "--size" && hasValue && std::sscanf(argv[++i], "%dx%d", &width, &height) == 2)
            continue;
        else if (arg == "--desktop" && hasValue)
            desktop = argv[++i];
        else if (!arg.empty() && arg[0] != '-' && out.empty())
            out = arg;
        else
            return Usage();
    }
    // Zero holes is accepted. The upper limit of 16384 keeps both sizes within the 16-bit screen
    // variables set below.
    if (out.empty() || holes < 0 || holes > 1000 || width < 1 || height < 1 || width > 16384 || height > 16384)
        return Usage();

    platform::Options options;
    options.display = "headless:" + std::to_string(width) + "x" + std::to_string(height);
    options.desktopPath = desktop;
    std::string error;
    if (!platform::Start(PockmarkModule, options, error)) {
        std::fprintf(stderr, "pockmark-shoot: %s\n", error.c_str());
        return 1;
    }
    WNDCLASS screenClass{};
    screenClass.lpfnWndProc = ScreenProc;
    screenClass.lpszClassName = "PockmarkShoot";
    RegisterClass(&screenClass);
    HWND window = CreateWindowEx(WS_EX_TOPMOST, "PockmarkShoot", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, 0, 0,
                                 0, nullptr);
    ScreenWidth = static_cast<std::int16_t>(width);
    ScreenHeight = static_cast<std::int16_t>(height);
    SaverSettings.sound = 0;
    // The cast keeps the low 16 bits, so seed 65537 draws the same as seed 1. Seeding once, ahead
    // of the loop, lets the holes continue one random sequence instead of restarting it for each.
    effect::srand(static_cast<WORD>(seed));
    for (long i = 0; i < holes; ++i)
        DrawHole(window);
    // The surface is written while the window and the platform still exist. The result is kept
    // rather than acted on here, so that both are shut down before a failure is reported.
    bool written = display::WritePng(out, platform::Backend().surface(), error);
    DestroyWindow(window);
    platform::Stop();
    if (!written) {
        std::fprintf(stderr, "pockmark-shoot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
