// An X server (Xvfb) of one test's own, for tests that change the screen or
// load the server so much that no other test may share it. While it runs,
// DISPLAY names it, for the test and every program the test starts.
#pragma once

#include <string>
#include <vector>

class PrivateXServer {
public:
    // A screen of width x height pixels of 24-bit colour, which RandR may
    // shrink and grow again up to that size; options go to Xvfb as they are
    // ("-extension", "MIT-SHM" to go without shared memory, say).
    PrivateXServer(int width, int height, std::vector<std::string> options = {});
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Empty once the server is up; otherwise why it is not.
    const std::string& failure() const { return failure_; }
    // The display's name, as ":N".
    const std::string& display() const { return display_; }

private:
    int pid_ = -1;
    std::string display_;
    std::string failure_;
    std::string previous_;  // DISPLAY before
    bool hadPrevious_ = false;
};
