// Scenes of the GDI primitives that the saver and the dialogs use, drawn
// through the Windows API alone: Ellipse, Rectangle and Polyline with the
// pens and brushes, PatBlt and BitBlt with their raster operations, over
// boxes of every size from 1 x 1 to 40 x 40, thin, inverted and past the
// canvas's edges. The same file is compiled against the platform's win31.h
// and against the real <windows.h> (include one of them first), so that
// Windows and the platform draw the very same calls and their pixels can be
// compared one for one.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace gdi_scenes {

// Every scene is drawn alone on a white canvas of this size.
constexpr int kCanvas = 48;

struct Bounds {
    int left = 0, top = 0, right = 0, bottom = 0;  // in either order; all 0 for a scene that has none
    bool contains(int x, int y) const
    {
        return x >= std::min(left, right) && x < std::max(left, right) && y >= std::min(top, bottom) &&
               y < std::max(top, bottom);
    }
};

struct Scene {
    std::string group;  // the primitive, as the report counts them
    std::string name;
    std::function<void(HDC)> draw;
    Bounds bounds;  // a shape's box: nothing is drawn outside it
};

enum class Pen { Black, Red, White, None };
enum class Brush { Black, Blue, Gray, None };

// A pen and a brush selected into a DC for one scene, and put back after;
// only those made here are deleted.
class Inks {
public:
    Inks(HDC dc, Pen pen, Brush brush)
        : dc_(dc), pen_(MakePen(pen)), brush_(MakeBrush(brush)), madePen_(pen == Pen::Red),
          madeBrush_(brush == Brush::Blue)
    {
        oldPen_ = SelectObject(dc_, pen_);
        oldBrush_ = SelectObject(dc_, brush_);
    }
    ~Inks()
    {
        SelectObject(dc_, oldPen_);
        SelectObject(dc_, oldBrush_);
        if (madePen_)
            DeleteObject(pen_);
        if (madeBrush_)
            DeleteObject(brush_);
    }
    Inks(const Inks&) = delete;
    Inks& operator=(const Inks&) = delete;

private:
    static HGDIOBJ MakePen(Pen pen)
    {
        switch (pen) {
        case Pen::Black: return GetStockObject(BLACK_PEN);
        case Pen::Red: return CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        case Pen::White: return GetStockObject(WHITE_PEN);
        case Pen::None: return GetStockObject(NULL_PEN);
        }
        return GetStockObject(BLACK_PEN);
    }
    static HGDIOBJ MakeBrush(Brush brush)
    {
        switch (brush) {
        case Brush::Black: return GetStockObject(BLACK_BRUSH);
        case Brush::Blue: return CreateSolidBrush(RGB(0, 0, 255));
        case Brush::Gray: return GetStockObject(GRAY_BRUSH);
        case Brush::None: return GetStockObject(NULL_BRUSH);
        }
        return GetStockObject(BLACK_BRUSH);
    }

    HDC dc_;
    HGDIOBJ pen_;
    HGDIOBJ brush_;
    bool madePen_;
    bool madeBrush_;
    HGDIOBJ oldPen_ = 0;
    HGDIOBJ oldBrush_ = 0;
};

inline const char* PenName(Pen pen)
{
    switch (pen) {
    case Pen::Black: return "black pen";
    case Pen::Red: return "red pen";
    case Pen::White: return "white pen";
    case Pen::None: return "no pen";
    }
    return "";
}

inline const char* BrushName(Brush brush)
{
    switch (brush) {
    case Brush::Black: return "black brush";
    case Brush::Blue: return "blue brush";
    case Brush::Gray: return "gray brush";
    case Brush::None: return "no brush";
    }
    return "";
}

inline std::string Box(int left, int top, int right, int bottom)
{
    return "(" + std::to_string(left) + "," + std::to_string(top) + ")-(" + std::to_string(right) + "," +
           std::to_string(bottom) + ")";
}

// Vertical stripes of six colours, under the raster operations that read
// what they draw on.
inline void Stripes(HDC dc)
{
    for (int i = 0; i < 6; ++i) {
        HBRUSH brush = CreateSolidBrush(RGB(40 * i, 200 - 30 * i, 90 + 25 * i));
        HGDIOBJ old = SelectObject(dc, brush);
        PatBlt(dc, 8 * i, 0, 8, kCanvas, PATCOPY);
        SelectObject(dc, old);
        DeleteObject(brush);
    }
}

