/*
 * Turns argv into a CommandLine in stages that share one table of flags: the game's own, then
 * those the subsystems registered. parseCommandLine declares the table to CLI11, lets checkForms
 * refuse malformed arguments, has CLI11 collect the text, runs each flag's check and only then
 * converts the values in applyGiven. A failure ends the work early with its message in the error
 * field. usage prints the same table, so a flag added there is both parsed and listed.
 */
#include "app/CommandLine.h"

#include "engine/core/CommandFlags.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>

#ifndef GSA_VERSION
#define GSA_VERSION "0.0.0"
#endif

namespace app {

namespace {

using engine::Flag;

// A scene is named, not found by path: letters, digits, _ and -.
std::string plainSceneName(const std::string& v) {
    // isalnum needs a value in the range of unsigned char; a plain char holding a UTF-8 byte can
    // be negative.
    const bool plain = !v.empty() && std::all_of(v.begin(), v.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '-';
    });
    // An empty result means the name is accepted. "Menu.json" is refused for its dot, and so is an
    // empty name.
    return plain ? "" : "\"" + v + "\" is not a scene name (letters, digits, _ and -)";
}

// The game's own flags, in the order --help lists them (the subsystems' flags follow by name).
std::vector<Flag> gameFlags() {
    // A flag added here also needs a branch in applyGiven, or its text lands in options.flags with
    // the subsystems' flags.
    return {
        Flag::toggle("help", "list every flag and quit"),
        Flag::toggle("version", "print the version and quit"),
        Flag::toggle("headless", "run without a window (also when there is no display)"),
        Flag::toggle("drive", "read automation commands from standard input (implies --headless)"),
        Flag::toggle("window", "with --drive: draw in a window too, so the driver can take screenshots"),
        Flag::text("data-dir", "DIR",
                   "the player's preference folder in a window; a temporary folder headless",
                   "folder for saved state"),
        Flag::text("assets-dir", "DIR", "found next to the program", "folder holding scenes/ and assets/"),
        Flag::text("scene", "NAME", "Splash", "first scene (a file under scenes/, named without .json)")
            .checkedBy(plainSceneName),
        Flag::integer("seed", "N", 0, std::numeric_limits<long long>::max(), "random",
                      "seed the random source"),
        Flag::number("frame-delta", "S", 1e-6, 1, "1/60", "fixed frame delta of headless runs, in seconds"),
        Flag::integer("frames", "N", 0, std::numeric_limits<int>::max(), "0, until the game ends",
                      "stop after N frames"),
        Flag::text("screenshot", "FILE", "", "write a PNG of frame --frames N (at least 1) and quit"),
        Flag::toggle("portrait", "portrait window (720 x 1280)"),
    };
}

// A name present in both halves is kept twice here; parseCommandLine reports it when CLI11 refuses
// the second.
std::vector<Flag> allFlags() {
    std::vector<Flag> all = gameFlags();
    for (auto& f : engine::registeredFlags())
        all.push_back(std::move(f));
    return all;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Edit distance between two names, ignoring case, so "--Frames" finds "--frames".
size_t distance(const std::string& a, const std::string& b) {
    const std::string x = lower(a), y = lower(b);
    // One row of the table is enough: after pass i, row[j] is the distance from the first i
    // letters of x to the first j of y. For "fram" and "frames" the last cell ends at 2, the two
    // letters to insert.
    std::vector<size_t> row(y.size() + 1);
    for (size_t j = 0; j <= y.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= x.size(); ++i) {
        // Holds the previous row's cell at j - 1, which the inner loop has overwritten by the time
        // cell j needs it.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= y.size(); ++j) {
            const size_t above = row[j];
            // The candidates are dropping a letter of x, inserting one of y, and keeping or
            // replacing the pair; row[j] still has the previous row's value when read.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[y.size()];
}

std::string closestFlag(const std::string& name, const std::vector<Flag>& flags) {
    const Flag* best = nullptr;
    size_t bestDistance = 0;
    for (const auto& f : flags) {
        const size_t d = distance(name, f.name);
        // A tie keeps the earlier flag, so the game's own flags win over the subsystems'. There is
        // no limit on the distance: even a far-off name gets a suggestion.
        if (!best || d < bestDistance) {
            best = &f;
            bestDistance = d;
        }
    }
    return best ? best->name : "help";
}

std::string unknownFlag(const std::string& arg, const std::vector<Flag>& flags) {
    if (!arg.starts_with("-")) return "unexpected argument \"" + arg + "\" (flags start with --)";
    // For an argument of dashes alone the search gives npos; min turns that into the length, so
    // substr yields an empty name instead of throwing.
    std::string name = arg.substr(std::min(arg.find_first_not_of('-'), arg.size()));
    name = name.substr(0, name.find('='));
    return "unknown flag " + arg.substr(0, arg.find('=')) + " (did you mean --" + closestFlag(name, flags) +
           "?)";
}

// The forms the parser would take too kindly: an unknown or misspelt flag, a switch given a value,
// a value missing (the next flag would be read as the value) or given twice.
std::string checkForms(int argc, char** argv, const std::vector<Flag>& flags) {
    std::map<std::string, int> seen;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Single-dash forms, bare words and a lone "--" all stop here, so the parser sees none of
        // them.
        if (!arg.starts_with("--") || arg == "--") return unknownFlag(arg, flags);
        const size_t eq = arg.find('=');
        // For "--seed=5" eq is 6, so four characters from position 2 give "seed".
        const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        auto f = std::find_if(flags.begin(), flags.end(), [&](const Flag& x) { return x.name == name; });
        if (f == flags.end()) return unknownFlag(arg, flags);
        if (!f->takesValue()) {
            if (eq != std::string::npos) return "--" + name + " takes no value";
            continue;
        }
        // Switches have left the loop body by now, so repeating one is allowed; only flags with
        // values are counted.
        if (++seen[name] > 1) return "--" + name + " is given twice";
        if (eq != std::string::npos) {
            if (eq + 1 == arg.size()) return "--" + name + " needs a value (" + f->valueName + ")";
            continue;
        }
        // Only a leading "--" marks the value as missing, so "-5" passes here as a value and is
        // left to the later checks.
        if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--"))
            return "--" + name + " needs a value (" + f->valueName + ")";
        // Steps over the value; otherwise the 5 of "--seed 5" would be reported as an unexpected
        // argument.
        ++i;
    }
    return "";
}

// Turns the checked text of the game's own flags into options.
void applyGiven(CommandLine& cmd, const std::map<std::string, std::string>& given) {
    // The parsed numbers below are dereferenced without a test, so this must run after the flags'
    // checks have accepted the text.
    auto& o = cmd.options;
    for (const auto& [name, value] : given) {
        if (name == "help")
            cmd.help = true;
        else if (name == "version")
            cmd.version = true;
        else if (name == "headless")
            o.headless = true;
        else if (name == "drive")
            cmd.drive = true;
        else if (name == "window")
            cmd.window = true;
        else if (name == "portrait")
            o.portrait = true;
        else if (name == "data-dir") {
            o.dataDir = value;
            cmd.dataDirGiven = true;
        } else if (name == "assets-dir")
            o.assetsDir = value;
        else if (name == "scene") {
            o.firstScene = value;
            cmd.sceneGiven = true;
        } else if (name == "seed")
            o.seed = static_cast<uint64_t>(*engine::parseInteger(value));
        else if (name == "frame-delta")
            o.frameDelta = *engine::parseNumber(value);
        else if (name == "frames")
            cmd.frames = *engine::parseInteger(value);
        else if (name == "screenshot")
            o.screenshotFile = value;
        else
            o.flags[name] = value;
    }
}

} // namespace

std::string versionText() {
    return std::string("granite-squad ") + GSA_VERSION + "\n";
}

std::string usage() {
    std::ostringstream out;
    out << "usage: granite-squad [flags]\n\nFlags (a value follows its flag, or joins it with =):\n";
    for (const auto& f : allFlags()) {
        std::string head = "  --" + f.name + (f.takesValue() ? " " + f.valueName : "");
        out << head;
        // Help starts at column 30: "  --frames N" has 12 characters and gets 18 spaces, while a
        // head of 30 or more puts its help on the next line.
        if (head.size() < 30)
            out << std::string(30 - head.size(), ' ');
        else
            out << "\n" << std::string(30, ' ');
        out << f.help;
        if (!f.defaultValue.empty()) out << " (default: " << f.defaultValue << ")";
        out << "\n";
    }
    return out.str();
}

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine cmd;
#ifdef __EMSCRIPTEN__
    const bool noDisplay = false; // the page's canvas is the display
#else
    const bool noDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
#endif
    // Set before the flags are read: --headless can turn this on, but no flag turns it off.
    cmd.options.headless = noDisplay;

