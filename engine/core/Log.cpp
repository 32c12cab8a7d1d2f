#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

namespace {
std::vector<LogLine>& pending() {
    static std::vector<LogLine> lines;
    return lines;
}
std::vector<LogCapture*>& captures() {
    static std::vector<LogCapture*> list;
    return list;
}
bool& keep() {
    static bool on = true;
    return on;
}
bool& echo() {
    static bool on = true;
    return on;
}
// Standard error, always: standard output belongs to what the program reports (the driver's
// answers, a benchmark's results, a game playing itself). In the browser it reaches the console.
spdlog::logger& terminal() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("granite");
        l->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%^%l%$] %v"); // the time, the level, the line
        return l;
    }();
    return *logger;
}
} // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    if (echo()) {
        switch (level) {
        case LogLevel::Info:
            terminal().info("{}", text);
            break;
        case LogLevel::Warning:
            terminal().warn("{}", text);
            break;
        case LogLevel::Error:
            terminal().error("{}", text);
            break;
        }
    }
    // Bounded so a long headless run cannot grow without limit when nobody drains.
    if (keep()) {
        auto& lines = pending();
        if (lines.size() >= 10000) lines.erase(lines.begin(), lines.begin() + 5000);
        lines.push_back({level, std::string(text)});
    }
    for (auto* c : captures())
        c->lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> Log::drain() {
    std::vector<LogLine> out;
    out.swap(pending());
    return out;
}

void Log::keepForDrain(bool on) {
    keep() = on;
    // Swapping with a temporary also releases the buffer's memory, which clear() would keep.
    if (!on) std::vector<LogLine>().swap(pending());
}

void Log::setEcho(bool on) {
    echo() = on;
}

LogCapture::LogCapture() {
    captures().push_back(this);
}
LogCapture::~LogCapture() {
    // write() follows these raw pointers, so a capture must leave the list before its storage
    // goes.
    std::erase(captures(), this);
}

bool LogCapture::contains(LogLevel level, std::string_view text) const {
    return count(level, text) > 0;
}

size_t LogCapture::count(LogLevel level, std::string_view text) const {
    return static_cast<size_t>(std::count_if(
        lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level && l.text == text; }));
}

} // namespace engine
