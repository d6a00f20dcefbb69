#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace testing_support {

// A folder under the system's temporary directory, removed with its contents at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The project's own data folder, for tests that load the shipped sample set.
std::filesystem::path SourceDataDir();
std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, const std::string& text);
// A loader's outcome against a data case's expectation: "loaded", or an error that names `file`
// and goes on with `expected`. `got` is "loaded" or the loader's error message.
::testing::AssertionResult LoadedAsExpected(const std::string& got,
                                            const std::filesystem::path& file,
                                            const std::string& expected);
// Copies the shipped data set (with its sub-folders) into `folder`, for tests that break a file.
void CopySampleData(const std::filesystem::path& folder);
// Replaces the first `from` in the file by `to`; false when the file does not hold `from`.
bool ReplaceInFile(const std::filesystem::path& file, const std::string& from,
                   const std::string& to);

// Collects the log lines written while it lives, in place of standard error.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    // Whether a line holds `text`.
    bool Has(const std::string& text) const;
    // Every line, one per line, for failure messages.
    std::string All() const;
    std::vector<std::string> lines;

private:
    platform::Log::Sink saved_;
};

// A headless engine per test, with its settings in a fresh temporary folder. Its network clock is
// its game time, so the network's timeouts, time sync and server time move only by ticks.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    platform::Engine& engine() { return *engine_; }
    const std::filesystem::path& userDir() const { return userDir_.Path(); }
    // Drops the engine (every object with its destroy callbacks) and makes a new one on the same
    // settings folder, as a restart of the program would.
    void RestartEngine();

private:
    void UseGameTimeForTheNetwork();

    TempDir userDir_;
    std::unique_ptr<platform::Engine> engine_;
};

}  // namespace testing_support
