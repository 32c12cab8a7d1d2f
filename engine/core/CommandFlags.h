#pragma once
// Command-line flags owned by subsystems. A subsystem declares every flag it reads from
// `RuntimeOptions::flags` once, with the form of its value, its default and a line of help; the
// command line then accepts exactly the declared flags, checks each value before the game starts
// and lists them all under --help.
//
//   GSA_FLAG(engine::Flag::choice("audio", {"on", "off"}, "on", "sound through the audio device"));
//   GSA_FLAG(engine::Flag::number("ad-video-seconds", "S", 0, 3600, "15", "length of a video advert"));
//
// A given flag reaches the subsystem as text in `RuntimeOptions::flags` ("1" for a switch); a flag
// that was not given is absent, and the subsystem applies its default.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Checks a flag's value: the reason it is wrong, or empty when it is good.
using FlagCheck = std::function<std::string(const std::string& value)>;

struct Flag {
    std::string name;         // without the dashes: "ad-fill"
    std::string valueName;    // the value as --help shows it ("on|off", "S"); empty: a switch
    std::string defaultValue; // what applies when the flag is not given, as --help shows it
    std::string help;
    FlagCheck check; // empty: any value

    bool takesValue() const { return !valueName.empty(); }

    // A switch without a value.
    static Flag toggle(std::string name, std::string help);
    // One of `values`.
    static Flag choice(std::string name, std::vector<std::string> values, std::string defaultValue,
                       std::string help);
    // A whole number in [min, max].
    static Flag integer(std::string name, std::string valueName, long long min, long long max,
                        std::string defaultValue, std::string help);
    // A finite number in [min, max].
    static Flag number(std::string name, std::string valueName, double min, double max,
                       std::string defaultValue, std::string help);
    // Any text that is not empty (a file, a name, an address).
    static Flag text(std::string name, std::string valueName, std::string defaultValue, std::string help);
    // Any of the above with its own check in place of the standard one.
    Flag checkedBy(FlagCheck custom) &&;
};

// Strict readings of flag values: the whole text must be the number ("1e3" is no integer, "12abc"
// is nothing).
std::optional<long long> parseInteger(std::string_view text);
std::optional<double> parseNumber(std::string_view text);

struct FlagRegistrar {
    explicit FlagRegistrar(Flag flag);
};

// Every declared flag, in order of name. Two declarations of one name both stay listed, so the
// command line can refuse the clash instead of one silently shadowing the other.
std::vector<Flag> registeredFlags();

} // namespace engine

#define GSA_FLAG_CAT2(a, b) a##b
#define GSA_FLAG_CAT(a, b) GSA_FLAG_CAT2(a, b)
#define GSA_FLAG(...) static ::engine::FlagRegistrar GSA_FLAG_CAT(gsaFlagRegistrar_, __LINE__)(__VA_ARGS__)
