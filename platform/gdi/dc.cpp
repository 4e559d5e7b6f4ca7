/*
 * Keeps the device contexts and what is selected into them. Each DC joins one shared list when
 * constructed and leaves it when destroyed; IsSelected and DefaultBitmapOwner search that list,
 * and selectBitmap asks both before it takes a bitmap. Screen DCs are owned by the handle table
 * from OpenScreenDC until CloseScreenDC erases them. Drawing code reaches pixels through
 * surface(), which applies held-back operations first, or surfaceUnflushed(), which leaves them
 * pending.
 */
#include "dc.h"

#include "batch.h"

#include "gdi.h"
#include "screen.h"

#include <algorithm>
#include <vector>

namespace gdi {

namespace {

// Every DC alive, so that a bitmap, pen or brush can tell whether one holds it.
std::vector<DeviceContext*>& AllDCs()
{
    static std::vector<DeviceContext*> dcs;
    return dcs;
}

}  // namespace

DeviceContext::DeviceContext(Target target, int originX, int originY)
    : Object(kernel::ObjectKind::DeviceContext), target_(target), originX_(originX), originY_(originY)
{
    AllDCs().push_back(this);
    select(StockObject(BLACK_PEN));
    select(StockObject(WHITE_BRUSH));
}

DeviceContext::DeviceContext(HBITMAP defaultBitmap) : DeviceContext(Target::Memory, 0, 0)
{
    defaultBitmap_ = defaultBitmap;
    select(defaultBitmap);
}

DeviceContext::~DeviceContext()
{
    auto& dcs = AllDCs();
    dcs.erase(std::remove(dcs.begin(), dcs.end(), this), dcs.end());
    // The default bitmap goes with its DC even if another is selected by then. The DC has already
    // left the list, so it no longer counts as holding it.
    if (defaultBitmap_)
        kernel::Handles().erase(defaultBitmap_);
}

Surface* DeviceContext::surface() const
{
    if (target_ == Target::Memory) {
        // A held-back copy may still have to read this bitmap, so it must be applied before the
        // caller writes new pixels.
        FlushBatch();
        return surfaceUnflushed();
    }
    Screen* screen = CurrentScreen();
    return screen ? &screen->surface() : nullptr;
}

Surface* DeviceContext::surfaceUnflushed() const
{
    if (target_ == Target::Memory)
        return bitmapObject_ ? &bitmapObject_->surface() : nullptr;
    Screen* screen = CurrentScreenUnflushed();
    return screen ? &screen->surface() : nullptr;
}

void DeviceContext::setClip(const Region& clip)
{
    Surface* target = surface();
    // Without a target the clip becomes empty.
    clip_ = target ? clip : Region{};
    if (target)
        clip_.intersect(target->bounds());
}

HGDIOBJ DeviceContext::select(HGDIOBJ handle)
{
    kernel::Object* object = kernel::Handles().find(handle);
    if (!object)
        return 0;
    HGDIOBJ previous = 0;
    switch (object->kind()) {
    case kernel::ObjectKind::Pen:  // lines and outlines
        previous = pen_;
        pen_ = handle;
        penObject_ = static_cast<const Pen*>(object);
        return previous;
    case kernel::ObjectKind::Brush:  // fills and PATCOPY
        previous = brush_;
        brush_ = handle;
        brushObject_ = static_cast<const Brush*>(object);
        return previous;
    case kernel::ObjectKind::Font:  // text output
        previous = font_;
        font_ = handle;
        return previous;
    case kernel::ObjectKind::Bitmap:  // the pixels of a memory DC
        return selectBitmap(handle, *static_cast<Bitmap*>(object));
    default:  // not a GDI object
        return 0;
    }
}

HGDIOBJ DeviceContext::selectBitmap(HBITMAP handle, Bitmap& bitmap)
{
    if (target_ != Target::Memory)
        return 0;
    // This must come before IsSelected, which would find this very DC holding the bitmap and
    // refuse it.
    if (handle == bitmap_)
        return handle;
    // A bitmap is drawn on through one DC at a time, and a default bitmap
    // belongs to the DC that made it.
    if (IsSelected(handle))
        return 0;
    // IsSelected misses a default bitmap whose owner has another one selected, yet that owner
    // still erases it when destroyed.
    DeviceContext* owner = DefaultBitmapOwner(handle);
    if (owner && owner != this)
        return 0;
    HBITMAP previous = bitmap_;
    bitmap_ = handle;
    bitmapObject_ = &bitmap;
    // The clip starts over at the new bitmap's bounds, so a narrower one set earlier is lost.
    clip_ = Region(bitmap.surface().bounds());
    return previous;
}

bool DeviceContext::holds(HGDIOBJ object) const
{
    // Empty slots hold 0, so without the first test handle 0 would count as selected.
    return object && (object == pen_ || object == brush_ || object == bitmap_ || object == font_);
}

HDC OpenScreenDC(int originX, int originY, const Region& clip)
{
    if (!CurrentScreen())
        return 0;
    auto dc = std::make_unique<DeviceContext>(DeviceContext::Target::Window, originX, originY);
    dc->setClip(clip);
    return kernel::Handles().insert(std::move(dc));
}

bool CloseScreenDC(HDC dc)
{
    DeviceContext* context = LookupDC(dc);
    if (!context || context->target() != DeviceContext::Target::Window)
        return false;
    return kernel::Handles().erase(dc);
}

DeviceContext* LookupDC(HDC dc)
{
    return kernel::Handles().get<DeviceContext>(dc, kernel::ObjectKind::DeviceContext);
}

bool IsSelected(HGDIOBJ object)
{
    const auto& dcs = AllDCs();
    return std::any_of(dcs.begin(), dcs.end(), [&](const DeviceContext* dc) { return dc->holds(object); });
}

DeviceContext* DefaultBitmapOwner(HBITMAP bitmap)
{
    // Screen DCs have 0 as their default bitmap, which a 0 argument must not match.
    for (DeviceContext* dc : AllDCs())
        if (bitmap && dc->defaultBitmap() == bitmap)
            return dc;
    return nullptr;
}

}  // namespace gdi
