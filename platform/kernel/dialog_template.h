// A dialog template (RT_DIALOG) read from its 16-bit binary form: the
// dialog's style, place, caption and font, and its controls in order.
#pragma once

#include "win31.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kernel {

struct DialogItem {
    WORD id = 0;  // as stored: -1 reads as 0xFFFF
    DWORD style = 0;
    // "button", "edit", "static", "listbox", "scrollbar", "combobox", or the
    // name of a class of the program's own.
    std::string className;
    std::string text;                  // "#n" when the template names a resource by number
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
};

struct DialogTemplate {
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::string menu;                  // empty for none; "#n" for a menu named by number
    std::string className;             // empty for the dialog class
    std::string caption;
    int fontPointSize = 0;  // with DS_SETFONT only
    std::string fontFace;
    std::vector<DialogItem> items;
};

// Nothing when the template is truncated or malformed; never reads past its end.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> data);

}  // namespace kernel
