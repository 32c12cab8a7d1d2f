#pragma once
// Runs the game binary as a player or a script would: arguments, standard input, and what it
// printed and answered with.
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct GameRun {
    int exitCode = -1; // the exit status, or 128 + the signal that ended it
    std::string out;   // standard output
    std::string err;   // standard error
};

struct GameRunOptions {
    std::string input;                      // standard input
    std::map<std::string, std::string> env; // set (a value) or removed (empty) for the run
    std::string program;                    // empty: the game built next to the tests
};

GameRun runGameBinary(const std::vector<std::string>& args, const GameRunOptions& options = {});
// The path of an executable built next to the tests.
std::string builtProgram(const std::string& name);

} // namespace testing_support
