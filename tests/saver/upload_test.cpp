// What the display uploads of the saver's drawing: every pixel that changed,
// and little else, for a hole and for each frame of the wipe.
#include "effect/effect.h"
#include "effect/random.h"

#include "effect_screen.h"
#include "paced_screen.h"

#include <gtest/gtest.h>

namespace {

using display::DamageList;

struct UploadCase {
    int width;
    int height;
    std::size_t rectLimit;
};

// The shared-memory display's clip list, and a display that pays per rectangle.
const UploadCase kCases[] = {
    {640, 480, DamageList::kClipListLimit},
    {1920, 1080, DamageList::kClipListLimit},
    {1920, 1080, DamageList::kDefaultLimit},
};

TEST(UploadTest, AHoleSendsItsPixelsAndAtMostAsManyAgain)
{
    for (const UploadCase& c : kCases) {
        for (unsigned seed : {1u, 2u, 77u}) {
            EffectScreen scene(c.width, c.height, false);
            scene.paintDesktop();
            PacedScreen paced(c.rectLimit, true);
            effect::srand(seed);
            DrawHole(scene.window());
            paced.show();
            const std::string what =
                std::to_string(c.width) + "x" + std::to_string(c.height) + ", seed " + std::to_string(seed);
            ASSERT_EQ(paced.frames.size(), 1u) << what;
            const PacedScreen::Frame& frame = paced.frames[0];
            EXPECT_GT(frame.changed, 2000) << what;
            EXPECT_EQ(frame.missed, 0) << what;
            EXPECT_LE(frame.rects, c.rectLimit) << what;
            // Past the limit whole tiles go instead, as small as it allows.
            if (c.rectLimit == DamageList::kClipListLimit) {
                EXPECT_LE(frame.sent, 2 * frame.changed) << what << ": " << frame.changed << " changed";
            }
        }
    }
}

TEST(UploadTest, EachWipeFrameSendsWhatChangedAndAtMostATenthMore)
{
    for (const UploadCase& c : kCases) {
        if (c.rectLimit != DamageList::kClipListLimit)
            continue;
        EffectScreen scene(c.width, c.height, false);
        scene.paintDesktop();
        scene.takeSnapshot();
        PacedScreen paced(c.rectLimit, true);
        BlackOutAndRestore(scene.window());
        paced.show();
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        // About a second at 60 frames a second.
        EXPECT_GT(paced.frames.size(), 40u) << size;
        EXPECT_LT(paced.frames.size(), 70u) << size;
        std::int64_t changed = 0;
        for (std::size_t i = 0; i < paced.frames.size(); ++i) {
            const PacedScreen::Frame& frame = paced.frames[i];
            changed += frame.changed;
            EXPECT_EQ(frame.missed, 0) << size << ", frame " << i;
            EXPECT_LE(frame.sent * 10, frame.changed * 11) << size << ", frame " << i << ": " << frame.changed
                                                          << " changed";
        }
        // Two screens' worth: the black-out's and the restore's.
        EXPECT_EQ(changed, 2LL * c.width * c.height) << size;
    }
}

}  // namespace
