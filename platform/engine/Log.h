#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

// Levelled lines to standard error. Never pass secrets (tokens, keys, login values) here.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // Replaces where lines go (tests capture them); returns the previous sink. An empty sink
    // restores standard error.
    static Sink SetSink(Sink sink);
    static void Write(LogLevel level, std::string_view line);

    template <class... Args>
    static void Debug(const Args&... args) {
        Emit(LogLevel::Debug, args...);
    }
    template <class... Args>
    static void Info(const Args&... args) {
        Emit(LogLevel::Info, args...);
    }
    template <class... Args>
    static void Warning(const Args&... args) {
        Emit(LogLevel::Warning, args...);
    }
    template <class... Args>
    static void Error(const Args&... args) {
        Emit(LogLevel::Error, args...);
    }

private:
    template <class... Args>
    static void Emit(LogLevel level, const Args&... args) {
        if (level < Level()) return;
        std::ostringstream out;
        (out << ... << args);
        Write(level, out.str());
    }
};

// Collects log lines while alive; for tests that check what was logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return text_; }
    bool Contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }

private:
    std::string text_;
    Log::Sink previous_;
    LogLevel previousLevel_;
};

}  // namespace platform
