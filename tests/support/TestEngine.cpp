/*
 * These helpers give a test its own folder, file access, captured log lines and a headless engine.
 * EngineTest keeps the settings folder apart from the engine, so a restart finds the same files,
 * and ties the network clock to each engine it makes.
 */
#include "tests/support/TestEngine.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/net/GameNetwork.h"

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device device;
    // The process id separates test programs running at once, the counter separates folders within
    // one, and the random part avoids a folder left by an earlier process with the same id.
    path_ = std::filesystem::temp_directory_path() /
            ("arena-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(device()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code a failed removal is ignored; the throwing form would end the program from
    // a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path SourceDataDir() {
    return std::filesystem::path(ARENA_SOURCE_DIR) / "data";
}

// Bytes are kept as they are; a file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

::testing::AssertionResult LoadedAsExpected(const std::string& got,
                                            const std::filesystem::path& file,
                                            const std::string& expected) {
    // "loaded" must match exactly, while an error only has to contain the path, a colon and the
    // expected text, so a loader may add words around them.
    if (expected == "loaded" ? got == "loaded"
                             : got.find(file.string() + ": " + expected) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << expected << ", got: " << got;
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

void CopySampleData(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::filesystem::copy(SourceDataDir(), folder,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

bool ReplaceInFile(const std::filesystem::path& file, const std::string& from,
                   const std::string& to) {
    std::string text = ReadFile(file);
    auto at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    WriteFile(file, text);
    return true;
}

EngineTest::EngineTest() {
    platform::EngineOptions options;
    options.userDir = userDir_.Path();
    options.dataDir = SourceDataDir();
    engine_ = std::make_unique<platform::Engine>(options);
    UseGameTimeForTheNetwork();
}

void EngineTest::UseGameTimeForTheNetwork() {
    // The clock holds a plain pointer to this engine, so every new engine needs this call again.
    platform::Engine* engine = engine_.get();
    platform::Engine::Scope scope(*engine);
    platform::GameNetwork::Instance().SetClock([engine] { return engine->Time(); });
}

EngineTest::~EngineTest() {
    engine_.reset();
}

void EngineTest::RestartEngine() {
    // The options are copied out before their engine goes. The old engine is destroyed before the
    // new one is made, so the two never use the settings folder at the same time.
    platform::EngineOptions options = engine_->Options();
    engine_.reset();
    engine_ = std::make_unique<platform::Engine>(options);
    UseGameTimeForTheNetwork();
}

LogCapture::LogCapture() {
    // The sink points at this object, so the destructor must put the former one back. Nested
    // captures have to end in reverse order, or a sink of a dead capture would return.
    saved_ = platform::Log::SetSink(
        [this](platform::LogLevel, std::string_view line) { lines.emplace_back(line); });
}

LogCapture::~LogCapture() {
    platform::Log::SetSink(saved_);
}

bool LogCapture::Has(const std::string& text) const {
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

std::string LogCapture::All() const {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

}  // namespace testing_support
