// How the resource and module services show in the relay trace.
#include "kernel/module.h"
#include "kernel/relay.h"
#include "resource_module.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Formats a handle as the trace does, in four uppercase digits; a 16-bit value takes six
// characters and the terminator, so 8 bytes are enough. The tests need it because handles are
// known only once the calls have run, and the expected lines are built from those results.
std::string Hex(WORD handle)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", handle);
    return text;
}

// GoogleTest constructs the members before SetUp, so the module is in place before the trace opens
// and its construction adds no lines to the file. A failed open ends the test before its body
// runs.
class ResourceTraceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(kernel::relay::Open(path_.c_str())); }
    void TearDown() override { std::remove(path_.c_str()); }

    // The lines written so far; the clock stands at 0 without a display.
    std::vector<std::string> Lines()
    {
        // Closing comes first so that the file is complete when read. It also ends the trace, so a
        // test calls this once, after its last traced call.
        kernel::relay::Close();
        std::ifstream in(path_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // The process id keeps test processes that run side by side from sharing a file.
    std::string path_ = ::testing::TempDir() + "resource_trace_" + std::to_string(::getpid()) + ".txt";
    ResourceModule module_;
};

TEST_F(ResourceTraceTest, SoundLoadingShowsHandlesNamesAndTheLockedResource)
{
    HRSRC found = FindResource(ResourceModule::kInstance, "S1", "WAVE");
    HGLOBAL loaded = LoadResource(ResourceModule::kInstance, found);
    LockResource(loaded);
    GlobalUnlock(loaded);
    FreeResource(loaded);
    // The handle value is kept after the resource is freed, so this second lock must show as NULL.
    LockResource(loaded);
    // Names show in quotes but integer ids as plain numbers: 2003 for the dialog and 5 for
    // RT_DIALOG.
    HRSRC dialog = FindResource(ResourceModule::kInstance, MAKEINTRESOURCE(2003), RT_DIALOG);
    const std::string instance = Hex(ResourceModule::kInstance);
    std::vector<std::string> expected = {
        "0 FindResource(" + instance + ", \"S1\", \"WAVE\") = " + Hex(found),
        "0 LoadResource(" + instance + ", " + Hex(found) + ") = " + Hex(loaded),
        "0 LockResource(" + Hex(loaded) + ") = <WAVE \"S1\">",
        "0 GlobalUnlock(" + Hex(loaded) + ") = 0",
        "0 FreeResource(" + Hex(loaded) + ") = 0",
        "0 LockResource(" + Hex(loaded) + ") = NULL",
        "0 FindResource(" + instance + ", 2003, 5) = " + Hex(dialog),
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(ResourceTraceTest, LoadStringShowsTheTextItLoaded)
{
    char text[40];
    LoadString(ResourceModule::kInstance, 1007, text, sizeof text);
    // A size of 12 leaves room for 11 characters, so the trace must show the cut text with its
    // trailing space, not the full string.
    LoadString(ResourceModule::kInstance, 1004, text, 12);
    LoadString(ResourceModule::kInstance, 1010, text, sizeof text);
    const std::string instance = Hex(ResourceModule::kInstance);
    std::vector<std::string> expected = {
        "0 LoadString(" + instance + ", 1007, \"ScreenSaver.Pockmark\", 40) = 20",
        "0 LoadString(" + instance + ", 1004, \"The values \", 12) = 11",
        "0 LoadString(" + instance + ", 1010, \"\", 40) = 0",
    };
    EXPECT_EQ(Lines(), expected);
}

LRESULT ExportedProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

TEST_F(ResourceTraceTest, ProceduresShowByTheirExportedNames)
{
    // Going by way of void (*)() keeps compilers that check casts between unlike function types
    // from warning.
    FARPROC proc = reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&ExportedProc));
    const PLATFORMEXPORT exports[] = {{"EXPORTEDPROC", 3, proc}};
    PLATFORMMODULE module{"Named", "", "WINDOWS", 0, 0, exports, 1, nullptr, 0, 0};
    kernel::SetModule(&module, 0x0400);
    // Looked up by ordinal, yet the trace must give the export's name.
    FARPROC found = GetProcAddress(0x0400, MAKEINTRESOURCE(3));
    FARPROC instance = MakeProcInstance(found, 0x0400);
    FreeProcInstance(instance);
    GetProcAddress(0, "RegisterPenApp");
    // `module` and `exports` are locals, so the registration is withdrawn before they go out of
    // scope.
    kernel::SetModule(nullptr, 0);
    std::vector<std::string> expected = {
        "0 GetProcAddress(0x0400, 3) = EXPORTEDPROC",
        "0 MakeProcInstance(EXPORTEDPROC, 0x0400) = EXPORTEDPROC",
        "0 FreeProcInstance(EXPORTEDPROC)",
        "0 GetProcAddress(0x0000, \"RegisterPenApp\") = NULL",
    };
    EXPECT_EQ(Lines(), expected);
}

}  // namespace
