/*
 * Reads and writes the saver's values through the Windows profile calls. The file name and several
 * keys come from buffers that LoadSaverTexts fills, so that has to run first. The readers only
 * return values and leave SaverSettings to their callers.
 */
#include "settings/settings.h"

#include "host/entry.h"
#include "settings/texts.h"

SaverSettingsRecord SaverSettings = {};

namespace {

// Keys of the saver's own section whose names are not in the string table.
constexpr char HolesKey[] = "Max_Bullets";
constexpr char SoundKey[] = "Sound";

// Room for any signed 16-bit number in decimal.
constexpr int NumberTextSize = 8;

std::int16_t ReadSaverInt(LPCSTR key, int defaultValue)
{
    // The cast keeps the low 16 bits as a signed number: 40000 becomes -25536, which
    // ReadHolesPerCycle then raises to HolesMin.
    return static_cast<std::int16_t>(GetPrivateProfileInt(SaverSection, key, defaultValue, SettingsFile));
}

void WriteSaverInt(LPCSTR key, std::int16_t value)
{
    // The longest text, "-32768", takes 7 bytes with its terminator.
    char text[NumberTextSize];
    wsprintf(text, "%i", static_cast<int>(value));
    WritePrivateProfileString(SaverSection, key, text, SettingsFile);
}

}  // namespace

std::int16_t ReadHolesPerCycle()
{
    // A missing key gives 5, a stored 0 gives 1 and a stored 25 gives 10.
    std::int16_t holes = ReadSaverInt(HolesKey, HolesDefault);
    if (holes < HolesMin)
        holes = HolesMin;
    if (holes > HolesMax)
        holes = HolesMax;
    return holes;
}

std::int16_t ReadSound() { return ReadSaverInt(SoundKey, 0); }

std::int16_t ReadProtection() { return ReadSaverInt(ProtectedKey, 0); }

void ReadStoredPassword(char (&buffer)[PasswordBufferSize])
{
    GetPrivateProfileString(SharedSection, PasswordKey, "", buffer, PasswordBufferSize, SettingsFile);
}

void WriteStoredPassword(LPCSTR storedForm)
{
    WritePrivateProfileString(SharedSection, PasswordKey, storedForm, SettingsFile);
}

void WriteBackSettings(BOOL soundChecked)
{
    SaverSettings.sound = soundChecked ? 1 : 0;
    WritePrivateProfileString(SaverSection, SoundKey, soundChecked ? "1" : "0", SettingsFile);
    WriteSaverInt(ProtectedKey, SaverSettings.protection);
    WriteSaverInt(HolesKey, SaverSettings.holesPerCycle);
}
