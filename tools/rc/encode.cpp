/*
 * Packs parsed strings, dialogs and icon files into the little-endian byte layouts of 16-bit
 * Windows resources. The layouts have no field names or offsets to guide a reader, so the order of
 * the writes is the format, and moving one shifts everything after it. Input that would be misread
 * in such a stream, such as a zero byte inside a terminated text, is refused with a SourceError
 * naming the script line. The icon path reads untyped file bytes, so each length is checked before
 * the read that depends on it.
 */
#include "encode.h"

#include "kernel/little_endian.h"
#include "kernel/strings.h"
#include "win31.h"

namespace rc {

namespace {

void PutByte(Bytes& out, unsigned value) { out.push_back(static_cast<std::uint8_t>(value & 0xFF)); }

// A zero-terminated text; the template has no way to carry a zero inside one,
// and a leading 0xFF would read as a resource number.
void PutText(Bytes& out, const std::string& text, const SourcePlace& where, const char* what)
{
    // The caller's name for the field goes into the message, since one dialog can hold many texts.
    if (text.find('\0') != std::string::npos)
        throw SourceError(where, std::string(what) + " contains a zero byte");
    if (!text.empty() && static_cast<std::uint8_t>(text[0]) == 0xFF)
        throw SourceError(where, std::string(what) + " cannot start with the byte 0xFF");
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

// The predefined control classes travel as one byte.
int ClassCode(const std::string& name)
{
    // The position in this table is the code: BUTTON is 0x80 and COMBOBOX, at index 5, is 0x85.
    // Reordering the names would change the class of encoded controls.
    static const char* const kClasses[] = {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"};
    const std::string upper = kernel::UpperText(name);
    for (int i = 0; i < 6; ++i) {
        if (upper == kClasses[i])
            return 0x80 + i;
    }
    return -1;
}

}  // namespace

std::map<std::uint16_t, Bytes> EncodeStringBlocks(const std::vector<StringEntry>& strings)
{
    std::map<std::uint16_t, std::vector<const StringEntry*>> byBlock;
    // Groups the strings by sixteen, with blocks counted from 1. Id 100 gives 100 >> 4 = 6, so
    // block 7, and its low four bits put it in slot 4. The pointers refer to the caller's vector,
    // which stays unchanged during the call.
    for (const StringEntry& entry : strings)
        byBlock[static_cast<std::uint16_t>((entry.id >> 4) + 1)].push_back(&entry);

    std::map<std::uint16_t, Bytes> blocks;
    for (const auto& [block, entries] : byBlock) {
        const std::string* slots[16] = {};
        for (const StringEntry* entry : entries)
            slots[entry->id & 15] = &entry->text;
        Bytes& out = blocks[block];
        // All sixteen slots are written, an unused one as a zero length byte, because a string is
        // found by stepping over the ones before it.
        for (const std::string* text : slots) {
            PutByte(out, text ? static_cast<unsigned>(text->size()) : 0);
            if (text)
                out.insert(out.end(), text->begin(), text->end());
        }
    }
    return blocks;
}

Bytes EncodeDialog(const DialogStatement& dialog)
{
    // The style bit tells a reader whether a point size and face name follow the caption. Bit and
    // fields must agree, or the first control would be read as a font or the font as a control.
    std::uint32_t style = dialog.style;
    if (dialog.font)
        style |= DS_SETFONT;  // FONT implies it, as it does for the system's own compiler
    else if (style & DS_SETFONT)
        throw SourceError(dialog.where, "DS_SETFONT is in the style but no FONT is given");

    Bytes out;
    kernel::AppendLittleDword(out, style);
    PutByte(out, static_cast<unsigned>(dialog.controls.size()));
    for (std::int16_t v : {dialog.x, dialog.y, dialog.cx, dialog.cy})
        kernel::AppendLittleWord(out, static_cast<std::uint16_t>(v));
    PutText(out, "", dialog.where, "menu");
    PutText(out, "", dialog.where, "class");
    PutText(out, dialog.caption, dialog.where, "the caption");
    if (dialog.font) {
        kernel::AppendLittleWord(out, dialog.font->pointSize);
        PutText(out, dialog.font->face, dialog.where, "the face name");
    }
    for (const ControlStatement& control : dialog.controls) {
        for (std::int16_t v : {control.x, control.y, control.cx, control.cy})
            kernel::AppendLittleWord(out, static_cast<std::uint16_t>(v));
        kernel::AppendLittleWord(out, control.id);
        kernel::AppendLittleDword(out, control.style);
        // A predefined class takes one byte with no terminator, any other its full name. The first
        // byte tells the two apart, which is why a name may not begin at 0x80 or above.
        int code = ClassCode(control.className);
        if (code >= 0) {
            PutByte(out, static_cast<unsigned>(code));
        } else {
            if (static_cast<std::uint8_t>(control.className[0]) >= 0x80)
                throw SourceError(control.where, "a class name cannot start with a byte of 0x80 or more");
            PutText(out, control.className, control.where, "the class name");
        }
        PutText(out, control.text, control.where, "the control's text");
        PutByte(out, 0);  // no creation data
    }
    return out;
}

IconResources EncodeIcon(const Bytes& ico, std::uint16_t firstImageId, const SourcePlace& where)
{
    constexpr std::size_t kHeader = 6;
    constexpr std::size_t kEntry = 16;
    // The size test comes first so that the two words are there to read. They must be 0 and then
    // 1, the type that marks an icon rather than a cursor.
    if (ico.size() < kHeader || kernel::ReadLittleWord(ico.data()) != 0 || kernel::ReadLittleWord(ico.data() + 2) != 1)
        throw SourceError(where, "the file is not an icon file");
    unsigned count = kernel::ReadLittleWord(ico.data() + 4);
    if (count == 0 || ico.size() < kHeader + count * kEntry)
        throw SourceError(where, "the icon file's directory is truncated");
    // Checks the last number to be given out: starting at 65530, six images end at 65535 and pass,
    // while a seventh would not fit in a word.
    if (firstImageId + count - 1u > 0xFFFFu)
        throw SourceError(where, "too many icon images");

    IconResources result;
    kernel::AppendLittleWord(result.group, 0);
    kernel::AppendLittleWord(result.group, 1);
    kernel::AppendLittleWord(result.group, count);
    // Each 16-byte file entry becomes a 14-byte group entry, with the image's resource number in a
    // word where the file keeps a four-byte offset.
    for (unsigned i = 0; i < count; ++i) {
        std::size_t entry = kHeader + i * kEntry;
        std::uint32_t size = kernel::ReadLittleDword(ico.data() + entry + 8);
        std::uint32_t offset = kernel::ReadLittleDword(ico.data() + entry + 12);
        // Comparing the size with what remains after the offset avoids adding two 32-bit values
        // from the file, a sum that could wrap and seem to fit.
        if (offset > ico.size() || size > ico.size() - offset)
            throw SourceError(where, "icon image " + std::to_string(i + 1) + " lies outside the file");
        // At least 40 bytes are needed for the bitmap header, whose first field is its own size.
        // This also covers the reads at offsets 12 and 14 below, and turns away images stored as
        // PNG.
        if (size < 40 || kernel::ReadLittleDword(ico.data() + offset) != 40)
            throw SourceError(where, "icon image " + std::to_string(i + 1) + " is not a device-independent bitmap");
        result.images.emplace_back(ico.begin() + offset, ico.begin() + offset + size);
        // Width, height, colours, reserved; then planes and bits per pixel as the bitmap itself says.
        result.group.insert(result.group.end(), ico.begin() + entry, ico.begin() + entry + 4);
        kernel::AppendLittleWord(result.group, kernel::ReadLittleWord(ico.data() + offset + 12));
        kernel::AppendLittleWord(result.group, kernel::ReadLittleWord(ico.data() + offset + 14));
        kernel::AppendLittleDword(result.group, size);
        kernel::AppendLittleWord(result.group, firstImageId + i);
    }
    return result;
}

}  // namespace rc
