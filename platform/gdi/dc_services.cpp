// CreateDC, CreateCompatibleDC, DeleteDC and SelectObject.
#include "../kernel/relay.h"
#include "../kernel/strings.h"
#include "dc.h"
#include "screen.h"

#include <string_view>

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData)
{
    kernel::relay::Call call("CreateDC");
    call.text(driver).text(device).text(output).raw(initData ? "<data>" : "NULL");
    // Only the display driver exists: a DC on the whole screen, above every window.
    gdi::Screen* screen = gdi::CurrentScreen();
    if (!driver || !kernel::EqualNoCase(driver, "DISPLAY") || !screen)
        return call.retHex(0);
    auto dc = std::make_unique<gdi::DeviceContext>(gdi::DeviceContext::Target::Display, 0, 0);
    dc->setClip(gdi::Region(screen->surface().bounds()));
    return call.retHex(kernel::Handles().insert(std::move(dc)));
}

HDC CreateCompatibleDC(HDC dc)
{
    kernel::relay::Call call("CreateCompatibleDC");
    call.hex(dc);
    // Every surface is 32-bit, so any DC (or none: the screen) will do as a model.
    if (dc && !gdi::LookupDC(dc))
        return call.retHex(0);
    HBITMAP defaultBitmap = gdi::MakeBitmap(1, 1);
    if (!defaultBitmap)
        return call.retHex(0);
    return call.retHex(kernel::Handles().insert(std::make_unique<gdi::DeviceContext>(defaultBitmap)));
}

BOOL DeleteDC(HDC dc)
{
    kernel::relay::Call call("DeleteDC");
    call.hex(dc);
    // Window DCs go back with ReleaseDC, not here. The bitmap selected into a
    // memory DC stays alive; only the DC's own default bitmap goes with it.
    gdi::DeviceContext* context = gdi::LookupDC(dc);
    if (!context || context->target() == gdi::DeviceContext::Target::Window)
        return call.ret<BOOL>(FALSE);
    return call.ret<BOOL>(kernel::Handles().erase(dc) ? TRUE : FALSE);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    kernel::relay::Call call("SelectObject");
    call.hex(dc).hex(object);
    gdi::DeviceContext* context = gdi::LookupDC(dc);
    return call.retHex(context ? context->select(object) : 0);
}
