// The task's start-up: the arguments become the Windows command line, the
// platform opens the display that the environment names, and the entry runs.
#include "host/entry.h"
#include "resources/pockmark_module.h"

#include <string>

int main(int argc, char* argv[])
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    PLATFORMSTART start;
    if (!StartPlatform(&PockmarkModule, &start))
        return start.exitCode;
    std::int16_t exitCode = SaverEntry(start.hInstance, start.hPrevInstance, commandLine.data(), start.nCmdShow);
    return StopPlatform(exitCode);
}
