#include "synth.h"

#include <algorithm>
#include <cmath>

namespace sounds {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

// xorshift32 with a fixed seed: noise that is the same on every build.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}

    // Uniform in [-1, 1).
    double next()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }
    // Uniform in [0, 1).
    double unit() { return (next() + 1.0) / 2.0; }

private:
    std::uint32_t state_;
};

// Brings the signal's peak to 90% of full scale, fades its last few
// milliseconds to silence and turns it into unsigned 8-bit samples.
std::vector<std::uint8_t> Quantise(std::vector<double> signal, std::uint32_t rate)
{
    double peak = 0;
    for (double v : signal)
        peak = std::max(peak, std::abs(v));
    double gain = peak > 0 ? 0.9 / peak : 0;
    std::size_t fade = std::min<std::size_t>(signal.size(), rate / 100);
    std::vector<std::uint8_t> samples(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) {
        double v = signal[i] * gain;
        std::size_t left = signal.size() - i;
        if (left <= fade)
            v *= static_cast<double>(left - 1) / static_cast<double>(fade);
        samples[i] = static_cast<std::uint8_t>(std::clamp(std::lround(128 + 127 * v), 0L, 255L));
    }
    return samples;
}

}  // namespace

Sound SynthesiseShot()
{
    constexpr std::uint32_t kRate = 11025;
    constexpr std::size_t kLength = 5717;
    Noise noise(0x5407u);
    std::vector<double> signal(kLength);
    double low = 0;    // noise through a one-pole low-pass: the rumble of the report
    double phase = 0;  // of the thump, whose pitch falls as it fades
    for (std::size_t i = 0; i < kLength; ++i) {
        double t = static_cast<double>(i) / kRate;
        double attack = std::min(1.0, t / 0.0015);
        double n = noise.next();
        low += 0.12 * (n - low);
        phase += kTwoPi * (55 + 90 * std::exp(-t / 0.03)) / kRate;
        double crack = n * std::exp(-t / 0.018);
        double rumble = low * 3.0 * std::exp(-t / 0.16);
        double thump = std::sin(phase) * 0.8 * std::exp(-t / 0.07);
        signal[i] = attack * (crack + rumble + thump);
    }
    return Sound{kRate, Quantise(std::move(signal), kRate)};
}

Sound SynthesiseCrack()
{
    constexpr std::uint32_t kRate = 22050;
    constexpr std::size_t kLength = 17837;
    Noise noise(0xC7ACu);
    std::vector<double> signal(kLength);

    // The snap: a short burst of bright noise.
    double previous = 0;
    for (std::size_t i = 0; i < kRate / 100; ++i) {
        double n = noise.next();
        signal[i] += (n - previous) * std::exp(-static_cast<double>(i) / (kRate * 0.003));
        previous = n;
    }

    // The crackle: ticks of high-passed noise, growing sparse and faint as the crack runs out.
    for (std::size_t i = 0; i < kLength; ++i) {
        double t = static_cast<double>(i) / kRate;
        double density = 0.02 * std::exp(-t / 0.25);
        if (noise.unit() >= density)
            continue;
        double size = (0.2 + 0.8 * noise.unit()) * std::exp(-t / 0.3);
        std::size_t tick = 20 + static_cast<std::size_t>(noise.unit() * 60);
        previous = 0;
        for (std::size_t k = 0; k < tick && i + k < kLength; ++k) {
            double n = noise.next();
            signal[i + k] += size * (n - previous) * std::exp(-static_cast<double>(k) / (tick / 3.0));
            previous = n;
        }
    }

    // The pings: splinters ringing at high pitches, each fading on its own.
    for (int ping = 0; ping < 9; ++ping) {
        std::size_t start = static_cast<std::size_t>(noise.unit() * kRate * 0.5);
        double frequency = 2500 + 4500 * noise.unit();
        double decay = 0.04 + 0.1 * noise.unit();
        double size = 0.15 + 0.25 * noise.unit();
        for (std::size_t i = start; i < kLength; ++i) {
            double t = static_cast<double>(i - start) / kRate;
            signal[i] += size * std::sin(kTwoPi * frequency * t) * std::exp(-t / decay);
        }
    }
    return Sound{kRate, Quantise(std::move(signal), kRate)};
}

}  // namespace sounds
