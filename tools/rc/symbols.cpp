/*
 * Gives the numeric value of the window, dialog and control style names and button ids that a
 * script may use without defining them. The table pairs each name's spelling with the value
 * win31.h gives it, and SymbolValue() searches it from the front.
 */
#include "symbols.h"

#include "win31.h"

namespace rc {

namespace {

struct Symbol {
    std::string_view name;
    // Wide enough for signed and unsigned 32-bit values alike, and the type that the script parser
    // calculates in.
    long long value;
};

// clang-format off
#define SYMBOL(n) Symbol{#n, static_cast<long long>(n)}
// clang-format on

constexpr Symbol kSymbols[] = {
    SYMBOL(WS_OVERLAPPED),  SYMBOL(WS_POPUP),           SYMBOL(WS_CHILD),        SYMBOL(WS_MINIMIZE),
    SYMBOL(WS_VISIBLE),     SYMBOL(WS_DISABLED),        SYMBOL(WS_CLIPSIBLINGS), SYMBOL(WS_CLIPCHILDREN),
    SYMBOL(WS_MAXIMIZE),    SYMBOL(WS_CAPTION),         SYMBOL(WS_BORDER),       SYMBOL(WS_DLGFRAME),
    SYMBOL(WS_VSCROLL),     SYMBOL(WS_HSCROLL),         SYMBOL(WS_SYSMENU),      SYMBOL(WS_THICKFRAME),
    SYMBOL(WS_GROUP),       SYMBOL(WS_TABSTOP),

    SYMBOL(DS_ABSALIGN),    SYMBOL(DS_SYSMODAL),        SYMBOL(DS_LOCALEDIT),    SYMBOL(DS_SETFONT),
    SYMBOL(DS_MODALFRAME),  SYMBOL(DS_NOIDLEMSG),

    SYMBOL(BS_PUSHBUTTON),  SYMBOL(BS_DEFPUSHBUTTON),   SYMBOL(BS_CHECKBOX),     SYMBOL(BS_AUTOCHECKBOX),
    SYMBOL(BS_RADIOBUTTON), SYMBOL(BS_3STATE),          SYMBOL(BS_AUTO3STATE),   SYMBOL(BS_GROUPBOX),
    SYMBOL(BS_USERBUTTON),  SYMBOL(BS_AUTORADIOBUTTON),

    SYMBOL(ES_LEFT),        SYMBOL(ES_CENTER),          SYMBOL(ES_RIGHT),        SYMBOL(ES_MULTILINE),
    SYMBOL(ES_UPPERCASE),   SYMBOL(ES_LOWERCASE),       SYMBOL(ES_PASSWORD),     SYMBOL(ES_AUTOVSCROLL),
    SYMBOL(ES_AUTOHSCROLL),

    SYMBOL(SS_LEFT),        SYMBOL(SS_CENTER),          SYMBOL(SS_RIGHT),        SYMBOL(SS_ICON),
    SYMBOL(SS_BLACKRECT),   SYMBOL(SS_GRAYRECT),        SYMBOL(SS_WHITERECT),    SYMBOL(SS_BLACKFRAME),
    SYMBOL(SS_SIMPLE),      SYMBOL(SS_LEFTNOWORDWRAP),  SYMBOL(SS_NOPREFIX),

    SYMBOL(SBS_HORZ),       SYMBOL(SBS_VERT),

    SYMBOL(IDOK),           SYMBOL(IDCANCEL),
};

#undef SYMBOL

}  // namespace

// The match is exact about case, so ws_child is not found. An unknown name gives nullopt instead
// of 0, because 0 is a real value, that of WS_OVERLAPPED for one.
std::optional<long long> SymbolValue(std::string_view name)
{
    for (const Symbol& symbol : kSymbols) {
        if (symbol.name == name)
            return symbol.value;
    }
    return std::nullopt;
}

}  // namespace rc
