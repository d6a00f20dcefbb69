#include "tests/support/TestEngine.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

namespace testing_support {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device device;
    path_ = std::filesystem::temp_directory_path() /
            ("arena-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
             std::to_string(device()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::filesystem::path SourceDataDir() {
    return std::filesystem::path(ARENA_SOURCE_DIR) / "data";
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

EngineTest::EngineTest() {
    platform::EngineOptions options;
    options.userDir = userDir_.Path();
    options.dataDir = SourceDataDir();
    engine_ = std::make_unique<platform::Engine>(options);
}

EngineTest::~EngineTest() {
    engine_.reset();
}

void EngineTest::RestartEngine() {
    platform::EngineOptions options = engine_->Options();
    engine_.reset();
    engine_ = std::make_unique<platform::Engine>(options);
}

}  // namespace testing_support
