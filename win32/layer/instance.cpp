// The previous instance, which Win32 no longer gives a program: a running
// saver holds a named mutex of the session for as long as it runs, and a
// second saver that finds it taken is told of the first. Only the saver
// itself takes it, so an open configuration or change-password dialog never
// keeps a saver from starting.
#define POCKMARK_WIN16_LAYER
#include "layer/layer.h"

namespace win16 {

namespace {

constexpr char kRunningSaver[] = "Local\\Pockmark screen saver running";

// The mutex while this copy runs as the saver, released when the program ends.
class RunningSaver {
public:
    RunningSaver() = default;
    ~RunningSaver()
    {
        if (mutex_)
            ::CloseHandle(mutex_);
    }
    RunningSaver(const RunningSaver&) = delete;
    RunningSaver& operator=(const RunningSaver&) = delete;

    // False when another copy holds it already.
    bool take()
    {
        mutex_ = ::CreateMutexA(nullptr, FALSE, kRunningSaver);
        // Made before: another saver runs. (No mutex at all: none can be told of.)
        return !mutex_ || ::GetLastError() != ERROR_ALREADY_EXISTS;
    }

private:
    HANDLE mutex_ = nullptr;
};

RunningSaver ThisSaver;

}  // namespace

HINSTANCE PreviousSaverInstance(HINSTANCE instance) { return ThisSaver.take() ? nullptr : instance; }

}  // namespace win16
