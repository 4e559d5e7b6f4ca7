// A key that typed a character the Windows character set lacks: no character
// message, and a field that takes characters refuses it with a beep.
#include "display/headless.h"
#include "display/key_names.h"
#include "support/session.h"
#include "user/queue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TypedCase {
    const char* what;
    bool intoField;  // the key goes to an edit field, else to a window that takes no characters
    char typed;      // the character the key carries
    bool untypable;
    std::string text;  // the field's text afterwards
    int beeps;
};

TEST(UntypableKey, IsRefusedWithABeepWhereCharactersAreTaken)
{
    const TypedCase cases[] = {
        {"a letter into the field", true, 'x', false, "x", 0},
        {"an accented letter into the field", true, '\xE9', false, "\xE9", 0},
        {"a character outside the code page into the field", true, 0, true, "", 1},
        {"a character outside the code page to the saver", false, 0, true, "", 0},
    };
    for (const TypedCase& c : cases) {
        HeadlessSession session{SessionOptions{.trace = false}};
        HWND window = session.window();
        HWND field = CreateWindowEx(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 20, window, 0, 0,
                                    nullptr);
        ASSERT_NE(field, 0) << c.what;
        auto& backend = dynamic_cast<display::HeadlessBackend&>(platform::Backend());
        int before = backend.beeps();
        DWORD lParam = 1u | static_cast<DWORD>(static_cast<BYTE>(c.typed)) << 16;
        if (c.untypable)
            lParam |= user::kUntypableKeyBit;
        MSG key{c.intoField ? field : window, WM_KEYDOWN, display::kKeyWithoutCode, static_cast<LPARAM>(lParam), 0,
                POINT{}};
        TranslateMessage(&key);
        session.pump();
        char text[16] = {};
        GetWindowText(field, text, sizeof text);
        EXPECT_EQ(std::string(text), c.text) << c.what;
        EXPECT_EQ(backend.beeps() - before, c.beeps) << c.what;
    }
}

}  // namespace
