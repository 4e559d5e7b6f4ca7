/*
 * Checks how the SDL display's settings are read from text and from the environment. ParsePace and
 * ParseWindowId return no value for text they refuse. SdlSettingsFromEnvironment reads both
 * variables and either fills the settings or returns false with a message. ScopedVariable sets the
 * variables for one table row and puts the old values back before the next.
 */
#include "display/sdl_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace display_test {
namespace {

TEST(SdlSettingsTest, PaceIsANonNegativeNumber)
{
    // The whole text must be a finite number. Refusing "2x", " 2", "nan" and "inf" takes checks
    // beyond strtod, which accepts or skips past such input.
    const struct {
        const char* text;
        std::optional<double> pace;
    } cases[] = {
        {"2", 2.0},     {"0.5", 0.5},        {"0", 0.0},          {"10", 10.0},     {"", std::nullopt},
        {"-1", std::nullopt}, {"fast", std::nullopt}, {"2x", std::nullopt}, {"nan", std::nullopt},
        {"inf", std::nullopt}, {" 2", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(display::ParsePace(c.text), c.pace) << '"' << c.text << '"';
}

TEST(SdlSettingsTest, WindowIdIsDecimalOrHexadecimal)
{
    // Zero is refused because X uses 0 for no window. A number too large for unsigned long is
    // refused too, not cut down to its low bits.
    const struct {
        const char* text;
        std::optional<unsigned long> id;
    } cases[] = {
        {"12582919", 12582919ul}, {"0xC00007", 0xC00007ul}, {"0X1f", 0x1Ful},     {"0", std::nullopt},
        {"0x", std::nullopt},     {"", std::nullopt},       {"-5", std::nullopt}, {"12abc", std::nullopt},
        {"0x12g", std::nullopt},  {"99999999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(display::ParseWindowId(c.text), c.id) << '"' << c.text << '"';
}

// Sets an environment variable for the test's length, as it was before afterwards.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name)
    {
        // The old value is copied into a string because a later setenv or unsetenv may invalidate
        // the pointer that getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        // A null value removes the variable, while "" leaves it set but empty; the table below
        // tests both.
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, perhaps over a newer value.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Just the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    // Empty when the variable was not set before, which the destructor must tell apart from a
    // variable set to "".
    std::optional<std::string> old_;
};

TEST(SdlSettingsTest, EnvironmentSetsPaceAndForeignWindow)
{
    const struct {
        const char* pace;
        const char* window;
        bool ok;
        double expectedPace;
        std::optional<unsigned long> expectedWindow;
        const char* messageNames;  // what a failure's message must name
    } cases[] = {
        {nullptr, nullptr, true, display::kDefaultPace, std::nullopt, ""},
        {"0", nullptr, true, 0.0, std::nullopt, ""},
        {"3.5", "0x400001", true, 3.5, 0x400001ul, ""},
        {"", "", true, display::kDefaultPace, std::nullopt, ""},
        {"slow", nullptr, false, 0, std::nullopt, "POCKMARK_PACE"},
        {nullptr, "window", false, 0, std::nullopt, "XSCREENSAVER_WINDOW"},
    };
    for (const auto& c : cases) {
        ScopedVariable pace("POCKMARK_PACE", c.pace);
        ScopedVariable window("XSCREENSAVER_WINDOW", c.window);
        // Fresh for each row, so a default that is expected cannot be a value left by the row
        // before.
        display::SdlSettings settings;
        std::string error;
        bool ok = display::SdlSettingsFromEnvironment(settings, error);
        ASSERT_EQ(ok, c.ok) << error;
        if (ok) {
            EXPECT_EQ(settings.pace, c.expectedPace);
            EXPECT_EQ(settings.foreignWindow, c.expectedWindow);
        } else {
            // The message must name the variable at fault and stay on one line. On failure the
            // settings are not looked at, so the expected values in those rows do not matter.
            EXPECT_NE(error.find(c.messageNames), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        }
    }
}

}  // namespace
}  // namespace display_test
