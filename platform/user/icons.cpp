/*
 * Turns icon names into handles, and handles into pictures that can be drawn. LoadIcon looks in a
 * cache first; on a miss it takes a system icon when the instance is 0, and otherwise goes from
 * the module's group resource to its first image and decodes that. Either way the picture ends up
 * in an Icon object in the kernel handle table, where IconImageOf finds it. The cache holds only
 * handles, so a hit counts only while the table still has an icon behind it.
 */
#include "icons.h"

#include "../gdi/icon_image.h"
#include "../gdi/system_icons.h"
#include "../kernel/handles.h"
#include "../kernel/little_endian.h"
#include "../kernel/relay.h"

#include <map>
#include <optional>
#include <span>

namespace user {

namespace {

// Either owns a decoded picture or points to one kept elsewhere; the pointer wins when it is set.
// A shared picture must outlive this object, since only its address is stored.
class Icon : public kernel::Object {
public:
    explicit Icon(gdi::look::IconImage owned) : kernel::Object(kernel::ObjectKind::Icon), owned_(std::move(owned)) {}
    explicit Icon(const gdi::look::IconImage* shared) : kernel::Object(kernel::ObjectKind::Icon), shared_(shared) {}
    const gdi::look::IconImage& image() const { return shared_ ? *shared_ : owned_; }

private:
    gdi::look::IconImage owned_;
    const gdi::look::IconImage* shared_ = nullptr;
};

// Icons live for the rest of the run once loaded, as Windows keeps them with the module.
std::map<std::uintptr_t, HICON>& Loaded()
{
    static std::map<std::uintptr_t, HICON> loaded;
    return loaded;
}

// The span is a view into the locked resource, not a copy, so the caller passes the handle in
// loaded to Release only after its last use of the bytes. A failed step gives an empty span.
std::span<const BYTE> ResourceBytes(HINSTANCE instance, LPCSTR name, LPCSTR type, HGLOBAL& loaded)
{
    HRSRC found = FindResource(instance, name, type);
    loaded = found ? LoadResource(instance, found) : 0;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data)
        return {};
    return std::span<const BYTE>(static_cast<const BYTE*>(data), SizeofResource(instance, found));
}

void Release(HGLOBAL loaded)
{
    if (loaded) {
        GlobalUnlock(loaded);
        FreeResource(loaded);
    }
}

// The image id of an icon group's first entry: a 6-byte header, then entries of 14 bytes
// whose last word is the id.
std::optional<WORD> FirstImageId(std::span<const BYTE> directory)
{
    constexpr std::size_t kHeader = 6;
    constexpr std::size_t kEntry = 14;
    // At least 20 bytes are needed for the header and one entry, and the entry count at offset 4
    // must not be zero.
    if (directory.size() < kHeader + kEntry || kernel::ReadLittleWord(directory.data() + 4) == 0)
        return std::nullopt;
    return kernel::ReadLittleWord(directory.data() + kHeader + 12);
}

// Splits transparency into two surfaces: a clear pixel is black in the image and white in the
// mask, an opaque one keeps its colour and is black in the mask.
gdi::look::IconImage ToPicture(const gdi::IconImage& icon)
{
    gdi::look::IconImage picture{gdi::Surface(icon.width(), icon.height()), gdi::Surface(icon.width(), icon.height())};
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            bool clear = icon.clear(x, y);
            picture.image.setPixel(x, y, clear ? 0 : icon.colour.pixel(x, y));
            picture.mask.setPixel(x, y, clear ? 0xFFFFFF : 0);
        }
    return picture;
}

// The picture of a module's icon group: its first image, decoded.
std::optional<gdi::look::IconImage> ModuleIcon(HINSTANCE instance, LPCSTR name)
{
    HGLOBAL group = 0;
    std::span<const BYTE> directory = ResourceBytes(instance, name, RT_GROUP_ICON, group);
    std::optional<WORD> imageId = FirstImageId(directory);
    // The id has been copied out by now; directory must not be read after this.
    Release(group);
    if (!imageId)
        return std::nullopt;
    HGLOBAL image = 0;
    std::span<const BYTE> bits = ResourceBytes(instance, MAKEINTRESOURCE(*imageId), RT_ICON, image);
    // Decoded before the release, because bits points into the locked resource.
    std::optional<gdi::IconImage> decoded = gdi::DecodeIconImage(bits);
    Release(image);
    if (!decoded)
        return std::nullopt;
    return ToPicture(*decoded);
}

}  // namespace

const gdi::look::IconImage* IconImageOf(HICON icon)
{
    Icon* found = kernel::Handles().get<Icon>(icon, kernel::ObjectKind::Icon);
    return found ? &found->image() : nullptr;
}

void ForgetIcons() { Loaded().clear(); }

}  // namespace user

HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    kernel::relay::Call call("LoadIcon");
    call.hex(instance).name(name);
    // The instance fills the upper half of the key and a numeric name the lower: instance 5 with
    // icon 3 gives 0x500000003. A string name is mixed in by its hash instead.
    std::uintptr_t key = (static_cast<std::uintptr_t>(instance) << 32) |
                         (IS_INTRESOURCE(name) ? reinterpret_cast<std::uintptr_t>(name) : 0);
    if (!IS_INTRESOURCE(name))
        key ^= std::hash<std::string>{}(name ? name : "");
    auto& loaded = user::Loaded();
    if (auto it = loaded.find(key); it != loaded.end() && user::IconImageOf(it->second))
        return call.retHex(it->second);
    HICON icon = 0;
    if (instance == 0) {
        if (const gdi::look::IconImage* system = gdi::SystemIcon(name))
            icon = kernel::Handles().insert(std::make_unique<user::Icon>(system), true);
    } else if (std::optional<gdi::look::IconImage> image = user::ModuleIcon(instance, name)) {
        icon = kernel::Handles().insert(std::make_unique<user::Icon>(std::move(*image)), true);
    }
    // A failed load is not remembered, so the next call tries again.
    if (icon)
        loaded[key] = icon;
    return call.retHex(icon);
}
