// GetModuleHandle, GetProcAddress by name and by ordinal, procedure
// instances, and the Pen Windows stand-in.
#include "kernel/module.h"
#include "kernel/pen_windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// The tests compare the addresses of these three procedures and do not call them, so the return
// values play no part in the results.
LRESULT FirstProc(HWND, UINT, WPARAM, LPARAM) { return 1; }
BOOL SecondProc(HWND, UINT, WPARAM, LPARAM) { return 2; }
BOOL NeverMadeProc(HWND, UINT, WPARAM, LPARAM) { return 3; }

// The callers cast to void (*)() first, and this casts on to FARPROC, so procedures of different
// signatures end up as one comparable type.
FARPROC AsFarProc(void (*proc)()) { return reinterpret_cast<FARPROC>(proc); }
const FARPROC kFirst = AsFarProc(reinterpret_cast<void (*)()>(&FirstProc));
const FARPROC kSecond = AsFarProc(reinterpret_cast<void (*)()>(&SecondProc));

// The ordinals leave a gap on purpose of the lookups below: ordinal 2 must find nothing although
// the table has two entries, which tells a search by ordinal from an index into the table.
const PLATFORMEXPORT kExports[] = {
    {"FIRSTPROC", 1, kFirst},
    {"SECONDPROC", 7, kSecond},
};

constexpr HINSTANCE kInstance = 0x0300;

// The module is set before each test and taken away afterwards, so handles, exports and the count
// of procedure instances do not carry over to the next one.
class ModuleServicesTest : public ::testing::Test {
protected:
    void SetUp() override { kernel::SetModule(&module_, kInstance); }
    void TearDown() override { kernel::SetModule(nullptr, 0); }

    // The 2 is the length of kExports and must change with it. The null pointer and 0 after it
    // mean that this module has no resources.
    PLATFORMMODULE module_{"Testmod", "a module of tests", "WINDOWS", 0, 0, kExports, 2, nullptr, 0};
};

// The name field holds either text or an ordinal wrapped by MAKEINTRESOURCE, just as
// GetProcAddress takes both through one parameter.
struct LookupCase {
    const char* what;
    HMODULE module;
    LPCSTR name;
    FARPROC expected;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.what; }

// Names match whatever their case but must match in full, so FIRST does not find FIRSTPROC. The
// last two cases use a good name with a wrong module handle.
const LookupCase kLookups[] = {
    {"name as exported", kInstance, "FIRSTPROC", kFirst},
    {"name in small letters", kInstance, "secondproc", kSecond},
    {"name in mixed case", kInstance, "FirstProc", kFirst},
    {"ordinal", kInstance, MAKEINTRESOURCE(7), kSecond},
    {"ordinal 1", kInstance, MAKEINTRESOURCE(1), kFirst},
    {"an ordinal that is not exported", kInstance, MAKEINTRESOURCE(2), nullptr},
    {"ordinal 0", kInstance, MAKEINTRESOURCE(0), nullptr},
    {"a name that is not exported", kInstance, "THIRDPROC", nullptr},
    {"a prefix of an exported name", kInstance, "FIRST", nullptr},
    {"no module", 0, "FIRSTPROC", nullptr},
    {"another module", kInstance + 1, "FIRSTPROC", nullptr},
};

