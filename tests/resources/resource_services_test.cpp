// FindResource, LoadResource, LockResource, GlobalUnlock, FreeResource and
// SizeofResource on Pockmark's own resources.
#include "kernel/handles.h"
#include "resource_module.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts the handles of the resource kind that are still open, which shows whether a load was
// matched by its free or a refused call left something behind.
std::size_t LiveResources() { return kernel::Handles().live(kernel::ObjectKind::Resource); }

// The name comes before the type, the order FindResource takes them in. FindModuleResource takes
// the type first, so the two calls below pass them the other way round.
struct FindCase {
    const char* what;
    LPCSTR name;
    LPCSTR type;
    bool found;
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.what; }

// String block 63 holds the strings 992 to 1007, since a block has 16 and block 1 starts at 0. The
// text "2003" must not match the number 2003, nor "ICON" the numbered icon type.
const FindCase kFinds[] = {
    {"dialog by number", MAKEINTRESOURCE(2003), RT_DIALOG, true},
    {"icon group by number", MAKEINTRESOURCE(100), RT_GROUP_ICON, true},
    {"string block by number", MAKEINTRESOURCE(63), RT_STRING, true},
    {"sound by name and type", "S1", "WAVE", true},
    {"names ignore case", "s2", "wave", true},
    {"types ignore case", "S2", "Wave", true},
    {"a dialog that is not there", MAKEINTRESOURCE(2004), RT_DIALOG, false},
    {"a sound that is not there", "S3", "WAVE", false},
    {"a number's text is not the number", "2003", RT_DIALOG, false},
    {"the right name of the wrong type", MAKEINTRESOURCE(2003), RT_STRING, false},
    {"a text type does not match a numbered one", MAKEINTRESOURCE(100), "ICON", false},
};

class FindResourceTest : public ::testing::TestWithParam<FindCase> {
protected:
    ResourceModule module_;
};

TEST_P(FindResourceTest, FindsExactlyTheResourcesThatAreThere)
{
    const FindCase& c = GetParam();
    HRSRC found = FindResource(ResourceModule::kInstance, c.name, c.type);
    EXPECT_EQ(found != 0, c.found) << c.what;
    if (found) {
        // The entry is looked up a second way, straight in the module's table, so the size is
        // checked against the resource itself.
        const PLATFORMRESOURCE* resource = kernel::FindModuleResource(c.type, c.name);
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(SizeofResource(ResourceModule::kInstance, found), resource->size);
    }
}

INSTANTIATE_TEST_SUITE_P(Lookups, FindResourceTest, ::testing::ValuesIn(kFinds));

TEST(ResourceServices, AnotherInstanceHasNoResources)
{
    ResourceModule module;
    EXPECT_EQ(FindResource(0, "S1", "WAVE"), 0);
    EXPECT_EQ(FindResource(ResourceModule::kInstance + 1, "S1", "WAVE"), 0);
    // A good handle is needed here so that the two refusals that follow can only be due to the
    // wrong instance.
    HRSRC found = FindResource(ResourceModule::kInstance, "S1", "WAVE");
    ASSERT_NE(found, 0);
    EXPECT_EQ(LoadResource(ResourceModule::kInstance + 1, found), 0);
    EXPECT_EQ(SizeofResource(ResourceModule::kInstance + 1, found), 0u);
    EXPECT_EQ(LiveResources(), 0u);
}

// No ResourceModule is made here; kInstance is a static constant and can be used without one. The
// test relies on earlier objects having cleared the module when they were destroyed.
TEST(ResourceServices, WithoutAModuleNothingIsFound)
{
    EXPECT_EQ(FindResource(ResourceModule::kInstance, "S1", "WAVE"), 0);
    char text[8] = "x";
    EXPECT_EQ(LoadString(ResourceModule::kInstance, 1007, text, sizeof text), 0);
}

TEST(ResourceServices, LockedDataIsTheResourceItselfUntilFreed)
{
    ResourceModule module;
    HRSRC found = FindResource(ResourceModule::kInstance, "S1", "WAVE");
    HGLOBAL loaded = LoadResource(ResourceModule::kInstance, found);
    ASSERT_NE(loaded, 0);
    EXPECT_EQ(LiveResources(), 1u);

    void* data = LockResource(loaded);
    // Equal addresses mean that locking hands out the module's own bytes and not a copy.
    EXPECT_EQ(data, ResourceModule::Data("WAVE", "S1").data());
    EXPECT_EQ(LockResource(loaded), data) << "a second lock gives the same data";
    // GlobalUnlock returns nonzero while locks remain. Two locks were taken, so the first call
    // gives TRUE, the second FALSE, and a third stays FALSE without going below zero.
    EXPECT_TRUE(GlobalUnlock(loaded)) << "one lock is left";
    EXPECT_FALSE(GlobalUnlock(loaded)) << "the last lock is gone";
    EXPECT_FALSE(GlobalUnlock(loaded)) << "nothing is left to unlock";

    // FreeResource reports success as FALSE, so the nonzero result of the second call is the
    // refusal.
    EXPECT_EQ(FreeResource(loaded), FALSE) << "freed";
    EXPECT_EQ(LiveResources(), 0u);
    EXPECT_NE(FreeResource(loaded), FALSE) << "a freed handle cannot be freed again";
    EXPECT_EQ(LockResource(loaded), nullptr);
}

TEST(ResourceServices, EveryLoadIsCountedUntilItsFree)
{
    ResourceModule module;
    std::vector<HGLOBAL> loaded;
    // S1 is loaded twice, and the two loads must count separately although they share one
    // resource.
    for (LPCSTR name : {"S1", "S2", "S1"})
        loaded.push_back(
            LoadResource(ResourceModule::kInstance, FindResource(ResourceModule::kInstance, name, "WAVE")));
    loaded.push_back(LoadResource(ResourceModule::kInstance,
                                  FindResource(ResourceModule::kInstance, MAKEINTRESOURCE(2000), RT_DIALOG)));
    for (HGLOBAL handle : loaded)
        ASSERT_NE(handle, 0);
    EXPECT_EQ(LiveResources(), loaded.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        EXPECT_NE(LockResource(loaded[i]), nullptr);
        // The handle is still locked at this point, and freeing it must succeed all the same. With
        // four loads the count goes 3, 2, 1, 0.
        EXPECT_EQ(FreeResource(loaded[i]), FALSE);
        EXPECT_EQ(LiveResources(), loaded.size() - i - 1);
    }
}

TEST(ResourceServices, HandlesThatNameNoResourceAreRefused)
{
    ResourceModule module;
    // The bad handles are the null one, one beyond the number of resources and the largest 16-bit
    // value.
    for (HRSRC bad : {HRSRC(0), static_cast<HRSRC>(PockmarkResourceCount + 1), HRSRC(0xFFFF)}) {
        SCOPED_TRACE("resource handle " + std::to_string(bad));
        EXPECT_EQ(LoadResource(ResourceModule::kInstance, bad), 0);
        EXPECT_EQ(SizeofResource(ResourceModule::kInstance, bad), 0u);
    }
    for (HGLOBAL bad : {HGLOBAL(0), HGLOBAL(0x1234)}) {
        EXPECT_EQ(LockResource(bad), nullptr);
        EXPECT_FALSE(GlobalUnlock(bad));
        EXPECT_NE(FreeResource(bad), FALSE);
    }
    // The refused loads must not have opened a handle on their way to failing.
    EXPECT_EQ(LiveResources(), 0u);
}

}  // namespace
