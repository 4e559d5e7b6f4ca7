#include "../gdi/screen.h"
#include "../kernel/pen_windows.h"
#include "../kernel/relay.h"
#include "win31.h"

namespace {

// The sizes of the Windows 3.1 look on a VGA screen. Long only as a table is:
// one case per metric.
int Metric(int index)
{
    gdi::Screen* screen = gdi::CurrentScreen();
    switch (index) {
    case SM_CXSCREEN:
        return screen ? screen->surface().width() : 0;
    case SM_CYSCREEN:
        return screen ? screen->surface().height() : 0;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CXHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_PENWINDOWS:
        return kernel::PenWindowsModule();
    default:
        return 0;
    }
}

}  // namespace

int GetSystemMetrics(int index)
{
    kernel::relay::Call call("GetSystemMetrics");
    call.num(index);
    return call.ret(Metric(index));
}
