// The system menu on the screen: drawn under the window's system-menu box,
// run by its own loop until an item is chosen or the menu is closed.
//
// Windows makes a menu a window of its own; here it is drawn over the screen
// with the pixels under it kept and given back when it closes. The loop, as
// Windows' menu loop, takes the keyboard and mouse input itself and
// dispatches every other message.
#include "../gdi/font.h"
#include "../gdi/look.h"
#include "../gdi/screen.h"
#include "../gdi/text_layout.h"
#include "../kernel/strings.h"
#include "cursor.h"
#include "queue.h"
#include "system_menu.h"
#include "window.h"

#include <string>

namespace user {

namespace {

class MenuOnScreen {
public:
    MenuOnScreen(gdi::Screen& screen, std::vector<SystemMenuItem> entries, int x, int y)
        : screen_(screen), entries_(std::move(entries))
    {
        for (const SystemMenuItem& entry : entries_)
            items_.push_back(gdi::look::MenuItem{entry.text, entry.shortcut, entry.command == 0, entry.grayed});
        layout_ = gdi::look::LayOutMenu(items_, x, y, gdi::CaptionFont());
        // The menu stays on the screen: it moves left or up where it would leave it.
        gdi::Rect bounds = screen_.surface().bounds();
        int dx = std::min(0, bounds.right - layout_.rect.right);
        int dy = std::min(0, bounds.bottom - layout_.rect.bottom);
        if (dx || dy)
            layout_ = gdi::look::LayOutMenu(items_, std::max(0, x + dx), std::max(0, y + dy), gdi::CaptionFont());
        area_ = layout_.rect.intersected(bounds);
        under_ = gdi::Surface(area_.width(), area_.height());
        for (int row = 0; row < area_.height(); ++row)
            for (int col = 0; col < area_.width(); ++col)
                under_.setPixel(col, row, screen_.surface().pixel(area_.left + col, area_.top + row));
    }
    ~MenuOnScreen()
    {
        gdi::WillWriteScreen(screen_);
        for (int row = 0; row < area_.height(); ++row)
            for (int col = 0; col < area_.width(); ++col)
                screen_.surface().setPixel(area_.left + col, area_.top + row, under_.pixel(col, row));
        screen_.damage(area_);
    }
    MenuOnScreen(const MenuOnScreen&) = delete;
    MenuOnScreen& operator=(const MenuOnScreen&) = delete;

    void select(int item)
    {
        selected_ = item;
        gdi::WillWriteScreen(screen_);
        gdi::Region clip(area_);
        gdi::look::PaintMenu(screen_.surface(), clip, layout_, items_, selected_, gdi::CaptionFont());
        screen_.damage(area_);
    }
    int selected() const { return selected_; }

