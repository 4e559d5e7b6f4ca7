// The task's start-up on Win32: the command line as Windows gives it to a
// screen saver. The saver's own switches go to its entry unchanged; the
// preview, the owned configuration and the password change are started here.
#include "command_line.h"
#include "host/entry.h"
#include "host/exports.h"
#include "layer/layer.h"
#include "resources/resource_ids.h"
#include "settings/texts.h"

#include <cstdio>

namespace {

HWND WindowNamed(std::uintptr_t value)
{
    HWND window = reinterpret_cast<HWND>(value);
    return value && IsWindow(window) ? window : nullptr;
}

// The change-password dialog on its own, with the texts it reads.
int ChangePassword(HINSTANCE instance, HWND owner)
{
    SaverInstance = instance;
    LoadString(SaverInstance, IDS_SAVERSECTION, SaverSection, SaverSectionSize);
    LoadSaverTexts();
    FARPROC procedure = MakeProcInstance((FARPROC)DLGCHANGEPASSWORD, SaverInstance);
    DialogBox(SaverInstance, MAKEINTRESOURCE(IDD_CHANGEPASSWORD), owner, (DLGPROC)procedure);
    FreeProcInstance(procedure);
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showState)
{
    char saverSwitch[] = "/s";
    char configureSwitch[] = "/c";
    const ParsedCommandLine parsed = ParseCommandLine(commandLine);
    switch (parsed.command) {
    case SaverCommand::Preview: {
        HWND host = WindowNamed(parsed.window);
        if (!host) {
            std::fprintf(stderr, "pockmark: /p needs the window to show the preview in, as /p HWND\n");
            return 2;
        }
        win16::StartPreview(host);
        return SaverEntry(instance, previousInstance, saverSwitch, showState);
    }
    case SaverCommand::ConfigureOwned:
        win16::SetConfigureOwner(WindowNamed(parsed.window));
        return SaverEntry(instance, previousInstance, configureSwitch, showState);
    case SaverCommand::ChangePassword:
        return ChangePassword(instance, WindowNamed(parsed.window));
    case SaverCommand::Saver:
        // Win32 tells no program of a copy before it: the layer does.
        return SaverEntry(instance, win16::PreviousSaverInstance(instance), commandLine, showState);
    case SaverCommand::Entry:
        break;
    }
    return SaverEntry(instance, previousInstance, commandLine, showState);
}
