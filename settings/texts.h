// The texts of the module's string table, in fixed buffers that live for the
// whole run. Each size counts the terminating zero.
#pragma once

#include "win31.h"

extern char ProtectedKey[22];           // 1000: key of password protection
extern char SettingsFile[13];           // 1001: "control.ini"
extern char SharedSection[22];          // 1002: section of the shared password
extern char PasswordKey[16];            // 1003: key of the password
extern char MismatchText[255];          // 1004: new password and its retyping differ
extern char ChangePasswordCaption[30];  // 1005: caption of the change-password messages
extern char WrongOldPasswordText[255];  // 1006: old password not correct
extern char HelpFailText[255];          // 1008: help cannot be started
extern char HelpFile[13];               // 1009: "control.hlp"

// Loads the nine texts above from the module the entry keeps (SaverInstance).
void LoadSaverTexts();
