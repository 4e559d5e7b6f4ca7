// The texts of the module's string table, in fixed buffers that live for the
// whole run. Each size counts the terminating zero.
#pragma once

#include "win31.h"

// The running module's instance, set by the entry before anything else: the
// texts are loaded from it.
extern HINSTANCE SaverInstance;

// String 1007, "ScreenSaver.Pockmark": the saver's own section, and the name
// of the help message. The entry loads it before either mode runs.
constexpr UINT SaverSectionId = 1007;
constexpr int SaverSectionSize = 40;
extern char SaverSection[SaverSectionSize];

extern char ProtectedKey[22];           // 1000: key of password protection
extern char SettingsFile[13];           // 1001: "control.ini"
extern char SharedSection[22];          // 1002: section of the shared password
extern char PasswordKey[16];            // 1003: key of the password
extern char MismatchText[255];          // 1004: new password and its retyping differ
extern char ChangePasswordCaption[30];  // 1005: caption of the change-password messages
extern char WrongOldPasswordText[255];  // 1006: old password not correct
extern char HelpFailText[255];          // 1008: help cannot be started
extern char HelpFile[13];               // 1009: "control.hlp"

// Loads the nine texts above (all but the section) from SaverInstance.
void LoadSaverTexts();
