// The resource compiler's script (.rc) reader and the encoders of what it
// reads: any text, as a script in a folder of its own that may include the
// project's resource headers. A mistake is reported as "file:line: message",
// never otherwise, and every dialog it encodes reads back, as DialogBox reads
// it, as the script gave it.
#include "check.h"
#include "scratch_file.h"

#include "kernel/dialog_template.h"
#include "kernel/strings.h"
#include "rc/encode.h"
#include "rc/script.h"

#include <cstdint>

namespace {

void ExpectReadsBack(const rc::DialogStatement& dialog, const rc::Bytes& encoded)
{
    using fuzz::Expect;
    std::optional<kernel::DialogTemplate> read = kernel::ParseDialogTemplate(encoded);
    Expect(read.has_value(), "an encoded dialog reads");
    Expect(read->x == dialog.x && read->y == dialog.y && read->cx == dialog.cx && read->cy == dialog.cy,
           "the dialog's place");
    Expect(read->caption == dialog.caption && read->menu.empty() && read->className.empty(), "the dialog's texts");
    Expect((read->style & ~static_cast<DWORD>(DS_SETFONT)) == (dialog.style & ~static_cast<DWORD>(DS_SETFONT)),
           "the dialog's style");
    if (dialog.font)
        Expect(read->fontPointSize == dialog.font->pointSize && read->fontFace == dialog.font->face, "the font");
    Expect(read->items.size() == dialog.controls.size(), "every control");
    for (std::size_t i = 0; i < read->items.size(); ++i) {
        const kernel::DialogItem& item = read->items[i];
        const rc::ControlStatement& control = dialog.controls[i];
        Expect(item.x == control.x && item.y == control.y && item.cx == control.cx && item.cy == control.cy,
               "a control's place");
        Expect(item.id == control.id && item.style == control.style, "a control's id and style");
        Expect(item.text == control.text && kernel::UpperText(item.className) == kernel::UpperText(control.className),
               "a control's text and class");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Never written: only its folder, which is empty, is looked in.
    static const fuzz::ScratchFile file("module.rc");
    try {
        rc::ResourceScript script = rc::ParseScript(file.path(), std::string(reinterpret_cast<const char*>(data), size),
                                                    {POCKMARK_RESOURCES_DIR});
        rc::EncodeStringBlocks(script.strings);
        for (const rc::DialogStatement& dialog : script.dialogs)
            ExpectReadsBack(dialog, rc::EncodeDialog(dialog));
    } catch (const rc::SourceError& error) {
        std::string_view message = error.what();
        fuzz::Expect(message.starts_with(file.path() + ":") || message.starts_with(POCKMARK_RESOURCES_DIR "/"),
                     "an error names the script or a header");
    }
    return 0;
}
