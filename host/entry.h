// The program's entry: what every mode shares, the choice of mode from the
// command line, and the F1 filter of the program's dialog boxes.
#pragma once

#include "win31.h"

#include <cstdint>

// The running module's instance, kept by the entry before anything else:
// texts, dialogs and procedure instances come from it.
extern HINSTANCE SaverInstance;

// String 1007, "ScreenSaver.Pockmark": the saver's own section, and the name
// of the help message. The entry loads it before either mode runs.
constexpr int SaverSectionSize = 40;
extern char SaverSection[SaverSectionSize];

enum class SaverMode { RunSaver, ConfigureWithOwner, ConfigureWithoutOwner };

// The message that F1 in a dialog box posts to it, registered under the name of
// the saver's section; 0 when it could not be registered.
extern UINT HelpMessage;
extern HOOKPROC HelpKeyFilterInstance;
extern HOOKPROC NextFilter;

std::int16_t SaverEntry(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showState);
SaverMode ChooseMode(LPCSTR commandLine);
LRESULT HelpKeyFilter(int code, WPARAM wParam, LPMSG message);