// A 16 x 16 source bitmap of sixteen 4 x 4 squares, each its own colour.
class Source {
public:
    explicit Source(HDC dc) : dc_(CreateCompatibleDC(dc)), bitmap_(CreateCompatibleBitmap(dc, 16, 16))
    {
        old_ = SelectObject(dc_, bitmap_);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                HBRUSH brush = CreateSolidBrush(RGB(60 * x + 10, 60 * y + 20, 200 - 15 * (x + y)));
                HGDIOBJ oldBrush = SelectObject(dc_, brush);
                PatBlt(dc_, 4 * x, 4 * y, 4, 4, PATCOPY);
                SelectObject(dc_, oldBrush);
                DeleteObject(brush);
            }
    }
    ~Source()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_ = 0;
};

inline POINT At(int x, int y)
{
    POINT point;
    point.x = x;
    point.y = y;
    return point;
}

inline void AddShapes(std::vector<Scene>& scenes)
{
    using Shape = BOOL(WINAPI*)(HDC, int, int, int, int);
    auto add = [&](const char* group, Shape shape, int l, int t, int r, int b, Pen pen, Brush brush) {
        scenes.push_back(Scene{group, Box(l, t, r, b) + " " + PenName(pen) + ", " + BrushName(brush),
                               [=](HDC dc) {
                                   Inks inks(dc, pen, brush);
                                   shape(dc, l, t, r, b);
                               },
                               Bounds{l, t, r, b}});
    };
    // Every box from 1 x 1 to 40 x 40, given in order and inverted.
    for (int w = 1; w <= 40; ++w)
        for (int h = 1; h <= 40; ++h) {
            add("Ellipse", Ellipse, 4, 4, 4 + w, 4 + h, Pen::Red, Brush::Blue);
            add("Ellipse inverted", Ellipse, 4 + w, 4 + h, 4, 4, Pen::Red, Brush::Blue);
        }
    // The saver's disc, and the pens and brushes, on a range of boxes.
    for (int w : {1, 2, 3, 4, 5, 8, 12, 13, 20, 33})
        for (int h : {1, 2, 3, 5, 8, 12, 17, 40}) {
            add("Ellipse pens and brushes", Ellipse, 4, 4, 4 + w, 4 + h, Pen::Black, Brush::Black);
            add("Ellipse pens and brushes", Ellipse, 4, 4, 4 + w, 4 + h, Pen::None, Brush::Blue);
            add("Ellipse pens and brushes", Ellipse, 4, 4, 4 + w, 4 + h, Pen::Red, Brush::None);
            add("Ellipse pens and brushes", Ellipse, 4, 4, 4 + w, 4 + h, Pen::White, Brush::Gray);
        }
    const int pastEdges[][4] = {{-6, -5, 6, 7}, {40, 38, 55, 52}, {-10, 20, 60, 30}, {20, -10, 30, 60}, {0, 0, 0, 0}};
    for (const auto& b : pastEdges) {
        add("Ellipse past the edges", Ellipse, b[0], b[1], b[2], b[3], Pen::Red, Brush::Blue);
        add("Rectangle past the edges", Rectangle, b[0], b[1], b[2], b[3], Pen::Red, Brush::Blue);
    }
    for (int w : {0, 1, 2, 3, 4, 5, 7, 12, 20, 40})
        for (int h : {0, 1, 2, 3, 4, 6, 11, 40}) {
            add("Rectangle", Rectangle, 4, 4, 4 + w, 4 + h, Pen::Red, Brush::Blue);
            add("Rectangle inverted", Rectangle, 4 + w, 4 + h, 4, 4, Pen::Red, Brush::Blue);
            add("Rectangle pens and brushes", Rectangle, 4, 4, 4 + w, 4 + h, Pen::None, Brush::Gray);
            add("Rectangle pens and brushes", Rectangle, 4, 4, 4 + w, 4 + h, Pen::Black, Brush::None);
        }
}

inline void AddLines(std::vector<Scene>& scenes)
{
    auto add = [&](const std::string& name, std::vector<POINT> points, Pen pen) {
        scenes.push_back(Scene{"Polyline", name + " " + PenName(pen), [=](HDC dc) {
                                   Inks inks(dc, pen, Brush::None);
                                   Polyline(dc, points.data(), static_cast<int>(points.size()));
                               }});
    };
    // From the centre to every point of a ring 20 pixels out, both ways.
    for (int i = -20; i <= 20; ++i)
        for (POINT end : {At(24 + i, 4), At(24 + i, 44), At(4, 24 + i), At(44, 24 + i)}) {
            add("out to (" + std::to_string(end.x) + "," + std::to_string(end.y) + ")", {At(24, 24), end}, Pen::Black);
            add("in from (" + std::to_string(end.x) + "," + std::to_string(end.y) + ")", {end, At(23, 25)}, Pen::Red);
        }
    add("zigzag", {At(3, 3), At(20, 9), At(11, 30), At(40, 44), At(44, 2), At(30, 25)}, Pen::Black);
    add("crack", {At(24, 24), At(27, 26), At(29, 31), At(34, 33), At(36, 39), At(41, 42), At(45, 47)}, Pen::Black);
    add("no length", {At(10, 10), At(10, 10)}, Pen::Black);
    add("one point", {At(10, 10)}, Pen::Black);
    add("past the edges", {At(-30, -7), At(70, 20), At(10, 90), At(-5, 47)}, Pen::Red);
    add("no pen", {At(3, 3), At(40, 30)}, Pen::None);
    add("white", {At(3, 3), At(40, 30)}, Pen::White);
}

