// Reads the line-end cases (tests/kernel/line_end_cases.h) with Windows' own
// profile reader: each file is written to the folder given, its keys A, B and
// C of section S read back, and every case that reads otherwise than its row
// says is named. Fails when one does.
#include <windows.h>

#include "line_end_cases.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: profile-lines FOLDER\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "\\lines.ini";
    int agree = 0;
    int differ = 0;
    for (const line_end_cases::ReadCase& c : line_end_cases::kReadCases) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(c.file, 1, std::strlen(c.file), file) != std::strlen(c.file)) {
            std::fprintf(stderr, "profile-lines: cannot write %s\n", path.c_str());
            return 2;
        }
        std::fclose(file);
        const char* keys[] = {"A", "B", "C"};
        const char* expected[] = {c.a, c.b, c.c};
        bool same = true;
        for (int i = 0; i < 3; ++i) {
            char value[64];
            GetPrivateProfileStringA("S", keys[i], "(missing)", value, sizeof value, path.c_str());
            const char* wanted = expected[i] ? expected[i] : "(missing)";
            if (std::strcmp(value, wanted) != 0) {
                std::printf("    DIFFERS: %s: %s reads \"%s\", the row says \"%s\"\n", c.label, keys[i], value, wanted);
                same = false;
            }
        }
        ++(same ? agree : differ);
    }
    std::printf("line ends in profile files: %d cases read as Windows reads them, %d differ\n", agree, differ);
    return differ == 0 ? 0 : 1;
}
