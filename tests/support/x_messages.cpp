/*
 * Forges events that normally come from other clients or from the server, and checks afterwards
 * whether the target still responds. Each forged event goes through XSendEvent to the target's
 * window and may name another window as its source, including the destroyed one from
 * MissingWindow. PingAnswered then sends a window manager's ping and waits on the root for its
 * echo, which shows that the target is still handling its messages.
 */
#include "x_messages.h"

#if defined(POCKMARK_HAVE_X11)

#include <X11/Xatom.h>
#include <poll.h>

#include <chrono>

namespace {

// False makes the server create an atom that does not exist yet, so this works for invented names
// too.
Atom AtomOf(Display* x, const char* name) { return XInternAtom(x, name, False); }

void SendClientMessage(Display* x, ::Window target, const char* type, const long (&data)[5])
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = target;
    event.xclient.message_type = AtomOf(x, type);
    event.xclient.format = 32;
    // A format 32 message carries exactly five values, and the array parameter holds the callers
    // to that size.
    for (int i = 0; i < 5; ++i)
        event.xclient.data.l[i] = data[i];
    XSendEvent(x, target, False, NoEventMask, &event);
}

}  // namespace

::Window MissingWindow(Display* x)
{
    ::Window window = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    // Only the id is wanted. The sync makes sure that the window is gone before another client is
    // told about it.
    XDestroyWindow(x, window);
    XSync(x, False);
    return window;
}

void SendForeignMessage(Display* x, ::Window target, ForeignMessage message, ::Window named)
{
    const long source = static_cast<long>(named);
    const long text = static_cast<long>(AtomOf(x, "text/plain"));
    switch (message) {
    case ForeignMessage::XdndEnter:  // version 5, more types than three: read from the source
        // The second value is 0x05000001: the version in the top byte, and the lowest bit set for
        // more than three types.
        SendClientMessage(x, target, "XdndEnter", {source, (5L << 24) | 1, text, 0, 0});
        break;
    case ForeignMessage::XdndPosition:  // at (100, 100) of the root
        // x sits in the upper 16 bits and y in the lower: (100 << 16) | 100 is 6553700.
        SendClientMessage(x, target, "XdndPosition",
                          {source, 0, (100L << 16) | 100, CurrentTime, static_cast<long>(AtomOf(x, "XdndActionCopy"))});
        break;
    case ForeignMessage::XdndDrop:
        SendClientMessage(x, target, "XdndDrop", {source, 0, CurrentTime, 0, 0});
        break;
    case ForeignMessage::SelectionRequested: {
        XEvent event{};
        event.xselectionrequest.type = SelectionRequest;
        event.xselectionrequest.owner = target;
        // An answer would be written to a property of this window, so when it no longer exists the
        // target's reply meets an X error.
        event.xselectionrequest.requestor = named;
        event.xselectionrequest.selection = AtomOf(x, "CLIPBOARD");
        event.xselectionrequest.target = AtomOf(x, "TARGETS");
        event.xselectionrequest.property = AtomOf(x, "POCKMARK_TEST");
        event.xselectionrequest.time = CurrentTime;
        XSendEvent(x, target, False, NoEventMask, &event);
        break;
    }
    case ForeignMessage::SelectionCleared: {
        XEvent event{};
        event.xselectionclear.type = SelectionClear;
        event.xselectionclear.window = target;
        event.xselectionclear.selection = AtomOf(x, "CLIPBOARD");
        event.xselectionclear.time = CurrentTime;
        XSendEvent(x, target, False, NoEventMask, &event);
        break;
    }
    case ForeignMessage::SelectionNotified: {
        XEvent event{};
        event.xselection.type = SelectionNotify;
        event.xselection.requestor = target;
        event.xselection.selection = AtomOf(x, "XdndSelection");
        event.xselection.target = None;
        // Any property other than None says that the conversion succeeded, so the target is
        // invited to read data that nobody put there.
        event.xselection.property = XA_PRIMARY;
        event.xselection.time = CurrentTime;
        XSendEvent(x, target, False, NoEventMask, &event);
        break;
    }
    case ForeignMessage::Bogus:
        SendClientMessage(x, target, "POCKMARK_TEST_NONSENSE", {source, -1, 0x7fffffff, 0, 0});
        break;
    }
    // Sends the buffered event and waits until the server has processed it.
    XSync(x, False);
}

bool PingAnswered(Display* x, ::Window target, int timeoutMs)
{
    ::Window root = DefaultRootWindow(x);
    XWindowAttributes attributes{};
    XGetWindowAttributes(x, root, &attributes);
    // XSelectInput replaces this client's whole mask on the root, so the events already selected
    // are kept in. A client answers a ping by sending it back to the root, where this mask catches
    // it.
    XSelectInput(x, root, attributes.your_event_mask | SubstructureNotifyMask);
    // Each ping carries a new number, so a late answer to an earlier one that timed out is not
    // taken for this one.
    static long token = 0;
    const long sent = ++token;
    const Atom protocols = AtomOf(x, "WM_PROTOCOLS");
    const Atom ping = AtomOf(x, "_NET_WM_PING");
    SendClientMessage(x, target, "WM_PROTOCOLS", {static_cast<long>(ping), sent, static_cast<long>(target), 0, 0});
    XSync(x, False);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Xlib may already have read events into its own queue, where poll cannot see them, so the
        // queue is emptied before sleeping. Events that do not match are dropped.
        while (XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == ClientMessage && event.xclient.message_type == protocols &&
                event.xclient.data.l[0] == static_cast<long>(ping) && event.xclient.data.l[1] == sent)
                return true;
        }
        // Recomputed after each wake-up, so unrelated events do not extend the wait: with 500 ms
        // allowed and 200 gone, poll gets 300. Even a timeout of 0 looks through the queue once.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd connection{ConnectionNumber(x), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
}

#endif