// ModuleServicesTest already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ProcAddressTest : public ModuleServicesTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ProcAddressTest, FindsExportsOfTheModuleOnly)
{
    const LookupCase& c = GetParam();
    EXPECT_EQ(GetProcAddress(c.module, c.name), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Lookups, ProcAddressTest, ::testing::ValuesIn(kLookups));

TEST_F(ModuleServicesTest, ModuleHandleByNameIgnoringCase)
{
    EXPECT_EQ(GetModuleHandle("Testmod"), kInstance);
    EXPECT_EQ(GetModuleHandle("TESTMOD"), kInstance);
    EXPECT_EQ(GetModuleHandle("Other"), 0);
    EXPECT_EQ(GetModuleHandle(nullptr), 0);
}

TEST_F(ModuleServicesTest, ProcedureInstancesAreCountedUntilFreed)
{
    EXPECT_EQ(kernel::LiveProcInstances(), 0u);
    // a and b are the same pointer, since an instance is the procedure itself. The count must
    // therefore be kept per call of MakeProcInstance, not per distinct address.
    FARPROC a = MakeProcInstance(kFirst, kInstance);
    FARPROC b = MakeProcInstance(kFirst, kInstance);
    FARPROC c = MakeProcInstance(kSecond, kInstance);
    EXPECT_EQ(a, kFirst) << "the instance calls the procedure itself";
    EXPECT_EQ(c, kSecond);
    EXPECT_EQ(kernel::LiveProcInstances(), 3u);
    EXPECT_EQ(MakeProcInstance(nullptr, kInstance), nullptr);
    EXPECT_EQ(kernel::LiveProcInstances(), 3u) << "no procedure, no instance";

    // This takes away one of the two instances of kFirst and leaves the other for b. The count
    // then goes 3, 2, 1, 0 as c and b follow, with the refused calls between them changing
    // nothing.
    FreeProcInstance(a);
    EXPECT_EQ(kernel::LiveProcInstances(), 2u);
    FreeProcInstance(nullptr);
    FreeProcInstance(AsFarProc(reinterpret_cast<void (*)()>(&NeverMadeProc)));
    EXPECT_EQ(kernel::LiveProcInstances(), 2u) << "freeing what was not made frees nothing";
    FreeProcInstance(c);
    // The second call finds no instance of kSecond left and must not take the remaining one of
    // kFirst.
    FreeProcInstance(c);
    EXPECT_EQ(kernel::LiveProcInstances(), 1u) << "an instance is freed once";
    FreeProcInstance(b);
    EXPECT_EQ(kernel::LiveProcInstances(), 0u);
}

TEST_F(ModuleServicesTest, AModuleStartsWithoutProcedureInstances)
{
    // The instance is left unfreed, so the 0 below can only come from setting the module again.
    MakeProcInstance(kFirst, kInstance);
    kernel::SetModule(&module_, kInstance);
    EXPECT_EQ(kernel::LiveProcInstances(), 0u);
}

// Sets POCKMARK_PENWINDOWS (or removes it) for one test.
class PenKnob {
public:
    explicit PenKnob(const char* value)
    {
        // The old value is copied into a string because the pointer from getenv may no longer be
        // good once setenv has run.
        if (const char* old = std::getenv(kName))
            saved_ = old;
        if (value)
            setenv(kName, value, 1);
        else
            unsetenv(kName);
    }
    // A variable that was unset before is removed again rather than set to an empty text.
    ~PenKnob()
    {
        if (saved_)
            setenv(kName, saved_->c_str(), 1);
        else
            unsetenv(kName);
    }

private:
    static constexpr const char* kName = "POCKMARK_PENWINDOWS";
    // Empty optional means the variable was not set, which differs from being set to an empty
    // text.
    std::optional<std::string> saved_;
};

struct PenCase {
    const char* knob;
    bool present;
};

void PrintTo(const PenCase& c, std::ostream* os) { *os << "POCKMARK_PENWINDOWS=" << (c.knob ? c.knob : "(unset)"); }

// Just the text "1" turns the module on; being set to something else, such as "yes", is not
// enough.
const PenCase kPenCases[] = {{nullptr, false}, {"0", false}, {"", false}, {"yes", false}, {"1", true}};

class PenWindowsTest : public ModuleServicesTest, public ::testing::WithParamInterface<PenCase> {};

TEST_P(PenWindowsTest, RegisterPenAppIsFoundOnlyWhenPenWindowsIsThere)
{
    // The knob has to be in place before the module is asked for, and it lasts until the end of
    // the test.
    PenKnob knob(GetParam().knob);
    HMODULE pen = kernel::PenWindowsModule();
    EXPECT_EQ(pen != 0, GetParam().present);
    EXPECT_NE(pen, kInstance);
    // In the cases without Pen Windows pen is 0, and the lookup must then give null rather than
    // search the running module.
    FARPROC registerPenApp = GetProcAddress(pen, "RegisterPenApp");
    EXPECT_EQ(registerPenApp != nullptr, GetParam().present);
    EXPECT_EQ(GetProcAddress(0, "RegisterPenApp"), nullptr);
    EXPECT_EQ(GetProcAddress(kInstance, "RegisterPenApp"), nullptr) << "the saver's module does not export it";
}

INSTANTIATE_TEST_SUITE_P(Knob, PenWindowsTest, ::testing::ValuesIn(kPenCases));

TEST_F(ModuleServicesTest, RegisterPenAppRecordsTheRegistration)
{
    PenKnob knob("1");
    HMODULE pen = kernel::PenWindowsModule();
    // The lookup is in small letters, so this also checks that the pen module's names ignore case.
    // The double cast turns the generic pointer back into the type it is called through.
    auto registerPenApp =
        reinterpret_cast<REGISTERPENAPP>(reinterpret_cast<void (*)()>(GetProcAddress(pen, "registerpenapp")));
    ASSERT_NE(registerPenApp, nullptr);
    EXPECT_EQ(GetProcAddress(pen, "UnregisterPenApp"), nullptr) << "RegisterPenApp is the only export";
    EXPECT_EQ(GetProcAddress(pen, MAKEINTRESOURCE(1)), nullptr);
    EXPECT_FALSE(kernel::PenAppRegistered());
    // The second argument sets the recorded state: TRUE registers and FALSE takes it back, which
    // also leaves nothing registered for later tests.
    registerPenApp(RPA_DEFAULT, TRUE);
    EXPECT_TRUE(kernel::PenAppRegistered());
    registerPenApp(RPA_DEFAULT, FALSE);
    EXPECT_FALSE(kernel::PenAppRegistered());
}

}  // namespace