    // The next item that is no separator, down or up from the selected one, round the end.
    int step(int by) const
    {
        int count = static_cast<int>(entries_.size());
        int at = selected_;
        for (int i = 0; i < count; ++i) {
            at = ((at < 0 && by < 0 ? 0 : at) + by + count) % count;
            if (entries_[static_cast<std::size_t>(at)].command)
                return at;
        }
        return selected_;
    }
    int itemAt(POINT at) const { return gdi::look::MenuItemAt(layout_, items_, at.x, at.y); }
    bool contains(POINT at) const { return layout_.rect.contains(at.x, at.y); }
    int itemWithMnemonic(char typed) const
    {
        char letter = kernel::UpperLetter(typed);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            char mnemonic = kernel::UpperLetter(gdi::MnemonicOf(entries_[i].text));
            if (entries_[i].command && mnemonic == letter)
                return static_cast<int>(i);
        }
        return -1;
    }
    // The command of an item that can be chosen; 0 for none, a separator or a greyed item.
    UINT command(int item) const
    {
        if (item < 0 || item >= static_cast<int>(entries_.size()))
            return 0;
        const SystemMenuItem& entry = entries_[static_cast<std::size_t>(item)];
        return entry.grayed ? 0 : entry.command;
    }

private:
    gdi::Screen& screen_;
    std::vector<SystemMenuItem> entries_;
    std::vector<gdi::look::MenuItem> items_;
    gdi::look::MenuLayout layout_;
    gdi::Rect area_;
    gdi::Surface under_;
    int selected_ = -1;
};

enum class Outcome { Going, Closed, Chosen };

// What a key does in the menu: Up and Down move, Enter chooses (a greyed item
// closes the menu), Escape and Alt close it.
Outcome Key(MenuOnScreen& menu, WPARAM key, UINT& chosen)
{
    switch (key) {
    case VK_UP:
        menu.select(menu.step(-1));
        return Outcome::Going;
    case VK_DOWN:
        menu.select(menu.step(1));
        return Outcome::Going;
    case VK_RETURN:
        chosen = menu.command(menu.selected());
        return chosen ? Outcome::Chosen : Outcome::Closed;
    case VK_ESCAPE:
    case VK_MENU:
        return Outcome::Closed;
    default:
        return Outcome::Going;
    }
}

// The pointer lights the item under it; a press outside closes the menu, and
// letting go over an item chooses it.
Outcome Pointer(MenuOnScreen& menu, UINT message, UINT& chosen)
{
    POINT at = CursorPosition();
    int item = menu.itemAt(at);
    switch (message) {
    case WM_MOUSEMOVE:
        if (item >= 0 && item != menu.selected())
            menu.select(item);
        return Outcome::Going;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        if (!menu.contains(at))
            return Outcome::Closed;
        if (item >= 0)
            menu.select(item);
        return Outcome::Going;
    case WM_LBUTTONUP:
        if (item < 0)
            return Outcome::Going;
        chosen = menu.command(item);
        return chosen ? Outcome::Chosen : Outcome::Going;
    default:
        return Outcome::Going;
    }
}

// A letter chooses the item it underlines.
Outcome Letter(MenuOnScreen& menu, char letter, UINT& chosen)
{
    int item = menu.itemWithMnemonic(letter);
    if (item < 0)
        return Outcome::Going;
    menu.select(item);
    chosen = menu.command(item);
    return chosen ? Outcome::Chosen : Outcome::Going;
}

// One message while the menu is open: the menu takes the keys and the
// pointer, and every other message goes to its window as usual.
Outcome Handle(MenuOnScreen& menu, MSG& msg, UINT& chosen)
{
    switch (msg.message) {
    case WM_QUIT:
        // The quit is for the program's own loop: pass it on.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return Outcome::Closed;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        TranslateMessage(&msg);
        return Key(menu, msg.wParam, chosen);
    case WM_CHAR:
    case WM_SYSCHAR:
        return Letter(menu, static_cast<char>(msg.wParam), chosen);
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_RBUTTONUP:
        return Outcome::Going;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
        return Pointer(menu, msg.message, chosen);
    default:
        DispatchMessage(&msg);
        return Outcome::Going;
    }
}

}  // namespace

void TrackSystemMenu(HWND handle, bool fromKeyboard)
{
    Window* window = TopLevel(Find(handle));
    gdi::Screen* screen = gdi::CurrentScreen();
    if (!window || !screen || !(window->style & WS_SYSMENU))
        return;
    HWND top = window->handle;
    // Below the system-menu box, on the caption's lower edge.
    gdi::look::FrameParts parts = gdi::look::DialogFrameParts(window->rect, window->captionHeight() > 0, true);
    int x = parts.systemMenu.empty() ? window->rect.left : parts.systemMenu.left;
    int y = parts.systemMenu.empty() ? window->rect.top : parts.systemMenu.bottom;
    UINT chosen = 0;
    {
        MenuOnScreen menu(*screen, SystemMenuItems(top), x, y);
        menu.select(fromKeyboard ? menu.step(1) : -1);
        Outcome outcome = Outcome::Going;
        while (outcome == Outcome::Going && Find(top)) {
            MSG msg;
            NextMessage(msg, true, true);
            outcome = Handle(menu, msg, chosen);
        }
    }
    // As in Windows, the chosen command is posted once the menu has gone.
    if (chosen && Find(top))
        PostMessage(top, WM_SYSCOMMAND, chosen, 0);
}

}  // namespace user
