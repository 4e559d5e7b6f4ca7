// Messages between Win32 and the saver's 16-bit procedures. Win32 moved some
// fields of WM_COMMAND, WM_HSCROLL, WM_VSCROLL and WM_ACTIVATE between wParam
// and lParam when wParam grew; the saver's procedures get them where Windows
// 3.1 put them. What they hand on to DefWindowProc goes out again as Win32
// sent it.
#define POCKMARK_WIN16_LAYER
#include "layer/layer.h"

namespace win16 {

namespace {

struct Packed16 {
    WPARAM wParam;
    LPARAM lParam;
};

Packed16 Pack16(UINT message, UINT_PTR wParam, LONG_PTR lParam)
{
    const WORD low = LOWORD(wParam);
    const WORD high = HIWORD(wParam);
    switch (message) {
    case WM_COMMAND:
        // Windows 3.1: the id in wParam; the control and the notification code in lParam.
        return {low, MAKELONG(LOWORD(lParam), high)};
    case WM_HSCROLL:
    case WM_VSCROLL:
        // The scroll code in wParam; the thumb position and the scroll bar in lParam.
        return {low, MAKELONG(high, LOWORD(lParam))};
    case WM_ACTIVATE:
        // The state in wParam; the other window and the minimised flag in lParam.
        return {low, MAKELONG(LOWORD(lParam), high)};
    default:
        return {low, lParam};
    }
}

// A message on its way through a saver's window procedure, as Win32 sent it
// and as the procedure got it. Deliveries nest as the procedures re-enter.
struct Delivery {
    HWND window;
    UINT message;
    Packed16 packed;
    UINT_PTR wParam;
    LONG_PTR lParam;
    const Delivery* outer;
};

const Delivery* CurrentDelivery = nullptr;

}  // namespace

LRESULT CallWindowProc16(WNDPROC procedure, HWND window, UINT message, UINT_PTR wParam, LONG_PTR lParam)
{
    if (PreviewHost() && IsPreviewInput(message))
        return ::DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_ERASEBKGND)
        ShowScreenUnder(reinterpret_cast<HDC>(wParam));
    Delivery delivery{window, message, Pack16(message, wParam, lParam), wParam, lParam, CurrentDelivery};
    CurrentDelivery = &delivery;
    LRESULT result = procedure(window, message, delivery.packed.wParam, delivery.packed.lParam);
    CurrentDelivery = delivery.outer;
    return result;
}

INT_PTR CallDialogProc16(DLGPROC procedure, HWND dialog, UINT message, UINT_PTR wParam, LONG_PTR lParam)
{
    const Packed16 packed = Pack16(message, wParam, lParam);
    return procedure(dialog, message, packed.wParam, packed.lParam);
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message being handled goes on as Win32 sent it; any other as given.
    for (const Delivery* d = CurrentDelivery; d; d = d->outer)
        if (d->window == window && d->message == message && d->packed.wParam == wParam &&
            d->packed.lParam == lParam)
            return ::DefWindowProcA(window, message, d->wParam, d->lParam);
    return ::DefWindowProcA(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageA(window, message, wParam, lParam);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, HICON icon, LPARAM lParam)
{
    return ::SendDlgItemMessageA(dialog, id, message, reinterpret_cast<UINT_PTR>(icon), lParam);
}

}  // namespace win16
