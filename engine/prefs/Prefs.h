#pragma once
// The preference store: integers, floats and strings by key, kept in SQLite in the persistent data
// folder. Every set is its own transaction, so a write either happened whole or not at all and a
// killed process never leaves the file corrupt. Sets that belong together (a purchase: the cash and
// the owned flag) go in one `PrefsTransaction`: they reach the file together or not at all.
//
// Nothing is lost without a word: a set that does not reach the file is an error line and says so
// to its caller; a store that cannot be read is moved aside (never deleted) and a fresh one made; a
// store that cannot be written is read into memory and the game goes on with it there, said once;
// a store file deleted while the game runs is made again, with every value, on the next set.
// Reads come from a copy in memory, filled from the store once and kept in step with every set
// that reached it, so reading a key costs no file access (the game reads settings every frame).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace engine {

class PrefsDatabase;
struct PrefsValue;

// What became of a set: empty `error` when the value is in the file.
struct PrefsWrite {
    std::string error;
    bool inMemoryOnly = false; // not in the file, but the game reads it for the rest of the run
    bool ok() const { return error.empty(); }
    // The value (or step) is in effect: in the file, or in memory when nothing can be saved.
    bool taken() const { return ok() || inMemoryOnly; }
};

class Prefs {
  public:
    // Opens (or creates) the store in `dataDir`; an empty folder means a fresh temporary folder,
    // removed with the store (tests and headless runs never touch the player's saved state).
    explicit Prefs(const std::string& dataDir);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int getInt(std::string_view key, int fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = "") const;
    PrefsWrite setInt(std::string_view key, int value);
    PrefsWrite setFloat(std::string_view key, float value);
    PrefsWrite setString(std::string_view key, std::string_view value);
    bool hasKey(std::string_view key) const;

    // A step of several sets: from `begin` to the matching `end` every set goes into one SQLite
    // transaction. Steps nest; the outermost `end` commits when `commit` is true and no set of the
    // step was refused, and otherwise undoes every set of the step, in memory too, with one error
    // line per undone key. After a refused set the step's later sets are refused too. Use
    // `PrefsTransaction`, which ends the step when it goes out of scope.
    void begin();
    PrefsWrite end(bool commit);
    bool inStep() const { return depth_ > 0; }

    // Called at each write point (a set outside a step, each set of a step and a step's commit)
    // with the key or "commit": a non-empty answer refuses that write with that reason, as a full
    // disk would. Fault-injection tests refuse writes, or end the process, through it.
    using WriteFault = std::function<std::string(std::string_view what)>;
    void setWriteFault(WriteFault fault) { fault_ = std::move(fault); }

    // A set was refused (or undone) in this run, or the store lives in memory only: progress is not
    // being saved. The game tells the player once.
    bool savingFailed() const { return inMemory_ || savingFailed_; }

    // How often the store itself was read (a key, or every value at once) in this run: once, unless
    // a step was undone or the store had to be made again.
    long long storeReads() const { return storeReads_; }

    const std::string& file() const { return file_; }
    const std::string& dataDir() const { return dataDir_; }
    // The store lives in memory only (nothing is saved); `memoryReason` says why.
    bool inMemory() const { return inMemory_; }
    const std::string& memoryReason() const { return memoryReason_; }
    // Set when the data folder could not be made or is not a folder: the game cannot start on it.
    const std::string& folderError() const { return folderError_; }

    // Static access to the running game's store.
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static PrefsWrite SetInt(std::string_view key, int value);
    static PrefsWrite SetFloat(std::string_view key, float value);
    static PrefsWrite SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static Prefs& Current();

  private:
    void open();
    bool openFile();
    std::string moveAside();
    std::optional<std::vector<std::pair<std::string, PrefsValue>>> rescueValues() const;
    void goInMemory(const std::string& reason, const std::string& fileOrFolder,
                    const std::vector<std::pair<std::string, PrefsValue>>& values);
    void rememberFile();
    bool fileIsStillOurs() const;
    void makeFileAgain();
    std::optional<PrefsValue> read(std::string_view key) const;
    const std::map<std::string, PrefsValue, std::less<>>* values() const;
    PrefsWrite write(std::string_view key, const PrefsValue& value);
    std::string injectedFault(std::string_view what) const;
    void undoStep();

    std::string dataDir_;
    std::string file_;
    bool temporary_ = false;
    bool inMemory_ = false;
    std::string memoryReason_;
    std::string folderError_;
    dev_t fileDevice_ = 0;
    ino_t fileInode_ = 0;
    std::unique_ptr<PrefsDatabase> db_;
    // What the store holds, once read whole; empty until then and after a step was undone.
    mutable std::optional<std::map<std::string, PrefsValue, std::less<>>> values_;
    mutable long long storeReads_ = 0;
    int depth_ = 0;
    bool sqlStep_ = false;          // the step's SQLite transaction is open
    std::string stepFailure_;       // why the step in progress will be undone; empty while it is whole
    bool stepRefused_ = false;      // a write of the step was refused (not merely abandoned)
    std::vector<std::string> stepKeys_; // keys set in the step in progress, in order
    bool savingFailed_ = false;
    WriteFault fault_;
};

// One step of sets, ended when it goes out of scope: committed by `commit`, undone otherwise.
//   engine::PrefsTransaction step;
//   Prefs::SetInt("GameCash", cash - price);
//   Prefs::SetInt("HaseWeapon5", 1);
//   if (step.commit().ok()) ...
class PrefsTransaction {
  public:
    PrefsTransaction(); // on the running game's store
    explicit PrefsTransaction(Prefs& prefs);
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

    // Ends the step; for a nested step the answer says whether the step so far is whole.
    PrefsWrite commit();

  private:
    Prefs& prefs_;
    bool ended_ = false;
};

} // namespace engine
