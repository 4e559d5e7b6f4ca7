// The saver window on a headless platform with the module's real exports:
// what it holds while it runs, and that its destruction gives all of it back.
#include "effect/effect.h"
#include "host/dismissal.h"
#include "host/entry.h"
#include "host/saver_window.h"
#include "resources/pockmark_module.h"
#include "resources/resource_ids.h"
#include "settings/texts.h"
#include "support/session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LifetimeCase {
    const char* name;
    std::string settings;  // lines of the saver's section
    int ticks;             // timer messages handled before the window goes
};

void PrintTo(const LifetimeCase& c, std::ostream* out) { *out << c.name; }

class SaverWindowLifetime : public testing::TestWithParam<LifetimeCase> {
protected:
    SaverWindowLifetime() : session(Options())
    {
        // What the entry sets up before the saver mode runs.
        SaverInstance = platform::kInstance;
        LoadString(SaverInstance, IDS_SAVERSECTION, SaverSection, SaverSectionSize);
        HoleCounter = 0;
    }
    ~SaverWindowLifetime() override
    {
        SaverWindow = 0;
        MouseOriginSet = 0;
        UnlockPending = 0;
        HoleCounter = 0;
    }

    static SessionOptions Options()
    {
        SessionOptions options;
        options.module = &PockmarkModule;
        return options;
    }

    // Runs the task's loop until that many timer messages have been handled.
    static void HandleTicks(int ticks)
    {
        MSG message;
        while (ticks > 0 && GetMessage(&message, 0, 0, 0)) {
            TranslateMessage(&message);
            DispatchMessage(&message);
            ticks -= message.message == WM_TIMER ? 1 : 0;
        }
    }

    HeadlessSession session;
};

TEST_P(SaverWindowLifetime, HoldsTimerSnapshotAndSoundsUntilDestroyedThenNothing)
{
    const LifetimeCase& c = GetParam();
    session.writeIni("[ScreenSaver.Pockmark]\n" + c.settings);
    const LiveObjects before = session.live();

    ASSERT_EQ(CreateSaverWindow(platform::kInstance, 0), 1);
    ASSERT_NE(SaverWindow, 0);
    const LiveObjects running = session.live();
    EXPECT_EQ(running.windows, before.windows + 1);
    EXPECT_EQ(running.timers, before.timers + 1);
    EXPECT_EQ(running.gdiObjects, before.gdiObjects + 1) << "the snapshot";
    EXPECT_EQ(running.resources, before.resources + 2) << "the two sounds";
    EXPECT_EQ(running.deviceContexts, before.deviceContexts) << "no context outlives creation";

    HandleTicks(c.ticks);
    EXPECT_EQ(session.live(), running) << "a tick keeps nothing it took";

    session.clearTrace();
    EXPECT_TRUE(DestroyWindow(SaverWindow));
    EXPECT_EQ(session.live(), before);
    // Released by the window itself, not left to the platform: the timer, the
    // snapshot, whatever still plays, then each sound's lock and load.
    std::vector<std::string> releases;
    for (const std::string& line : session.traceLines()) {
        std::string name = line.substr(0, line.find('('));
        if (name == "KillTimer" || name == "DeleteObject" || name == "sndPlaySound" || name == "GlobalUnlock" ||
            name == "FreeResource")
            releases.push_back(name);
    }
    EXPECT_EQ(releases, (std::vector<std::string>{"KillTimer", "DeleteObject", "sndPlaySound", "GlobalUnlock",
                                                  "FreeResource", "GlobalUnlock", "FreeResource"}));
    EXPECT_EQ(ScreenSnapshot, 0);
    for (const SaverSound& sound : SaverSounds) {
        EXPECT_EQ(sound.handle, 0);
        EXPECT_EQ(sound.data, nullptr);
    }
    // The window's going ended the loop.
    MSG quit;
    EXPECT_FALSE(GetMessage(&quit, 0, 0, 0));
    EXPECT_EQ(quit.wParam, 0);
}

INSTANTIATE_TEST_SUITE_P(Runs, SaverWindowLifetime,
                         testing::Values(LifetimeCase{"BeforeAnyTick", "", 0},
                                         LifetimeCase{"AfterAHole", "", 1},
                                         LifetimeCase{"AfterTheWipe", "Max_Bullets=1\n", 2},
                                         LifetimeCase{"AfterHolesWithSound", "Sound=1\n", 2}),
                         [](const testing::TestParamInfo<LifetimeCase>& info) { return info.param.name; });

}  // namespace
