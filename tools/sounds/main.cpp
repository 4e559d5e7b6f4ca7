// pockmark-sounds: synthesises Pockmark's shot and crack sounds and writes
// them as RIFF WAVE files.
//
//   pockmark-sounds SHOT.wav CRACK.wav
#include "synth.h"
#include "wave_file.h"

#include <fstream>
#include <iostream>

namespace {

bool Write(const char* path, const sounds::Sound& sound)
{
    std::vector<std::uint8_t> file = sounds::EncodeWaveFile(sound.samplesPerSecond, sound.samples);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Closing flushes what is still buffered, so a write that fails only then also shows in the
    // stream state tested below.
    out.close();
    if (!out)
        std::cerr << "pockmark-sounds: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: pockmark-sounds SHOT.wav CRACK.wav\n";
        return 2;
    }
    bool written = Write(argv[1], sounds::SynthesiseShot());
    // Write stands to the left of && so that the second file is attempted even when the first
    // failed; either failure gives exit status 1.
    written = Write(argv[2], sounds::SynthesiseCrack()) && written;
    return written ? 0 : 1;
}
