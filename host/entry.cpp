#include "host/entry.h"

#include "host/saver_window.h"
#include "resources/resource_ids.h"
#include "settings/configure_dialog.h"
#include "settings/texts.h"

HINSTANCE SaverInstance = 0;
char SaverSection[SaverSectionSize] = "";
UINT HelpMessage = 0;
HOOKPROC HelpKeyFilterInstance = nullptr;
HOOKPROC NextFilter = nullptr;

namespace {

struct Switch {
    LPCSTR text;
    SaverMode mode;
};

// Compared in this order with the whole command line, case ignored.
constexpr Switch Switches[] = {
    {"/s", SaverMode::RunSaver},           {"-s", SaverMode::RunSaver},           {"s", SaverMode::RunSaver},
    {"/c", SaverMode::ConfigureWithOwner}, {"-c", SaverMode::ConfigureWithOwner}, {"c", SaverMode::ConfigureWithOwner},
};

// The full-screen saver and its message loop; the quit message's wParam is the exit code.
std::int16_t RunSaver(HINSTANCE instance, HINSTANCE previousInstance)
{
    if (!CreateSaverWindow(instance, previousInstance))
        return 0;
    MSG message;
    while (GetMessage(&message, 0, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    return static_cast<std::int16_t>(message.wParam);
}

}  // namespace

SaverMode ChooseMode(LPCSTR commandLine)
{
    for (const Switch& candidate : Switches)
        if (lstrcmpi(commandLine, candidate.text) == 0)
            return candidate.mode;
    return SaverMode::ConfigureWithoutOwner;
}

std::int16_t SaverEntry(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showState)
{
    SaverInstance = instance;

    // Pen Windows, when it is installed, counts the program as pen-aware while it runs.
    REGISTERPENAPP registerPenApp =
        (REGISTERPENAPP)GetProcAddress(static_cast<HMODULE>(GetSystemMetrics(SM_PENWINDOWS)), "RegisterPenApp");
    if (registerPenApp)
        registerPenApp(RPA_DEFAULT, TRUE);

    LoadString(SaverInstance, IDS_SAVERSECTION, SaverSection, SaverSectionSize);
    HelpMessage = RegisterWindowMessage(SaverSection);
    if (HelpMessage) {
        HelpKeyFilterInstance = (HOOKPROC)MakeProcInstance((FARPROC)HelpKeyFilter, SaverInstance);
        NextFilter = SetWindowsHook(WH_MSGFILTER, HelpKeyFilterInstance);
    }

    std::int16_t exitCode = 0;
    switch (ChooseMode(commandLine)) {
    case SaverMode::RunSaver:
        exitCode = RunSaver(instance, previousInstance);
        break;
    case SaverMode::ConfigureWithOwner:
        exitCode = static_cast<std::int16_t>(RunConfigureDialog(instance, 1));
        break;
    case SaverMode::ConfigureWithoutOwner:
        exitCode = static_cast<std::int16_t>(RunConfigureDialog(instance, 0));
        break;
    }

    if (registerPenApp)
        registerPenApp(RPA_DEFAULT, FALSE);
    if (HelpMessage) {
        UnhookWindowsHook(WH_MSGFILTER, HelpKeyFilterInstance);
        FreeProcInstance((FARPROC)HelpKeyFilterInstance);
    }
    return exitCode;
}

LRESULT HelpKeyFilter(int code, WPARAM wParam, LPMSG message)
{
    // Negative codes go on down the chain; messages of menus, message boxes and
    // the like stop here.
    if (code < 0)
        return DefHookProc(code, wParam, message, &NextFilter);
    if (code > 0)
        return 0;
    if (message->message != WM_KEYDOWN || message->wParam != VK_F1)
        return DefHookProc(code, wParam, message, &NextFilter);

    // F1 in a dialog box: the help request goes to the dialog itself, the first
    // window up from the control that is not a child.
    HWND target = message->hwnd;
    while (GetWindowLong(target, GWL_STYLE) & WS_CHILD) {
        HWND parent = GetWindowWord(target, GWW_HWNDPARENT);
        if (!parent)
            break;
        target = parent;
    }
    PostMessage(target, HelpMessage, 0, 0);
    return 1;
}
