// A buffer that held a password is hidden in the trace only while it does:
// once a service writes something else into it, the trace shows that again.
#include "support/session.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool Mentions(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(TraceSecrets, ABufferStopsBeingSecretWhenSomethingElseIsWrittenIntoIt)
{
    HeadlessSession session;
    session.writeIni("[ScreenSaver]\nPassword=SECREQ\n[ScreenSaver.Pockmark]\nName=Visible\n");
    char buffer[21];
    GetPrivateProfileString("ScreenSaver", "Password", "", buffer, sizeof buffer, "control.ini");
    lstrlen(buffer);
    GetPrivateProfileString("ScreenSaver.Pockmark", "Name", "", buffer, sizeof buffer, "control.ini");
    lstrlen(buffer);
    std::vector<std::string> lines = session.traceLines();
    EXPECT_FALSE(Mentions(lines, "SECREQ"));
    EXPECT_TRUE(Mentions(lines, "lstrlen(\"***\") = \"***\""));
    EXPECT_FALSE(Mentions(lines, "= 6"));
    EXPECT_TRUE(Mentions(lines, "lstrlen(\"Visible\") = 7"));
}

}  // namespace
