/*
 * Forks a program with its output on a pipe and collects that output in `output_` under real-time
 * deadlines. The waiting methods poll the pipe through ReadSome, and Reap is where they collect
 * the exit status, which it stores because waitpid can deliver it only once.
 */
#include "tests/support/ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace testing_support {

namespace {

// Rounds toward zero, so 0.4 ms left gives 0 and counts as expired; past the deadline it is
// negative.
int MillisecondsLeft(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(left.count());
}

std::chrono::steady_clock::time_point After(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(seconds));
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, std::vector<std::string> arguments,
                           bool withStandardError) {
    int out[2];
    // On failure `pid_` and `fd_` stay -1, which the destructor skips.
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        if (withStandardError) dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit keeps the child from running the parent's exit
        // handlers or flushing its copied buffers.
        _exit(127);
    }
    // While the parent held this write end, the pipe would not report end of output.
    close(out[1]);
    fd_ = out[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !exited_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
}

bool ChildProcess::ReadSome(int milliseconds) {
    pollfd p{fd_, POLLIN, 0};
    // A timeout is not the end of the output, so it also returns true.
    if (poll(&p, 1, milliseconds) <= 0) return true;
    char buffer[4096];
    ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
}

bool ChildProcess::WaitFor(const std::string& text, double seconds) {
    auto deadline = After(seconds);
    while (output_.find(text) == std::string::npos) {
        int left = MillisecondsLeft(deadline);
        // Looks once more, as the last read may have completed the text.
        if (left <= 0 || !ReadSome(left)) return output_.find(text) != std::string::npos;
    }
    return true;
}

// Returns -2 while the child still runs, apart from -1 for death by signal.
int ChildProcess::Reap(bool block) {
    if (exited_) return status_;
    int status = 0;
    if (waitpid(pid_, &status, block ? 0 : WNOHANG) != pid_) return -2;
    exited_ = true;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
}

int ChildProcess::WaitForExit(double seconds) {
    auto deadline = After(seconds);
    // The output ends when the program does (or closes it); read it all, then reap.
    while (MillisecondsLeft(deadline) > 0)
        if (!ReadSome(MillisecondsLeft(deadline))) break;
    // Output can end shortly before the process does, so poll every 10 ms.
    while (MillisecondsLeft(deadline) > 0) {
        int status = Reap(false);
        if (status != -2) return status;
        usleep(10000);
    }
    return -1;
}

// After an earlier reap it sends nothing and returns the stored status; otherwise it blocks
// without a time limit.
int ChildProcess::Stop(int signal) {
    if (!exited_) kill(pid_, signal);
    return Reap(true);
}

}  // namespace testing_support
