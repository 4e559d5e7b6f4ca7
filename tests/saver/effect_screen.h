// A headless screen for the effect: a full-screen window in place of the
// saver's, the effect's state set for that screen, and the state put back to
// its start afterwards.
#pragma once

#include "effect/effect.h"
#include "settings/settings.h"
#include "support/session.h"
#include "traced_call.h"

#include <vector>

class EffectScreen {
public:
    EffectScreen(int width, int height, bool trace = true)
        : session_(Options(width, height, trace)), window_(session_.window())
    {
        ResetEffectState();
        ScreenWidth = static_cast<std::int16_t>(width);
        ScreenHeight = static_cast<std::int16_t>(height);
        SaverSettings.holesPerCycle = HolesDefault;
    }
    ~EffectScreen()
    {
        if (ScreenSnapshot)
            DeleteObject(ScreenSnapshot);
        ResetEffectState();
    }
    EffectScreen(const EffectScreen&) = delete;
    EffectScreen& operator=(const EffectScreen&) = delete;

    HWND window() const { return window_; }
    HeadlessSession& session() { return session_; }
    gdi::Surface& screen() { return session_.screen(); }

    // A desktop picture in which no pixel is black and neighbours differ.
    static gdi::Pixel DesktopPixel(int x, int y)
    {
        return gdi::MakePixel(1 + x % 251, 1 + y % 241, 1 + (7 * x + 3 * y) % 253);
    }
    void paintDesktop()
    {
        gdi::Surface& surface = screen();
        for (int y = 0; y < surface.height(); ++y)
            for (int x = 0; x < surface.width(); ++x)
                surface.setPixel(x, y, DesktopPixel(x, y));
    }

    // Copies the screen into ScreenSnapshot with the saver window's own routine.
    void takeSnapshot() { TakeSnapshot(); }

    // The services called since the last look.
    std::vector<TracedCall> takeCalls()
    {
        std::vector<TracedCall> calls = ParseTracedCalls(session_.traceLines());
        session_.clearTrace();
        return calls;
    }

private:
    static SessionOptions Options(int width, int height, bool trace)
    {
        SessionOptions options;
        options.width = width;
        options.height = height;
        options.trace = trace;
        return options;
    }

    static void ResetEffectState()
    {
        ScreenWidth = 0;
        ScreenHeight = 0;
        ScreenSnapshot = 0;
        for (SaverSound& sound : SaverSounds)
            sound = SaverSound{};
        HoleCounter = 0;
        SaverSettings = SaverSettingsRecord{};
    }

    HeadlessSession session_;
    HWND window_;
};
