#include "effect/hole_plan.h"

#include "effect/random.h"

namespace {

// The hole keeps this far from each edge of the screen.
constexpr std::int16_t EdgeMargin = 100;

// The parameters every crack profile is made with.
constexpr std::int16_t ProfileIntervals = 15;
constexpr double ProfileRoughness = 0.1;
constexpr double ProfileScale = 40.0;

// Crack k runs from the centre by steps of (dx, dy); its profile offsets the
// points along y, or along x for the two vertical cracks.
struct CrackDirection {
    std::int16_t dx;
    std::int16_t dy;
    bool offsetAlongX;
};

constexpr CrackDirection CrackDirections[CrackCount] = {
    {32, 24, false},    // lower right
    {-32, -24, false},  // upper left
    {32, -24, false},   // upper right
    {-32, 24, false},   // lower left
    {32, 0, false},     // right
    {-32, 0, false},    // left
    {0, -24, true},     // up
    {0, 24, true},      // down
};

// One coordinate of the centre: a random place at least EdgeMargin from both
// ends of the axis, or the middle when the axis is too short for that.
std::int16_t PickCentre(std::int16_t extent)
{
    const std::int16_t draw = effect::rand();
    const int span = extent - 2 * EdgeMargin;
    if (span <= 0)
        return static_cast<std::int16_t>(extent / 2);
    return static_cast<std::int16_t>(draw % span + EdgeMargin);
}

void LayOutCrack(POINT centre, const CrackDirection& direction, const CrackProfile& profile, CrackPath& path)
{
    for (std::int16_t i = 0; i < CrackPoints; ++i) {
        const std::int16_t along = direction.offsetAlongX ? profile[i] : 0;
        const std::int16_t across = direction.offsetAlongX ? 0 : profile[i];
        path[i].x = static_cast<std::int16_t>(centre.x + direction.dx * i + along);
        path[i].y = static_cast<std::int16_t>(centre.y + direction.dy * i + across);
    }
}

}  // namespace

void PlanHole(std::int16_t width, std::int16_t height, HolePlan& plan)
{
    plan.centre.x = PickCentre(width);
    plan.centre.y = PickCentre(height);
    for (CrackProfile& profile : plan.profiles)
        GenerateCrackProfile(0, 0, ProfileIntervals, ProfileRoughness, ProfileScale, profile);
    for (int k = 0; k < CrackCount; ++k)
        LayOutCrack(plan.centre, CrackDirections[k], plan.profiles[k], plan.cracks[k]);
}
