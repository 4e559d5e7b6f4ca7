// The stock objects and GDI's start-up and shut-down.
#include "../kernel/relay.h"
#include "gdi.h"
#include "objects.h"

#include <array>
#include <optional>

namespace gdi {

namespace {

struct StockDefinition {
    kernel::ObjectKind kind;
    // No colour marks the null objects, so NULL_BRUSH and NULL_PEN are built by the same path as
    // the coloured ones.
    std::optional<Pixel> colour;
};

// Indexed by WHITE_BRUSH (0) to NULL_PEN (8).
constexpr std::array<StockDefinition, NULL_PEN + 1> kStock{{
    {kernel::ObjectKind::Brush, MakePixel(255, 255, 255)},  // WHITE_BRUSH
    {kernel::ObjectKind::Brush, MakePixel(192, 192, 192)},  // LTGRAY_BRUSH
    {kernel::ObjectKind::Brush, MakePixel(128, 128, 128)},  // GRAY_BRUSH
    {kernel::ObjectKind::Brush, MakePixel(64, 64, 64)},     // DKGRAY_BRUSH
    {kernel::ObjectKind::Brush, MakePixel(0, 0, 0)},        // BLACK_BRUSH
    {kernel::ObjectKind::Brush, std::nullopt},              // NULL_BRUSH
    {kernel::ObjectKind::Pen, MakePixel(255, 255, 255)},    // WHITE_PEN
    {kernel::ObjectKind::Pen, MakePixel(0, 0, 0)},          // BLACK_PEN
    {kernel::ObjectKind::Pen, std::nullopt},                // NULL_PEN
}};

// Slot i holds the handle of stock object i; a slot is 0 before Startup and after Shutdown.
std::array<HGDIOBJ, kStock.size()> stockHandles{};
bool started = false;

}  // namespace

void Startup()
{
    // A repeated call would insert nine more objects and overwrite the handles of the first set.
    if (started)
        return;
    for (std::size_t i = 0; i < kStock.size(); ++i) {
        const StockDefinition& stock = kStock[i];
        std::unique_ptr<kernel::Object> object;
        if (stock.kind == kernel::ObjectKind::Pen)
            object = std::make_unique<Pen>(stock.colour);
        else
            object = std::make_unique<Brush>(stock.colour);
        stockHandles[i] = kernel::Handles().insert(std::move(object), true);
    }
    started = true;
}

void Shutdown()
{
    // Ownership went to the handle table in Startup, so only the numbers are forgotten here;
    // clearing started lets the next Startup make a new set.
    stockHandles.fill(0);
    started = false;
}

HGDIOBJ StockObject(int index)
{
    // The index comes straight from the program: a negative one, or SYSTEM_FONT (13) past the last
    // slot (8), gives 0.
    return index >= 0 && index < static_cast<int>(stockHandles.size()) ? stockHandles[static_cast<std::size_t>(index)]
                                                                       : 0;
}

bool IsStockObject(HGDIOBJ object)
{
    // Without this test 0 would match the empty slots while GDI is not started and pass for a
    // stock object.
    if (!object)
        return false;
    for (HGDIOBJ stock : stockHandles)
        if (stock == object)
            return true;
    return false;
}

}  // namespace gdi

HGDIOBJ GetStockObject(int object)
{
    kernel::relay::Call call("GetStockObject");
    call.num(object);
    return call.retHex(gdi::StockObject(object));
}
