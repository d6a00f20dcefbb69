#pragma once

#include <sys/types.h>
#include <string>
#include <vector>

namespace testing_support {

// A program run as a child process, with its standard output (and, when asked, its standard
// error) read as it comes. Killed at destruction if still running.
class ChildProcess {
public:
    ChildProcess(const std::string& program, std::vector<std::string> arguments,
                 bool withStandardError = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Reads until the output holds `text` or `seconds` of real time pass.
    bool WaitFor(const std::string& text, double seconds = 5);
    // Reads until the program ends or `seconds` pass; its exit status, or -1 (killed, signalled).
    int WaitForExit(double seconds);
    // Sends the signal and waits for the exit; the exit status, or -1.
    int Stop(int signal);
    const std::string& Output() const { return output_; }

private:
    // Reads what is there within `milliseconds`; false at the end of the output.
    bool ReadSome(int milliseconds);
    int Reap(bool block);

    pid_t pid_ = -1;
    int fd_ = -1;
    bool exited_ = false;
    int status_ = -1;
    std::string output_;
};

}  // namespace testing_support
