/*
 * Collects the declared command-line flags and builds the checks for their values. Static
 * FlagRegistrar objects append to one shared list, and registeredFlags returns a sorted copy of
 * it. Each factory except toggle packs its rule into a closure that returns an empty string for a
 * good value or the reason it is bad. The numeric rules go through parseInteger and parseNumber,
 * so the whole text has to be the number.
 */
#include "engine/core/CommandFlags.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <spdlog/fmt/fmt.h>

namespace engine {

namespace {

// A function-local static is built on first use, so a registrar in another source file finds a
// constructed list whatever order the files' statics are initialised in.
std::vector<Flag>& flags() {
    static std::vector<Flag> f;
    return f;
}

std::string joined(const std::vector<std::string>& values, const char* separator) {
    std::string out;
    for (const auto& v : values)
        out += (out.empty() ? "" : separator) + v;
    return out;
}

// The shortest text that reads back as v ("0.2", "1e-06").
std::string formatNumber(double v) {
    return fmt::format("{}", v);
}

} // namespace

std::optional<long long> parseInteger(std::string_view text) {
    long long value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // std::from_chars accepts a minus sign but no plus, so a leading plus is stepped over by hand.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    // "12abc" converts to 12 but leaves end at the "a", so it is refused. A number too large for
    // long long sets ec.
    if (ec != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

std::optional<double> parseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // strtod needs terminated text, which a string_view does not promise.
    const std::string s(text);
    char* end = nullptr;
    const double value = std::strtod(s.c_str(), &end);
    // strtod also reads "nan", "inf" and hexadecimal: a flag's number is a plain finite decimal.
    const bool plain = std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isdigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
    });
    // Each test catches something different: "0x1F" has characters outside the plain set, "1-2"
    // passes that but strtod stops at the minus, and "1e999" overflows to infinity.
    if (!plain || end != s.c_str() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

Flag Flag::toggle(std::string name, std::string help) {
    // The empty value name is what makes this a switch, since takesValue looks at nothing else.
    return Flag{std::move(name), "", "", std::move(help), {}};
}

Flag Flag::choice(std::string name, std::vector<std::string> values, std::string defaultValue,
                  std::string help) {
    std::string valueName = joined(values, "|");
    // The closure keeps its own copy of the values, as it outlives this call. Help shows them as
    // "on|off", the error as "on, off".
    FlagCheck check = [values](const std::string& v) -> std::string {
        if (std::find(values.begin(), values.end(), v) != values.end()) return "";
        return "\"" + v + "\" is not one of " + joined(values, ", ");
    };
    return Flag{std::move(name), std::move(valueName), std::move(defaultValue), std::move(help),
                std::move(check)};
}

Flag Flag::integer(std::string name, std::string valueName, long long min, long long max,
                   std::string defaultValue, std::string help) {
    FlagCheck check = [min, max](const std::string& v) -> std::string {
        auto n = parseInteger(v);
        if (!n) return "\"" + v + "\" is not a whole number";
        // Both ends are allowed: with 0 to 10, "10" passes and "11" is refused.
        if (*n < min || *n > max)
            return "\"" + v + "\" is outside " + std::to_string(min) + " to " + std::to_string(max);
        return "";
    };
    return Flag{std::move(name), std::move(valueName), std::move(defaultValue), std::move(help),
                std::move(check)};
}

Flag Flag::number(std::string name, std::string valueName, double min, double max, std::string defaultValue,
                  std::string help) {
    FlagCheck check = [min, max](const std::string& v) -> std::string {
        auto n = parseNumber(v);
        if (!n) return "\"" + v + "\" is not a number";
        // The limits go through formatNumber because std::to_string would print 0.2 as 0.200000.
        if (*n < min || *n > max)
            return "\"" + v + "\" is outside " + formatNumber(min) + " to " + formatNumber(max);
        return "";
    };
    return Flag{std::move(name), std::move(valueName), std::move(defaultValue), std::move(help),
                std::move(check)};
}

Flag Flag::text(std::string name, std::string valueName, std::string defaultValue, std::string help) {
    FlagCheck check = [](const std::string& v) -> std::string { return v.empty() ? "needs a value" : ""; };
    return Flag{std::move(name), std::move(valueName), std::move(defaultValue), std::move(help),
                std::move(check)};
}

// Callable on an rvalue, as in Flag::text(...).checkedBy(f). The former check is dropped, so a
// range or list it enforced no longer applies unless the new one repeats it.
Flag Flag::checkedBy(FlagCheck custom) && {
    check = std::move(custom);
    return std::move(*this);
}

FlagRegistrar::FlagRegistrar(Flag flag) {
    flags().push_back(std::move(flag));
}

std::vector<Flag> registeredFlags() {
    std::vector<Flag> out = flags();
    // The stable sort keeps flags of the same name in the order they were registered; the shared
    // list itself is left unsorted.
    std::stable_sort(out.begin(), out.end(), [](const Flag& a, const Flag& b) { return a.name < b.name; });
    return out;
}

} // namespace engine
