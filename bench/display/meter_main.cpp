// Meters a program and its display server from outside, by their processor
// time (/proc/PID/task/*/schedstat, in nanoseconds, every thread):
//
//   pockmark-meter SECONDS PROGRAM_PID SERVER_PID
//
// Over SECONDS it prints "total PROGRAM_MS SERVER_MS", and one line for each
// burst of the program's work: "tick PROGRAM_MS SERVER_MS" for a burst that
// is over within 100 ms (a hole), "wipe ..." for one of 300 ms or more (the
// paced wipe), "other ..." in between. A burst ends after 80 ms in which the
// program did not run; its server time runs from just before it to 20 ms
// after it, so that the server's handling of the last request is in. A
// burst still under way at the end is left out.
#include <dirent.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr long kSampleNs = 2'000'000;
constexpr long kQuietNs = 80'000'000;
constexpr long kServerTailNs = 20'000'000;
constexpr long kTickNs = 100'000'000;
constexpr long kWipeNs = 300'000'000;
// Less than this between samples is a stray wake-up, not work.
constexpr long long kBusyNs = 20'000;

long long Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// The time the process's threads have run so far; -1 when it is gone.
long long RunNs(int pid)
{
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* directory = opendir(tasks.c_str());
    if (!directory)
        return -1;
    long long sum = 0;
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
        long long ns = 0;
        if (schedstat >> ns)
            sum += ns;
    }
    closedir(directory);
    return sum;
}

struct Sample {
    long long at;
    long long program;
    long long server;
};

Sample Take(int program, int server) { return Sample{Now(), RunNs(program), RunNs(server)}; }

double Ms(long long ns) { return static_cast<double>(ns) / 1e6; }

void Report(const Sample& before, const Sample& firstBusy, const Sample& lastBusy, const Sample& tail)
{
    const long long span = lastBusy.at - firstBusy.at;
    const char* kind = span < kTickNs ? "tick" : span >= kWipeNs ? "wipe" : "other";
    std::printf("%s %.3f %.3f\n", kind, Ms(lastBusy.program - before.program), Ms(tail.server - before.server));
}

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc == 4 ? std::strtod(argv[1], nullptr) : 0;
    const int program = argc == 4 ? std::atoi(argv[2]) : 0;
    const int server = argc == 4 ? std::atoi(argv[3]) : 0;
    if (seconds <= 0 || program <= 0 || server <= 0) {
        std::fprintf(stderr, "usage: pockmark-meter SECONDS PROGRAM_PID SERVER_PID\n");
        return 2;
    }
    const Sample start = Take(program, server);
    if (start.program < 0 || start.server < 0) {
        std::fprintf(stderr, "pockmark-meter: no process %d or %d\n", program, server);
        return 2;
    }
    const long long end = start.at + static_cast<long long>(seconds * 1e9);
    Sample previous = start;
    Sample before = start;     // the last sample before the burst under way
    Sample firstBusy{}, lastBusy{}, tail{};
    bool inBurst = false;
    bool tailTaken = false;
    for (;;) {
        const timespec pause{0, kSampleNs};
        nanosleep(&pause, nullptr);
        const Sample now = Take(program, server);
        if (now.program < 0 || now.server < 0) {
            std::fprintf(stderr, "pockmark-meter: the program or the server has gone\n");
            return 1;
        }
        const bool busy = now.program - previous.program >= kBusyNs;
        if (busy && !inBurst) {
            inBurst = true;
            before = previous;
            firstBusy = now;
        }
        if (busy) {
            lastBusy = now;
            tailTaken = false;
        }
        if (inBurst && !tailTaken && now.at - lastBusy.at >= kServerTailNs) {
            tail = now;
            tailTaken = true;
        }
        if (inBurst && now.at - lastBusy.at >= kQuietNs) {
            Report(before, firstBusy, lastBusy, tail);
            inBurst = false;
        }
        previous = now;
        if (now.at >= end) {
            std::printf("total %.3f %.3f\n", Ms(now.program - start.program), Ms(now.server - start.server));
            return 0;
        }
    }
}
