// Messages that another X client sends to a program's window unasked, as an
// attacker at a locked screen would: drag-and-drop, selections and client
// messages, each naming a window that may not exist. And a round trip
// through the program's event loop, to know that it has read them.
#pragma once

#if defined(POCKMARK_HAVE_X11)

#include <X11/Xlib.h>

enum class ForeignMessage {
    XdndEnter,           // a drag comes in, its types listed on the source window
    XdndPosition,        // the drag moves over the window, asking for a status reply
    XdndDrop,            // the drag is dropped, asking for a finished reply
    SelectionRequested,  // the window's selection is asked for, to be written on the requestor
    SelectionCleared,    // the window's selection is taken away
    SelectionNotified,   // a selection that the window never asked for arrives
    Bogus,               // a client message of a type no one knows
};

// A window id that names no window now: one this client made and destroyed.
::Window MissingWindow(Display* x);

// Sends the message to target, naming `named` as its source or requestor.
void SendForeignMessage(Display* x, ::Window target, ForeignMessage message, ::Window named);

// Sends the window manager's _NET_WM_PING to target and waits for the
// answer that a program sends back to the root: true once it came, false
// after timeoutMs. Events before the ping have been read by then.
bool PingAnswered(Display* x, ::Window target, int timeoutMs);

#endif
