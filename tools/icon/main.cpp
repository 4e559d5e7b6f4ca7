// pockmark-icon: draws Pockmark's icon and writes it as an .ico file, or as a
// PNG for the desktop's icon theme.
//
//   pockmark-icon OUT.ico
//   pockmark-icon --png OUT.png
#include "ico_file.h"
#include "picture.h"
#include "png_file.h"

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && argv[1][0] != '-')
        return WriteIco(argv[1]);
    if (argc == 3 && std::string(argv[1]) == "--png") {
        std::string error;
        if (icon::WritePngFile(icon::DrawPicture(), argv[2], error))
            return 0;
        std::cerr << "pockmark-icon: cannot write " << argv[2] << ": " << error << "\n";
        return 1;
    }
    std::cerr << "usage: pockmark-icon OUT.ico | pockmark-icon --png OUT.png\n";
    return 2;
}
