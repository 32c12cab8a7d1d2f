/*
 * Translates label texts through two tables held in memory, the English one and that of the chosen
 * language. Look-ups go through loaded(), which reads the files again once the assets folder or
 * the language has changed, so setLanguage only stores a code. shown() asks the English table
 * whether a text is known, takes the wording from the chosen table and puts the text's numbers
 * back. All functions share one State.
 */
#include "engine/text/Strings.h"

#include "engine/core/Log.h"
#include "engine/files/Files.h"
#include "engine/scene/Assets.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <map>
#include <vector>

namespace engine::strings {

namespace {

struct Table {
    std::string name;
    std::map<std::string, std::string, std::less<>> texts;
};

struct State {
    std::string language = "en";
    // The assets folder and language the tables were read for.
    std::string loadedRoot, loadedLanguage;
    bool read = false;
    Table english, chosen;
    std::set<std::string> missing;
    unsigned revision = 1;
};

State& state() {
    static State s;
    return s;
}

// Failure still returns a Table, one without texts, so look-ups in it miss and callers fall back.
// A missing file also leaves the name empty, and languageName() then gives the code.
Table readTable(const std::string& code) {
    Table t;
    std::string path = assetPath("strings/" + code + ".json");
    // A folder of assets without tables (a test's own) reads the game's own, as it does its fonts.
    if (!Files::isFile(path))
        path = (std::filesystem::path(dataBesideProgram()) / "assets" / "strings" / (code + ".json")).string();
    if (!Files::isFile(path)) {
        Log::warning("No string table for language \"{}\": {}", code, path);
        return t;
    }
    const FileRead file = Files::readAll(path);
    try {
        if (!file) throw std::runtime_error(file.error);
        const auto j = nlohmann::json::parse(file.data);
        t.name = j.value("language", code);
        for (const auto& [k, v] : j.at("strings").items())
            if (v.is_string()) t.texts[k] = v.get<std::string>();
    } catch (const std::exception& e) {
        Log::error("String table {} is not readable: {}", path, e.what());
        t.texts.clear();
    }
    return t;
}

State& loaded() {
    State& s = state();
    // Asked for every label every frame: compared in place, without building anything.
    const std::string_view root = assetsRootView();
    if (!s.read || s.loadedRoot != root || s.loadedLanguage != s.language) {
        // Set whatever the reading gives, so an absent or broken table is not tried again at every
        // look-up.
        s.read = true;
        s.loadedRoot = root;
        s.loadedLanguage = s.language;
        s.english = readTable("en");
        s.chosen = s.language == "en" ? Table{} : readTable(s.language);
        ++s.revision;
    }
    return s;
}

// Bytes from 0x80 up count as letters, so texts in other scripts are looked up, and so is a lone
// "€".
bool hasLetter(std::string_view text) {
    for (unsigned char c : text)
        if (std::isalpha(c) || c >= 0x80) return true;
    return false;
}

// The numbers of a text, in order, as they stand in it.
std::vector<std::string> numbersOf(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        size_t j = i;
        // A dot belongs to the number only when a digit follows: "1.5" is one number, but "30."
        // gives "30".
        while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                                   (text[j] == '.' && j + 1 < text.size() &&
                                    std::isdigit(static_cast<unsigned char>(text[j + 1])))))
            ++j;
        out.emplace_back(text.substr(i, j - i));
        i = j;
    }
    return out;
}

// With "{} von {}" and the numbers 3 and 10 this gives "3 von 10". Once the numbers run out, a
// further "{}" stays as written; surplus numbers are dropped.
std::string fill(const std::string& pattern, const std::vector<std::string>& numbers) {
    std::string out;
    size_t n = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.compare(i, 2, "{}") == 0 && n < numbers.size()) {
            out += numbers[n++];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

const std::string* lookUp(const Table& t, std::string_view text, const std::string& key) {
    // The exact text goes first, so an entry "Level 1" wins over "Level {}".
    if (auto it = t.texts.find(text); it != t.texts.end()) return &it->second;
    if (auto it = t.texts.find(key); it != t.texts.end()) return &it->second;
    return nullptr;
}

} // namespace

const std::string& language() {
    return state().language;
}

std::string languageName() {
    const State& s = loaded();
    const Table& t = s.language == "en" ? s.english : s.chosen;
    return t.name.empty() ? s.language : t.name;
}

void setLanguage(std::string code) {
    if (code.empty()) code = "en";
    state().language = std::move(code);
}

void reload() {
    state().read = false;
    loaded();
}

std::string keyOf(std::string_view text) {
    std::string out;
    const auto numbers = numbersOf(text);
    size_t at = 0;
    for (const auto& n : numbers) {
        // The search starts behind the previous number: in "12 of 2" the "2" is sought from
        // position 2 and found at 6, not inside the "12".
        const size_t p = text.find(n, at);
        out.append(text.substr(at, p - at));
        out += "{}";
        at = p + n.size();
    }
    out.append(text.substr(at));
    return out;
}

bool inEnglishTable(std::string_view text) {
    if (!hasLetter(text)) return true;
    return lookUp(loaded().english, text, keyOf(text)) != nullptr;
}

std::string shown(std::string_view text) {
    if (!hasLetter(text)) return std::string(text);
    State& s = loaded();
    const std::string key = keyOf(text);
    // Only tells whether the text is known; the entry's value is not used.
    const std::string* english = lookUp(s.english, text, key);
    if (!english) {
        s.missing.insert(key);
        return std::string(text);
    }
    const std::string* own = s.language == "en" ? nullptr : lookUp(s.chosen, text, key);
    if (!own) return std::string(text);
    // A key with numbers in it gives its numbers back; an exact entry is taken as it is.
    return s.chosen.texts.count(std::string(text)) ? *own : fill(*own, numbersOf(text));
}

const std::set<std::string>& missing() {
    return state().missing;
}

void clearMissing() {
    state().missing.clear();
}

// Calls loaded(), so a language set since the last look-up already counts here.
unsigned revision() {
    return loaded().revision;
}

} // namespace engine::strings
