#include "password/scramble.h"

namespace {

// The bytes a mask step may write: printable, and none of space, '=', '['
// or ']'; above 0x7E only the two single quotes 0x91, 0x92 and 0xA0 to 0xFF.
bool IsAccepted(BYTE value)
{
    if (value >= 0xA0)
        return true;
    if (value == 0x91 || value == 0x92)
        return true;
    return value >= 0x21 && value <= 0x7E && value != 0x3D && value != 0x5B && value != 0x5D;
}

// One pass over the n characters, starting at first and moving by step
// (+1 forward, -1 backward). Each byte is masked with the length, then with
// ScrambleMask at the first position or with its index and the neighbour
// that this pass has just replaced.
void ScramblePass(LPSTR text, std::int16_t n, std::int16_t first, std::int16_t step)
{
    std::int16_t j = first;
    for (std::int16_t done = 0; done < n; ++done, j = static_cast<std::int16_t>(j + step)) {
        char v = text[j];
        TryMaskByte(v, n);
        if (done == 0) {
            TryMaskByte(v, ScrambleMask);
        } else {
            TryMaskByte(v, j);
            TryMaskByte(v, static_cast<BYTE>(text[j - step]));
        }
        text[j] = v;
    }
}

}  // namespace

WORD TryMaskByte(char& byte, std::int16_t mask)
{
    const BYTE masked = static_cast<BYTE>(static_cast<BYTE>(byte) ^ LOBYTE(mask));
    if (!IsAccepted(masked))
        return 0;
    byte = static_cast<char>(masked);
    return 1;
}

void ScramblePassword(LPSTR text)
{
    if (!text)
        return;
    const std::int16_t n = static_cast<std::int16_t>(lstrlen(text));
    ScramblePass(text, n, 0, 1);
    if (n >= 2)
        ScramblePass(text, n, static_cast<std::int16_t>(n - 1), -1);
}

void NormalizePassword(LPSTR text)
{
    if (!text)
        return;
    AnsiUpper(text);
    ScramblePassword(text);
}

void WipePassword(char* buffer, int size)
{
    volatile char* bytes = buffer;
    for (int i = 0; buffer && i < size; ++i)
        bytes[i] = 0;
}
