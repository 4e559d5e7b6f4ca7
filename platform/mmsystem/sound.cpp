// sndPlaySound: plays a RIFF WAVE image, from memory or from a file, on the
// current audio device.
//
// The device plays synchronously, so SND_ASYNC returns only once the sound
// has played, like a synchronous call, and SND_LOOP plays the sound once.
// There is no system default sound here: a sound that cannot be played is
// simply not played, with SND_NODEFAULT or without it, and the call fails.
#include "../kernel/little_endian.h"
#include "../kernel/module.h"
#include "../kernel/relay.h"
#include "audio.h"
#include "wave.h"
#include "win31.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace mmsystem {

namespace {

// Larger files are not taken for sounds.
constexpr std::size_t kLargestFile = 64u << 20;

// The extent of an image in memory: a resource's own size when the image is
// one of the module's resources, else what its RIFF header states (the
// caller hands over the image whole, as it would to Windows).
std::span<const std::uint8_t> MemoryImage(LPCSTR sound, const PLATFORMRESOURCE* resource)
{
    if (resource)
        return {resource->data, resource->size};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(sound);
    if (bytes[0] != 'R' || bytes[1] != 'I' || bytes[2] != 'F' || bytes[3] != 'F')
        return {bytes, 4};
    std::uint32_t riffSize = kernel::ReadLittleDword(bytes + 4);
    return {bytes, 8 + static_cast<std::size_t>(riffSize)};
}

std::vector<std::uint8_t> ReadFile(LPCSTR path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<std::size_t>(size) > kLargestFile)
        return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return {};
    return bytes;
}

BOOL Play(std::span<const std::uint8_t> image)
{
    std::optional<PcmSound> sound = ParseWave(image);
    AudioDevice* device = CurrentAudioDevice();
    if (!sound || !device)
        return FALSE;
    device->play(*sound);
    return TRUE;
}

}  // namespace

}  // namespace mmsystem

BOOL sndPlaySound(LPCSTR sound, UINT flags)
{
    kernel::relay::Call call("sndPlaySound");
    if (!sound) {
        call.raw("NULL").num(flags);
        if (mmsystem::AudioDevice* device = mmsystem::CurrentAudioDevice())
            device->stop();
        return call.ret<BOOL>(TRUE);
    }
    if (flags & SND_MEMORY) {
        const PLATFORMRESOURCE* resource = kernel::ResourceAt(sound);
        call.raw(resource ? kernel::ResourceLabel(*resource) : "<memory>").num(flags);
        return call.ret(mmsystem::Play(mmsystem::MemoryImage(sound, resource)));
    }
    call.text(sound).num(flags);
    std::vector<std::uint8_t> file = mmsystem::ReadFile(sound);
    return call.ret(mmsystem::Play(file));
}
