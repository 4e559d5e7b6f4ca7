#include "effect/effect.h"
#include "effect/hole_plan.h"
#include "settings/settings.h"

namespace {

// Half the side of the box the hole's disc is drawn in.
constexpr std::int16_t HoleRadius = 6;

// Plays a loaded sound to its end; an absent one is skipped.
void PlaySaverSound(const SaverSound& sound)
{
    if (sound.data)
        sndPlaySound(static_cast<LPCSTR>(sound.data), SND_MEMORY | SND_NODEFAULT);
}

}  // namespace

void DrawHole(HWND window)
{
    HolePlan plan;
    PlanHole(ScreenWidth, ScreenHeight, plan);

    HDC dc = GetDC(window);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    if (SaverSettings.sound)
        PlaySaverSound(SaverSounds[0]);
    const POINT centre = plan.centre;
    Ellipse(dc, centre.x - HoleRadius, centre.y - HoleRadius, centre.x + HoleRadius, centre.y + HoleRadius);
    for (const CrackPath& crack : plan.cracks)
        Polyline(dc, crack.data(), CrackPoints);
    if (SaverSettings.sound)
        PlaySaverSound(SaverSounds[1]);
    ReleaseDC(window, dc);
}
