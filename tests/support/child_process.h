// Programs that a test starts beside the one it tests (compositors, their
// tools), each with its own environment, and optionally as another user.
#pragma once

#include <pwd.h>
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Whether a program of that name is on the PATH.
bool OnPath(const std::string& program);

// Runs argv with env added, its standard input from inFd and its standard
// output to outFd (/dev/null for -1), its standard error to the file log
// (/dev/null when empty), as user where given; returns its pid.
pid_t SpawnChild(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, int outFd,
                 int inFd = -1, const std::optional<passwd>& user = std::nullopt, const std::string& log = "");
// Ends it: asked to, then killed when it has not gone within five seconds.
void StopChild(pid_t pid);
