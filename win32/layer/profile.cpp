// The private-profile calls. "control.ini" is the user's own file in
// %APPDATA%\Pockmark, where a user may write on Win32; any other file is
// left to Windows. GetPrivateProfileInt answers 16 bits, as on Windows 3.1.
#define POCKMARK_WIN16_LAYER
#include "layer/layer.h"

#include <shlobj.h>

#include <string>

namespace win16 {

namespace {

constexpr char SettingsFileName[] = "control.ini";
constexpr char SettingsFolder[] = "Pockmark";

// The folder of the user's control.ini; empty when Windows names no
// application-data folder.
std::string SettingsDirectory()
{
    char appData[MAX_PATH];
    if (::SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData) != S_OK)
        return {};
    return std::string(appData) + "\\" + SettingsFolder;
}

// Where a profile file named by the saver is kept.
std::string ProfilePath(LPCSTR fileName)
{
    if (::lstrcmpiA(fileName, SettingsFileName) != 0)
        return fileName;
    std::string directory = SettingsDirectory();
    if (directory.empty())
        return fileName;
    return directory + "\\" + SettingsFileName;
}

}  // namespace

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName)
{
    return static_cast<WORD>(::GetPrivateProfileIntA(section, key, defaultValue, ProfilePath(fileName).c_str()));
}

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName)
{
    return static_cast<int>(::GetPrivateProfileStringA(section, key, defaultValue, buffer, size,
                                                       ProfilePath(fileName).c_str()));
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    // The user's folder is made on the first write.
    if (::lstrcmpiA(fileName, SettingsFileName) == 0) {
        std::string directory = SettingsDirectory();
        if (!directory.empty())
            ::CreateDirectoryA(directory.c_str(), nullptr);
    }
    return ::WritePrivateProfileStringA(section, key, value, ProfilePath(fileName).c_str());
}

}  // namespace win16
