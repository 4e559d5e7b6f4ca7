// The shooting effect: the state that the saver window's procedure sets when
// the window is created and the effect reads on every tick, and the effect's
// steps.
#pragma once

#include "win31.h"

#include <cstdint>

// Screen size in pixels, measured when the saver window is created.
extern std::int16_t ScreenWidth;
extern std::int16_t ScreenHeight;

// The whole screen as it was when the saver window was created: what the
// wipe uncovers. 0 while there is none.
extern HBITMAP ScreenSnapshot;

// A WAVE resource of the module, kept loaded and locked while the saver runs.
struct SaverSound {
    HGLOBAL handle;    // the loaded resource; 0 when not loaded
    const void* data;  // the locked image, a complete RIFF WAVE file; null when absent
};

// "S1", the shot heard before a hole is drawn, and "S2", the crack after it.
constexpr int SoundCount = 2;
extern SaverSound SaverSounds[SoundCount];

// Ticks taken so far in the current cycle of holes and wipe.
extern std::int16_t HoleCounter;

// Takes a copy of the whole screen as it is now into ScreenSnapshot, as the
// saver window does when it is created.
void TakeSnapshot();

// Shoots one hole with its eight cracks into the picture on the window.
void DrawHole(HWND window);

// One timer tick: a hole on ticks 1 to N of a cycle, the wipe on tick N + 1.
void EffectTick(HWND window);

// Blacks the screen out with a frame closing in from the edges, then uncovers
// the snapshot from the centre outwards.
void BlackOutAndRestore(HWND window);
