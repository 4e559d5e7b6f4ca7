// pockmark-icon: draws Pockmark's icon and writes it as an .ico file, or as a
// PNG of one of the icon theme's sizes for the desktop.
//
//   pockmark-icon OUT.ico
//   pockmark-icon --png SIZE OUT.png
#include "ico_file.h"
#include "picture.h"
#include "png_file.h"
#include "theme_sizes.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

int WriteIco(const char* path)
{
    std::vector<std::uint8_t> file = icon::EncodeIcoFile(icon::DrawPicture());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        std::cerr << "pockmark-icon: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}

// The theme's size that the text names, or 0.
int ThemeSize(const std::string& text)
{
    for (int size : icon::kThemeSizes)
        if (text == std::to_string(size))
            return size;
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && argv[1][0] != '-')
        return WriteIco(argv[1]);
    if (argc == 4 && std::string(argv[1]) == "--png") {
        int size = ThemeSize(argv[2]);
        if (size == 0) {
            std::cerr << "pockmark-icon: " << argv[2] << " is none of the icon theme's sizes\n";
            return 2;
        }
        std::string error;
        if (icon::WritePngFile(icon::DrawPicture(), size, argv[3], error))
            return 0;
        std::cerr << "pockmark-icon: cannot write " << argv[3] << ": " << error << "\n";
        return 1;
    }
    std::cerr << "usage: pockmark-icon OUT.ico | pockmark-icon --png SIZE OUT.png\n";
    return 2;
}
