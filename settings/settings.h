// The saver's settings in "control.ini": holes per cycle, sound and password
// protection in the saver's own section, and the stored password in the
// section that every screen saver shares. Each read and write is one profile
// call made when it is needed; nothing is cached.
#pragma once

#include "win31.h"

#include <cstdint>

struct SaverSettingsRecord {
    std::int16_t holesPerCycle;  // holes in each cycle before the wipe, HolesMin to HolesMax once read
    std::int16_t sound;          // nonzero: play the shot and crack sounds
    std::int16_t protection;     // nonzero: closing the saver asks for the password
};

// Filled by the saver window when it is created and by the configuration
// dialog while it runs.
extern SaverSettingsRecord SaverSettings;

// A password has at most 20 characters; its buffers hold them and the
// terminator, whether typed or in the stored form.
constexpr int PasswordMaxLength = 20;
constexpr int PasswordBufferSize = PasswordMaxLength + 1;

constexpr std::int16_t HolesMin = 1;
constexpr std::int16_t HolesMax = 10;
constexpr std::int16_t HolesDefault = 5;

// "Max_Bullets", default HolesDefault, brought into HolesMin to HolesMax.
std::int16_t ReadHolesPerCycle();

// "Sound", default 0, as stored: any nonzero value means on.
std::int16_t ReadSound();

// "PWProtected", default 0, as stored: any nonzero value means on.
std::int16_t ReadProtection();

// "Password" of the shared section in its stored, scrambled form; empty when
// no password is set.
void ReadStoredPassword(char (&buffer)[PasswordBufferSize]);

// Stores the scrambled form of a new password.
void WriteStoredPassword(LPCSTR storedForm);

// What OK of the configuration dialog writes, in this order: "Sound" from the
// sound box (and the sound field with it), "PWProtected" and "Max_Bullets"
// from their fields.
void WriteBackSettings(BOOL soundChecked);
