// The task's start-up: the arguments become the Windows command line, the
// platform opens the display that the environment names, and the entry runs.
#include "host/entry.h"
#include "resources/pockmark_module.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char* argv[])
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    // xscreensaver's window takes the saver alone: a configuration dialog there
    // could not be answered, and would be the user's own settings. Its hack,
    // pockmark-hack, runs the saver with the settings made in xscreensaver.
    if (const char* window = std::getenv("XSCREENSAVER_WINDOW");
        window && *window && ChooseMode(commandLine.data()) != SaverMode::RunSaver) {
        std::fprintf(stderr, "pockmark: in a screen saver's window only pockmark-hack runs, not pockmark \"%s\"\n",
                     commandLine.c_str());
        return 1;
    }
    PLATFORMSTART start{};
    // Only the running saver takes the screen; its configuration is an ordinary window.
    start.wholeScreen = ChooseMode(commandLine.data()) == SaverMode::RunSaver;
    if (!StartPlatform(&PockmarkModule, &start))
        return start.exitCode;
    std::int16_t exitCode = SaverEntry(start.hInstance, start.hPrevInstance, commandLine.data(), start.nCmdShow);
    return StopPlatform(exitCode);
}
