// saver-host: starts pockmark.scr as Windows does, from a window of its own,
// and checks what the saver does with that window:
//
//   saver-host preview SCR [colon] SECONDS   /p HWND (or /p:HWND): prints the
//       host's client area as "host X Y W H", keeps the window SECONDS, expects
//       the saver's window inside it and no configuration dialog, closes the
//       host and expects the saver to end by itself;
//   saver-host configure SCR                 /c:HWND: the configuration
//       dialog must be owned by the host; ticks "Enable Sound" and presses OK;
//   saver-host password SCR NEW              /a HWND: the change-password
//       dialog must be owned by the host; types NEW as the new password, twice,
//       and presses OK;
//   saver-host unlock PASSWORD               waits for the password prompt of
//       a running saver (/s), types PASSWORD into it and presses OK.
//
// Exit code 0 when all went as expected; otherwise a line on standard error says
// what did not.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr DWORD SaverEndTimeoutMs = 15000;
constexpr DWORD DialogTimeoutMs = 30000;
constexpr int HostX = 200;
constexpr int HostY = 120;
constexpr int HostWidth = 240;
constexpr int HostHeight = 180;

int Fail(const char* what)
{
    std::fprintf(stderr, "saver-host: %s\n", what);
    return 1;
}

// Handles the host's messages for a while.
void Pump(DWORD milliseconds)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

HWND CreateHost()
{
    WNDCLASSA hostClass{};
    hostClass.lpfnWndProc = DefWindowProcA;
    hostClass.hInstance = GetModuleHandleA(nullptr);
    // A colour no hole has, so that every change inside is the saver's.
    hostClass.hbrBackground = CreateSolidBrush(RGB(0, 128, 128));
    hostClass.lpszClassName = "PockmarkSaverHost";
    RegisterClassA(&hostClass);
    HWND host = CreateWindowExA(0, "PockmarkSaverHost", "Saver host", WS_POPUP | WS_VISIBLE, HostX, HostY,
                                HostWidth, HostHeight, nullptr, nullptr, hostClass.hInstance, nullptr);
    UpdateWindow(host);
    return host;
}

bool StartSaver(const std::string& scr, const std::string& arguments, PROCESS_INFORMATION& process)
{
    std::string commandLine = "\"" + scr + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    return CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &process) != 0;
}

// Waits for the saver to end while the host keeps handling its messages.
bool WaitForSaver(PROCESS_INFORMATION& process, DWORD& exitCode)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < SaverEndTimeoutMs) {
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
            GetExitCodeProcess(process.hProcess, &exitCode);
            return true;
        }
        Pump(50);
    }
    TerminateProcess(process.hProcess, 99);
    return false;
}

HWND WaitForDialog(const char* caption)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < DialogTimeoutMs) {
        HWND dialog = FindWindowA(nullptr, caption);
        if (dialog && IsWindowVisible(dialog))
            return dialog;
        Pump(100);
    }
    return nullptr;
}