    const std::vector<Flag> flags = allFlags();
    CLI::App parser{"granite-squad", "granite-squad"};
    // Removes CLI11's built-in help flag, which would clash with the "help" of gameFlags.
    parser.set_help_flag();
    // CLI11 keeps a reference to each flag's string here; map entries stay in place as others are
    // added, so the references hold until parse writes through them.
    std::map<std::string, std::string> text;
    std::map<std::string, CLI::Option*> options;
    try {
        for (const auto& f : flags) {
            if (f.takesValue())
                options[f.name] = parser.add_option("--" + f.name, text[f.name])->expected(1);
            else
                options[f.name] = parser.add_flag("--" + f.name);
        }
    } catch (const CLI::OptionAlreadyAdded&) {
        std::map<std::string, int> seen;
        for (const auto& f : flags)
            if (++seen[f.name] == 2) cmd.error = "the flag --" + f.name + " is declared twice";
        return cmd;
    }

    if (cmd.error = checkForms(argc, argv, flags); !cmd.error.empty()) return cmd;
    try {
        parser.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        cmd.error = e.what();
        return cmd;
    }

    std::map<std::string, std::string> given;
    for (const auto& f : flags) {
        CLI::Option* opt = options[f.name];
        // Flags that were not passed stay out of the map, so the options keep their initial
        // values; the table's default text is not applied here.
        if (opt->count() == 0) continue;
        if (!f.takesValue()) {
            // A subsystem's switch reaches options.flags as this "1"; applyGiven ignores the text
            // for the game's own switches.
            given[f.name] = "1";
            continue;
        }
        const std::string& value = text[f.name];
        if (f.check) {
            if (std::string why = f.check(value); !why.empty()) {
                cmd.error = "--" + f.name + ": " + why;
                return cmd;
            }
        }
        given[f.name] = value;
    }
    applyGiven(cmd, given);
    auto& o = cmd.options;
    o.screenshotFrame = static_cast<int>(cmd.frames);
    // Decided after all flags are applied, so the order of --drive and --window does not matter.
    // With both, headless stays as the display and --headless left it.
    if (cmd.drive && !cmd.window) o.headless = true;
    return cmd;
}

} // namespace app
