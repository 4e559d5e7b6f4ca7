// Draws the GDI scenes (tests/conformance/gdi_scenes.h) with Windows' own GDI
// into a 32-bit DIB section and writes their pixels to the file given, for
// the platform's drawing of the very same calls to be compared with.
#include <windows.h>

#include "gdi_scenes.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gdi-scenes OUTPUT\n");
        return 2;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = gdi_scenes::kCanvas;
    info.bmiHeader.biHeight = -gdi_scenes::kCanvas;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc || !canvas) {
        std::fprintf(stderr, "gdi-scenes: no canvas\n");
        return 1;
    }
    HGDIOBJ old = SelectObject(dc, canvas);
    std::FILE* out = std::fopen(argv[1], "wb");
    bool written = out && gdi_scenes::WriteScenes(dc, out);
    if (out)
        std::fclose(out);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    if (!written) {
        std::fprintf(stderr, "gdi-scenes: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