int Preview(const std::string& scr, bool colon, DWORD seconds)
{
    HWND host = CreateHost();
    POINT origin{0, 0};
    ClientToScreen(host, &origin);
    RECT client;
    GetClientRect(host, &client);
    std::printf("host %ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
    std::fflush(stdout);
    Pump(500);
    const std::string window = std::to_string(reinterpret_cast<std::uintptr_t>(host));
    PROCESS_INFORMATION process{};
    if (!StartSaver(scr, (colon ? "/p:" : "/p ") + window, process))
        return Fail("the saver could not be started");
    std::printf("started\n");
    std::fflush(stdout);
    Pump(seconds * 1000);
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
        return Fail("the preview ended before its window went away");
    if (FindWindowA(nullptr, "Configure Pockmarks"))
        return Fail("the preview opened the configuration dialog");
    // The saver's window: a child of the host, of the saver's process, covering the host's client area.
    HWND saver = FindWindowExA(host, nullptr, "WindowsScreenSaverClass", nullptr);
    DWORD owner = 0;
    GetWindowThreadProcessId(saver, &owner);
    if (!saver || owner != process.dwProcessId)
        return Fail("the preview made no window inside the host");
    RECT inside;
    GetWindowRect(saver, &inside);
    POINT corner{inside.left, inside.top};
    ScreenToClient(host, &corner);
    if (corner.x != 0 || corner.y != 0 || inside.right - inside.left != client.right ||
        inside.bottom - inside.top != client.bottom)
        return Fail("the preview's window does not cover the host's client area");
    std::printf("preview window %ld x %ld inside the host\n", inside.right - inside.left, inside.bottom - inside.top);
    std::fflush(stdout);
    DestroyWindow(host);
    DWORD exitCode = 0;
    if (!WaitForSaver(process, exitCode))
        return Fail("the preview kept running after its window went away");
    std::printf("preview ended with %lu\n", exitCode);
    return 0;
}

int Configure(const std::string& scr)
{
    HWND host = CreateHost();
    const std::string window = std::to_string(reinterpret_cast<std::uintptr_t>(host));
    PROCESS_INFORMATION process{};
    if (!StartSaver(scr, "/c:" + window, process))
        return Fail("the saver could not be started");
    HWND dialog = WaitForDialog("Configure Pockmarks");
    if (!dialog)
        return Fail("no configuration dialog came up");
    if (GetWindow(dialog, GW_OWNER) != host)
        return Fail("the configuration dialog is not owned by the window given with /c:");
    std::printf("configuration dialog owned by the host\n");
    SendMessageA(GetDlgItem(dialog, 102), BM_CLICK, 0, 0);
    SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    DWORD exitCode = 0;
    if (!WaitForSaver(process, exitCode))
        return Fail("the configuration did not end after OK");
    std::printf("configuration ended with %lu\n", exitCode);
    return exitCode == 1 ? 0 : Fail("the configuration did not end with 1");
}

int Password(const std::string& scr, const std::string& newPassword)
{
    HWND host = CreateHost();
    const std::string window = std::to_string(reinterpret_cast<std::uintptr_t>(host));
    PROCESS_INFORMATION process{};
    if (!StartSaver(scr, "/a " + window, process))
        return Fail("the saver could not be started");
    HWND dialog = WaitForDialog("Change Password");
    if (!dialog)
        return Fail("no change-password dialog came up");
    if (GetWindow(dialog, GW_OWNER) != host)
        return Fail("the change-password dialog is not owned by the window given with /a");
    std::printf("change-password dialog owned by the host\n");
    SetDlgItemTextA(dialog, 105, newPassword.c_str());
    SetDlgItemTextA(dialog, 106, newPassword.c_str());
    SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    DWORD exitCode = 0;
    if (!WaitForSaver(process, exitCode))
        return Fail("the change-password dialog did not end after OK");
    std::printf("password change ended with %lu\n", exitCode);
    return 0;
}

int Unlock(const std::string& password)
{
    HWND prompt = WaitForDialog("Pockmarks");
    if (!prompt)
        return Fail("no password prompt came up");
    std::printf("the password prompt is up\n");
    SetDlgItemTextA(prompt, 107, password.c_str());
    SendMessageA(GetDlgItem(prompt, IDOK), BM_CLICK, 0, 0);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "preview" && (argc == 4 || argc == 5)) {
        bool colon = argc == 5 && std::string(argv[3]) == "colon";
        return Preview(argv[2], colon, static_cast<DWORD>(std::atoi(argv[argc - 1])));
    }
    if (mode == "configure" && argc == 3)
        return Configure(argv[2]);
    if (mode == "password" && argc == 4)
        return Password(argv[2], argv[3]);
    if (mode == "unlock" && argc == 3)
        return Unlock(argv[2]);
    std::fprintf(stderr,
                 "usage: saver-host preview SCR [colon] SECONDS | configure SCR | password SCR NEW | unlock PASSWORD\n");
    return 2;
}
