/*
 * Copies strings of the module's string table into global buffers by walking one table of string
 * numbers, buffers and sizes. It needs SaverInstance to be set, and has to run before the buffers
 * are used as keys, file names or messages.
 */
#include "settings/texts.h"

#include "host/entry.h"
#include "resources/resource_ids.h"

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
    // The size in bytes, terminator included; LoadString cuts a longer string to fit it.
    int size;
};

// In the order they are loaded.
const TextLoad TextLoads[] = {
    {IDS_PROTECTEDKEY, ProtectedKey, sizeof ProtectedKey},
    {IDS_SETTINGSFILE, SettingsFile, sizeof SettingsFile},
    {IDS_SHAREDSECTION, SharedSection, sizeof SharedSection},
    {IDS_PASSWORDKEY, PasswordKey, sizeof PasswordKey},
    {IDS_MISMATCH, MismatchText, sizeof MismatchText},
    {IDS_CHANGEPASSWORDCAPTION, ChangePasswordCaption, sizeof ChangePasswordCaption},
    {IDS_WRONGOLDPASSWORD, WrongOldPasswordText, sizeof WrongOldPasswordText},
    {IDS_HELPFILE, HelpFile, sizeof HelpFile},
    {IDS_HELPFAIL, HelpFailText, sizeof HelpFailText},
};

}  // namespace

void LoadSaverTexts()
{
    for (const TextLoad& text : TextLoads)
        LoadString(SaverInstance, text.id, text.buffer, text.size);
}
