// Reads the string tables when the game starts, in the language the command line names or else the
// one the environment gives (LANGUAGE, LC_ALL, LC_MESSAGES, LANG: "de_DE.UTF-8" is "de").
#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "engine/text/Strings.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace engine::strings {

namespace {

std::string fromEnvironment() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string code;
        for (const char* c = v; *c && std::isalpha(static_cast<unsigned char>(*c)); ++c)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        if (code == "c" || code == "posix" || code.size() < 2) return "en";
        return code;
    }
    return "en";
}

class StringTables : public System {
  public:
    explicit StringTables(Runtime& rt) {
        const std::string chosen = rt.options().flag("language");
        // Automated runs (headless, or without the flag under a test) keep English unless told.
        setLanguage(!chosen.empty() ? chosen : rt.options().headless ? "en" : fromEnvironment());
        reload();
    }
};

} // namespace

GSA_REGISTER_SYSTEM(StringTables, 5);

} // namespace engine::strings
