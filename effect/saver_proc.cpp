#include "effect/effect.h"
#include "effect/random.h"
#include "host/dismissal.h"
#include "host/entry.h"
#include "host/exports.h"
#include "settings/settings.h"
#include "settings/texts.h"

namespace {

constexpr UINT EffectTimerId = 200;
constexpr UINT EffectTimerPeriod = 1000;
constexpr char SoundType[] = "WAVE";
constexpr char SoundNameFormat[] = "S%i";

// What SetTimer answered: nonzero while the effect's timer runs.
UINT TimerResult = 0;

void LoadSounds()
{
    for (int n = 1; n <= SoundCount; ++n) {
        SaverSound& sound = SaverSounds[n - 1];
        char name[8];
        wsprintf(name, SoundNameFormat, n);
        HRSRC found = FindResource(SaverInstance, name, SoundType);
        if (!found)
            continue;
        sound.handle = LoadResource(SaverInstance, found);
        if (!sound.handle)
            continue;
        sound.data = LockResource(sound.handle);
    }
}

// The window comes up: settings, screen size, the desktop's picture, the
// random source, the timer and the sounds, in this order.
void CreateEffect(HWND window)
{
    LoadSaverTexts();
    SaverSettings.holesPerCycle = ReadHolesPerCycle();
    SaverSettings.sound = ReadSound();
    ScreenWidth = static_cast<std::int16_t>(GetSystemMetrics(SM_CXSCREEN));
    ScreenHeight = static_cast<std::int16_t>(GetSystemMetrics(SM_CYSCREEN));
    if (ScreenSnapshot) {
        DeleteObject(ScreenSnapshot);
        ScreenSnapshot = 0;
    }
    TakeSnapshot();
    effect::srand(static_cast<WORD>(GetTickCount() & 0xFFFF));
    TimerResult = SetTimer(window, EffectTimerId, EffectTimerPeriod, nullptr);
    LoadSounds();
}

// The window goes: the timer, the picture and the sounds are given back.
void DestroyEffect(HWND window)
{
    if (TimerResult)
        KillTimer(window, EffectTimerId);
    TimerResult = 0;
    if (ScreenSnapshot) {
        DeleteObject(ScreenSnapshot);
        ScreenSnapshot = 0;
    }
    // Nothing may still play from the images about to be freed.
    sndPlaySound(nullptr, 0);
    for (SaverSound& sound : SaverSounds) {
        if (sound.data)
            GlobalUnlock(sound.handle);
        if (sound.handle)
            FreeResource(sound.handle);
        sound = SaverSound{0, nullptr};
    }
}

}  // namespace

void TakeSnapshot()
{
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC memory = CreateCompatibleDC(screen);
    ScreenSnapshot = CreateCompatibleBitmap(screen, ScreenWidth, ScreenHeight);
    SelectObject(memory, ScreenSnapshot);
    BitBlt(memory, 0, 0, ScreenWidth, ScreenHeight, screen, 0, 0, SRCCOPY);
    DeleteDC(screen);
    DeleteDC(memory);
}

LRESULT SCREENSAVERPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        CreateEffect(window);
        break;
    case WM_DESTROY:
        DestroyEffect(window);
        break;
    case WM_ERASEBKGND:
        // The background is never erased: the desktop stays under the holes.
        return 0;
    case WM_TIMER:
        // Every tick, whatever its timer, moves the effect on.
        EffectTick(window);
        break;
    default:
        break;
    }
    return SaverDefaultProc(window, message, wParam, lParam);
}
