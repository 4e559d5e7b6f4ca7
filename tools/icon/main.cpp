// pockmark-icon: draws Pockmark's icon and writes it as an .ico file.
//
//   pockmark-icon OUT.ico
#include "ico_file.h"
#include "picture.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: pockmark-icon OUT.ico\n";
        return 2;
    }
    std::vector<std::uint8_t> file = icon::EncodeIcoFile(icon::DrawPicture());
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        std::cerr << "pockmark-icon: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
