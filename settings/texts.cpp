#include "settings/texts.h"

#include "host/entry.h"

char ProtectedKey[22] = "";
char SettingsFile[13] = "";
char SharedSection[22] = "";
char PasswordKey[16] = "";
char MismatchText[255] = "";
char ChangePasswordCaption[30] = "";
char WrongOldPasswordText[255] = "";
char HelpFailText[255] = "";
char HelpFile[13] = "";

namespace {

struct TextLoad {
    UINT id;
    LPSTR buffer;
    int size;
};

// In the order they are loaded.
const TextLoad TextLoads[] = {
    {1000, ProtectedKey, sizeof ProtectedKey},
    {1001, SettingsFile, sizeof SettingsFile},
    {1002, SharedSection, sizeof SharedSection},
    {1003, PasswordKey, sizeof PasswordKey},
    {1004, MismatchText, sizeof MismatchText},
    {1005, ChangePasswordCaption, sizeof ChangePasswordCaption},
    {1006, WrongOldPasswordText, sizeof WrongOldPasswordText},
    {1009, HelpFile, sizeof HelpFile},
    {1008, HelpFailText, sizeof HelpFailText},
};

}  // namespace

void LoadSaverTexts()
{
    for (const TextLoad& text : TextLoads)
        LoadString(SaverInstance, text.id, text.buffer, text.size);
}
