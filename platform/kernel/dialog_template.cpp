/*
 * Turns a byte span into a DialogTemplate in one forward pass. ParseDialogTemplate pulls each
 * field from a Reader, whose failure flag sticks, so fields are read unchecked and ok() is tested
 * afterwards. Failed reads give zeros or empty strings. The order of the reads is the layout of
 * the data, so it can't be rearranged.
 */
#include "dialog_template.h"

namespace kernel {

namespace {

// Reads little-endian fields in order; once a read would pass the end,
// every later read fails too.
class Reader {
public:
    explicit Reader(std::span<const BYTE> data) : data_(data) {}

    bool ok() const { return ok_; }

    BYTE byte()
    {
        if (!ok_ || pos_ >= data_.size()) {
            ok_ = false;
            return 0;
        }
        return data_[pos_++];
    }
    BYTE peek() const { return ok_ && pos_ < data_.size() ? data_[pos_] : 0; }
    WORD word()
    {
        // Separate statements fix the order of the two reads, which operands of one expression
        // would not. Bytes 34 12 give 0x1234.
        BYTE low = byte();
        BYTE high = byte();
        return static_cast<WORD>(low | high << 8);
    }
    DWORD dword()
    {
        WORD low = word();
        WORD high = word();
        return low | static_cast<DWORD>(high) << 16;
    }
    // The signed 16-bit cast makes 0xFFFF read as -1, not 65535.
    int coordinate() { return static_cast<std::int16_t>(word()); }

    std::string text()
    {
        std::string out;
        for (BYTE c = byte(); ok_ && c != 0; c = byte())
            out += static_cast<char>(c);
        return ok_ ? out : std::string();
    }

    // A text, or 0xFF and a resource number.
    std::string name()
    {
        // Bytes FF 05 00 give "#5"; a single 00 gives an empty name.
        if (peek() != 0xFF)
            return text();
        byte();
        return "#" + std::to_string(word());
    }

    void skip(std::size_t count)
    {
        // pos_ never exceeds the size, so this subtraction can't wrap.
        if (!ok_ || count > data_.size() - pos_)
            ok_ = false;
        else
            pos_ += count;
    }

private:
    std::span<const BYTE> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

// Predefined classes are stored as one byte from 0x80.
std::optional<std::string> ItemClass(Reader& in)
{
    static const char* const kPredefined[] = {"button", "edit", "static", "listbox", "scrollbar", "combobox"};
    // At the end of the data peek gives 0, so text() is called and sets the failure flag.
    BYTE first = in.peek();
    if (first < 0x80)
        return in.text();
    in.byte();
    // 0x82 gives index 2, "static"; 0x86 and above reject the whole template.
    if (first - 0x80 >= 6)
        return std::nullopt;
    return std::string(kPredefined[first - 0x80]);
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> data)
{
    Reader in(data);
    DialogTemplate dialog;
    dialog.style = in.dword();
    BYTE count = in.byte();
    dialog.x = in.coordinate();
    dialog.y = in.coordinate();
    dialog.cx = in.coordinate();
    dialog.cy = in.coordinate();
    dialog.menu = in.name();
    dialog.className = in.text();
    dialog.caption = in.text();
    if (dialog.style & DS_SETFONT) {
        dialog.fontPointSize = in.word();
        dialog.fontFace = in.text();
    }
    // A truncated template stops here early; the item it broke off in may already be in the list,
    // but the check after the loop discards everything.
    for (BYTE i = 0; i < count && in.ok(); ++i) {
        DialogItem item;
        item.x = in.coordinate();
        item.y = in.coordinate();
        item.cx = in.coordinate();
        item.cy = in.coordinate();
        item.id = in.word();
        item.style = in.dword();
        std::optional<std::string> className = ItemClass(in);
        if (!className)
            return std::nullopt;
        item.className = std::move(*className);
        item.text = in.name();
        in.skip(in.byte());  // creation data, which no built-in control uses
        dialog.items.push_back(std::move(item));
    }
    if (!in.ok())
        return std::nullopt;
    return dialog;
}

}  // namespace kernel