inline void AddBlits(std::vector<Scene>& scenes)
{
    struct Rop {
        const char* name;
        DWORD code;
    };
    const Rop patterns[] = {{"BLACKNESS", BLACKNESS}, {"WHITENESS", WHITENESS}, {"PATCOPY", PATCOPY},
                            {"DSTINVERT", DSTINVERT}};
    const int areas[][4] = {{5, 5, 10, 3},   {15, 8, -10, -3}, {-3, -2, 6, 5},  {40, 44, 20, 20},
                            {5, 5, 0, 3},    {7, 47, 64, 1},   {0, 0, 48, 48},  {30, 10, 1, 1},
                            {12, 30, -1, 9}, {-20, 5, 100, 2}, {47, 0, 1, 48}};
    auto area = [](const int* a) {
        return "(" + std::to_string(a[0]) + "," + std::to_string(a[1]) + ") " + std::to_string(a[2]) + "x" +
               std::to_string(a[3]);
    };
    for (const Rop& rop : patterns)
        for (const auto& a : areas) {
            scenes.push_back(Scene{"PatBlt", std::string(rop.name) + " " + area(a), [=](HDC dc) {
                                       Stripes(dc);
                                       Inks inks(dc, Pen::Black, Brush::Blue);
                                       PatBlt(dc, a[0], a[1], a[2], a[3], rop.code);
                                   }});
        }
    const Rop copies[] = {{"SRCCOPY", SRCCOPY}, {"BLACKNESS", BLACKNESS}, {"WHITENESS", WHITENESS},
                          {"DSTINVERT", DSTINVERT}};
    // x, y, width, height, source x, source y
    const int moves[][6] = {{10, 10, 16, 16, 0, 0},   {10, 10, 16, 16, -3, -2}, {0, 0, 16, 16, 4, 5},
                            {20, 20, 30, 30, -1, -1}, {40, 40, 16, 16, 0, 0},   {-5, -6, 16, 16, 0, 0},
                            {26, 26, -16, -16, 16, 16}, {10, 10, 0, 8, 0, 0},   {10, 10, 8, 8, 17, 0},
                            {3, 30, 5, 2, 7, 9}};
    for (const Rop& rop : copies)
        for (const auto& m : moves) {
            std::string name = std::string(rop.name) + " (" + std::to_string(m[0]) + "," + std::to_string(m[1]) + ") " +
                               std::to_string(m[2]) + "x" + std::to_string(m[3]) + " from (" + std::to_string(m[4]) +
                               "," + std::to_string(m[5]) + ")";
            scenes.push_back(Scene{"BitBlt", name, [=](HDC dc) {
                                       Stripes(dc);
                                       Source source(dc);
                                       BitBlt(dc, m[0], m[1], m[2], m[3], source.dc(), m[4], m[5], rop.code);
                                   }});
        }
}

inline std::vector<Scene> AllScenes()
{
    std::vector<Scene> scenes;
    AddShapes(scenes);
    AddLines(scenes);
    AddBlits(scenes);
    return scenes;
}

// Draws every scene on the canvas, which must be kCanvas square, and writes
// for each its name on a line and then its pixels, row by row, three bytes
// (red, green, blue) a pixel.
inline bool WriteScenes(HDC canvas, std::FILE* out)
{
    for (const Scene& scene : AllScenes()) {
        PatBlt(canvas, 0, 0, kCanvas, kCanvas, WHITENESS);
        scene.draw(canvas);
        std::fprintf(out, "%s: %s\n", scene.group.c_str(), scene.name.c_str());
        std::vector<unsigned char> pixels;
        pixels.reserve(kCanvas * kCanvas * 3);
        for (int y = 0; y < kCanvas; ++y)
            for (int x = 0; x < kCanvas; ++x) {
                COLORREF colour = GetPixel(canvas, x, y);
                // A COLORREF is 0x00BBGGRR.
                pixels.push_back(static_cast<unsigned char>(colour & 0xFF));
                pixels.push_back(static_cast<unsigned char>((colour >> 8) & 0xFF));
                pixels.push_back(static_cast<unsigned char>((colour >> 16) & 0xFF));
            }
        if (std::fwrite(pixels.data(), 1, pixels.size(), out) != pixels.size())
            return false;
    }
    return std::fflush(out) == 0;
}

}  // namespace gdi_scenes
