/*
 * Filters lines by a global level and sends them to the installed sink, or to standard error when
 * there is none. The level is atomic and read without the lock, while the mutex guards the sink.
 */
#include "platform/engine/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

std::atomic<LogLevel> gLevel{LogLevel::Info};
std::mutex gSinkMutex;
Log::Sink gSink;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            break;
    }
    return "";
}

}  // namespace

void Log::SetLevel(LogLevel level) {
    gLevel = level;
}
LogLevel Log::Level() {
    return gLevel;
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(gSinkMutex);
    Sink previous = std::move(gSink);
    gSink = std::move(sink);
    return previous;
}

void Log::Write(LogLevel level, std::string_view line) {
    if (level < gLevel || level == LogLevel::Off) return;
    // Fixture threads (test servers) may log too.
    std::lock_guard lock(gSinkMutex);
    // The sink runs with the mutex held, so it must not log or replace the sink itself.
    if (gSink) {
        gSink(level, line);
        return;
    }
    // A string_view need not end in a null, so the length is passed explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()),
                 line.data());
}

LogCapture::LogCapture() : previousLevel_(Log::Level()) {
    previous_ = Log::SetSink([this](LogLevel level, std::string_view line) {
        text_ += LevelName(level);
        text_ += ": ";
        text_ += line;
        text_ += '\n';
    });
    Log::SetLevel(LogLevel::Debug);
}

// Puts back what the constructor found, so nested captures must end in reverse order of creation.
LogCapture::~LogCapture() {
    Log::SetSink(std::move(previous_));
    Log::SetLevel(previousLevel_);
}

}  // namespace platform
