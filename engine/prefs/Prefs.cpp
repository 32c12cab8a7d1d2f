/*
 * Answers preference reads from a map in memory and sends each set to a SQLite store first, so the
 * map changes only after the store has accepted the value. Opening settles on the file, a fresh
 * file or a store in memory, and a failure later in the run can still switch to memory. Typed
 * getters and setters all pass through one read and one write. Steps are counted by depth: the
 * first failure is remembered, refuses the sets after it, and makes the outermost end roll
 * everything back. Whenever the store is replaced or rolled back after sets, the map is dropped
 * and filled again on the next read.
 */
#include "engine/prefs/Prefs.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PrefsDatabase.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>

namespace engine {

namespace fs = std::filesystem;

namespace {

// Answers the new folder's path, or an empty string with `error` filled in.
std::string makeTemporaryFolder(std::string& error) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        error = "there is no temporary folder: " + ec.message();
        return "";
    }
    std::string pattern = (base / "granite-squad-XXXXXX").string();
    // `mkdtemp` writes the final name over the X's in place, so `pattern` must be writable and
    // afterwards holds the real path.
    if (!::mkdtemp(pattern.data())) {
        error = "no temporary folder could be made: " + std::string(std::strerror(errno));
        return "";
    }
    return pattern;
}

// Local time to the second: eight digits, a dash and six digits, which sort by name in order of
// time. Two calls within one second give the same text.
std::string timeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

} // namespace

Prefs::Prefs(const std::string& dataDir) : dataDir_(dataDir) {
    open();
}

Prefs::~Prefs() {
    // The connection is closed first, so that SQLite has let go of its files before the folder is
    // removed.
    db_.reset();
    if (temporary_) {
        // The error code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

void Prefs::open() {
    if (dataDir_.empty()) {
        std::string why;
        dataDir_ = makeTemporaryFolder(why);
        if (dataDir_.empty()) {
            folderError_ = why;
            goInMemory(why, "the temporary data folder", {});
            return;
        }
        // Set only once the folder was made here, so a folder named by the caller is not deleted
        // by the destructor.
        temporary_ = true;
    }
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    // An existing folder is no error for `create_directories`; the second test catches a path that
    // is something else.
    if (ec || !fs::is_directory(dataDir_)) {
        folderError_ = "\"" + dataDir_ + "\" " + (ec ? "cannot be made: " + ec.message() : "is not a folder");
        goInMemory(folderError_, "the data folder", {});
        return;
    }
    file_ = (fs::path(dataDir_) / "prefs.sqlite").string();
    openFile();
}

// Opens the file. A file that cannot be opened or read is moved aside and a fresh store made; on a
// store that reads but cannot be written, the game goes on in memory with what the file holds.
bool Prefs::openFile() {
    SqlFailure failure;
    db_ = PrefsDatabase::open(file_, failure);
    if (db_) {
        rememberFile();
        return true;
    }
    if (!failure.unreadable()) {
        // This tests whether there is an answer, not whether it has rows: a store that does not
        // exist yet gives an empty list and still goes on in memory. Only a failed read falls
        // through to moving the file aside.
        if (auto values = rescueValues()) {
            goInMemory(failure.text, "the preference store " + file_, *values);
            return false;
        }
    }
    const std::string aside = moveAside();
    if (aside.empty()) {
        goInMemory("it cannot be read (" + failure.text + ") and cannot be moved aside",
                   "the preference store " + file_, {});
        return false;
    }
    SqlFailure again;
    db_ = PrefsDatabase::open(file_, again);
    if (!db_) {
        goInMemory("a fresh store cannot be made (" + again.text + ")", "the preference store " + file_, {});
        return false;
    }
    // The fresh store is another file under the same path, so its identity has to be taken anew.
    rememberFile();
    Log::error("Preference store {} could not be read ({}): moved it to {} and started a fresh one", file_,
               failure.text, aside);
    return true;
}

// Renames the store (and its journal) beside itself; answers the new name, or empty on failure.
std::string Prefs::moveAside() {
    // The new name is in the same folder, so the rename stays on one file system and copies no
    // data.
    const std::string aside = file_ + ".unreadable-" + timeStamp();
    std::error_code ec;
    fs::rename(file_, aside, ec);
    if (ec) return "";
    // SQLite finds these files by the store's name plus the suffix. They have to follow the
    // rename, or the moved store would lose what is still in its log and the fresh one would meet
    // a log that is not its own. A failure here does not undo the move.
    for (const char* journal : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(file_ + journal, ignored)) fs::rename(file_ + journal, aside + journal, ignored);
    }
    return aside;
}

// What a store that cannot be written still holds, read without writing anything beside it: none
// when there is no file, nothing when the file cannot be read at all.
std::optional<std::vector<std::pair<std::string, PrefsValue>>> Prefs::rescueValues() const {
    std::error_code ec;
    if (file_.empty() || !fs::exists(file_, ec)) return std::vector<std::pair<std::string, PrefsValue>>{};
    SqlFailure failure;
    auto reader = PrefsDatabase::openForReading(file_, failure);
    if (!reader) return std::nullopt;
    auto values = reader->all(failure);
    // A read that broke off partway is dropped whole, so a partial list is not taken for the full
    // store.
    if (failure) return std::nullopt;
    return values;
}

// Carries on in memory with the values given, and says so once, loudly.
void Prefs::goInMemory(const std::string& reason, const std::string& where,
                       const std::vector<std::pair<std::string, PrefsValue>>& rows) {
    SqlFailure failure;
    db_ = PrefsDatabase::open("", failure);
    // The old map belonged to the previous store; the next read fills it from this one.
    values_.reset();
    if (db_ && !rows.empty()) db_->writeAll(rows);
    // Nothing sets this back, so the store stays in memory for the rest of the run and sets no
    // longer check the file on disk.
    inMemory_ = true;
    memoryReason_ = where + " cannot be written (" + reason + ")";
    Log::error(
        "Nothing will be saved: {} cannot be written ({}); the game goes on with {} preferences in memory",
        where, reason, rows.size());
}

void Prefs::rememberFile() {
    struct stat st {};
    if (::stat(file_.c_str(), &st) == 0) {
        // Device and inode name the file itself rather than its path, so a different file put in
        // the same place is noticed.
        fileDevice_ = st.st_dev;
        fileInode_ = st.st_ino;
    }
}

bool Prefs::fileIsStillOurs() const {
    struct stat st {};
    return ::stat(file_.c_str(), &st) == 0 && st.st_dev == fileDevice_ && st.st_ino == fileInode_;
}

// The file was deleted (or replaced) under the running game: the connection still holds every
// value, so they go into a new file.
void Prefs::makeFileAgain() {
    SqlFailure failure;
    // The values must be read before the connection closes: a deleted file's contents last only as
    // long as something holds it open.
    auto rows = db_->all(failure);
    db_.reset();
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    db_ = PrefsDatabase::open(file_, failure);
    values_.reset();
    if (db_) failure = db_->writeAll(rows);
    // A store that opened but did not take the rows is given up too, and the same rows go on in
    // memory.
    if (!db_ || failure) {
        db_.reset();
        goInMemory("it was deleted and cannot be made again (" + failure.text + ")",
                   "the preference store " + file_, rows);
        return;
    }
    rememberFile();
    Log::error("Preference store {} was deleted while the game ran: made it again with its {} values", file_,
               rows.size());
}

// The store's values, read whole on first use; null when they could not be read (each read then
// goes to the store and says what failed).
const std::map<std::string, PrefsValue, std::less<>>* Prefs::values() const {
    // The map is made only after a successful read, so a failure leaves it empty and the next call
    // tries again. During a step the store also shows the step's own uncommitted sets, so a map
    // filled then can hold values that are later undone.
    if (!values_ && db_) {
        SqlFailure failure;
        ++storeReads_;
        auto rows = db_->all(failure);
        if (failure) return nullptr;
        values_.emplace();
        for (auto& [key, value] : rows)
            values_->insert_or_assign(std::move(key), std::move(value));
    }
    return values_ ? &*values_ : nullptr;
}

// No value comes back for a missing key, a failed read or an absent store alike, and the typed
// getters then give their fallback.
std::optional<PrefsValue> Prefs::read(std::string_view key) const {
    if (!db_) return std::nullopt;
    if (const auto* all = values()) {
        // The map's transparent comparison lets a `string_view` be looked up without building a
        // string.
        const auto it = all->find(key);
        if (it == all->end()) return std::nullopt;
        return it->second;
    }
    SqlFailure failure;
    ++storeReads_;
    auto v = db_->read(key, failure);
    if (failure) Log::error("Preference \"{}\" could not be read: {}", key, failure.text);
    return v;
}

std::string Prefs::injectedFault(std::string_view what) const {
    return fault_ ? fault_(what) : std::string();
}

PrefsWrite Prefs::write(std::string_view key, const PrefsValue& value) {
    if (depth_ > 0 && !stepFailure_.empty()) {
        // An earlier set of this step was refused: the whole step is undone, so this one is not made.
        Log::error("Preference \"{}\" not saved: {}", key, stepFailure_);
        return {"not saved: " + stepFailure_};
    }
    // Done only outside a step: `begin` has already checked for the step, and replacing the
    // connection here would lose its open transaction.
    if (depth_ == 0 && !inMemory_ && db_ && !fileIsStillOurs()) makeFileAgain();
    std::string refused = db_ ? injectedFault(key) : "there is no preference store";
    if (refused.empty())
        if (auto failure = db_->write(key, value)) refused = failure.text;
    if (!refused.empty()) {
        Log::error("Preference \"{}\" not saved: {}", key, refused);
        // Stays set for the rest of the run, even if later sets succeed.
        savingFailed_ = true;
        if (depth_ > 0) {
            // Holds the first refusal only, as later sets of the step return at the top with this
            // reason.
            stepFailure_ = "\"" + std::string(key) + "\" was refused (" + refused + ")";
            stepRefused_ = true;
        }
        return {"not saved: " + refused};
    }
    // Only keys the store accepted are listed, and a key set twice is listed twice.
    if (depth_ > 0) stepKeys_.emplace_back(key);
    // With no map yet there is nothing to update; the first read will load this value with the
    // rest.
    if (values_) values_->insert_or_assign(std::string(key), value);
    // The error text is filled although the value is in effect, so `ok()` is false and `taken()`
    // is true.
    if (inMemory_) return {"not saved, kept in memory only: " + memoryReason_, true};
    return {};
}

void Prefs::begin() {
    // Only the change from 0 to 1 opens a transaction; a nested step joins the one already open.
    // The depth rises even when the start fails below, so every `begin` needs its `end`.
    if (depth_++ > 0) return;
    stepFailure_.clear();
    stepKeys_.clear();
    stepRefused_ = false;
    sqlStep_ = false;
    if (!inMemory_ && db_ && !fileIsStillOurs()) makeFileAgain();
    if (!db_) {
        // A failed start is not returned: the step's sets are refused with this reason and `end`
        // reports it.
        stepFailure_ = "there is no preference store";
        stepRefused_ = true;
        return;
    }
    if (auto failure = db_->begin()) {
        stepFailure_ = "the step could not start (" + failure.text + ")";
        stepRefused_ = true;
        return;
    }
    // Tells `undoStep` that there is a transaction to roll back; it stays false when the start
    // failed.
    sqlStep_ = true;
}

PrefsWrite Prefs::end(bool commit) {
    if (depth_ == 0) return {"not saved: no step in progress"};
    // Abandoning a nested step dooms the outer one too: if an inner step ends without commit, a
    // later outer commit still undoes everything. A reason already recorded is kept.
    if (!commit && stepFailure_.empty()) stepFailure_ = "its step was abandoned";
    // A nested end writes nothing; it only tells whether the step is whole so far.
    if (--depth_ > 0) return stepFailure_.empty() ? PrefsWrite{} : PrefsWrite{"not saved: " + stepFailure_};

    // An empty failure also means that `db_` exists, because `begin` records a failure when it
    // does not.
    if (stepFailure_.empty()) {
        std::string refused = injectedFault("commit");
        if (refused.empty())
            if (auto failure = db_->commit()) refused = failure.text;
        if (refused.empty()) {
            sqlStep_ = false;
            stepKeys_.clear();
            if (inMemory_) return {"not saved, kept in memory only: " + memoryReason_, true};
            return {};
        }
        // The transaction may still be open after a refused commit, so control goes on to the
        // rollback below.
        stepFailure_ = "the step could not be committed (" + refused + ")";
        stepRefused_ = true;
    }
    undoStep();
    return {"not saved: " + stepFailure_};
}

// Takes back every set of the failed step, in the file and in what the game reads.
void Prefs::undoStep() {
    if (sqlStep_ && db_) db_->rollback();
    sqlStep_ = false;
    if (!stepKeys_.empty()) values_.reset(); // read again from what the store kept
    // A step that was merely abandoned does not count as a failure to save.
    if (stepRefused_) savingFailed_ = true;
    for (const auto& key : stepKeys_)
        Log::error("Preference \"{}\" not saved: undone with its step, {}", key, stepFailure_);
    stepKeys_.clear();
}

PrefsTransaction::PrefsTransaction() : PrefsTransaction(Prefs::Current()) {}

PrefsTransaction::PrefsTransaction(Prefs& prefs) : prefs_(prefs) {
    prefs_.begin();
}

PrefsTransaction::~PrefsTransaction() {
    // The answer is dropped here, but the undone keys are still logged.
    if (!ended_) prefs_.end(false);
}

PrefsWrite PrefsTransaction::commit() {
    if (ended_) return {"not saved: the step has already ended"};
    // Set before ending, so the destructor does not end the step a second time even when the
    // commit is refused.
    ended_ = true;
    return prefs_.end(true);
}

// A key read with another type than it was written with gives the stored value converted, as a
// key/value store of loosely typed values would.
int Prefs::getInt(std::string_view key, int fallback) const {
    auto r = read(key);
    if (!r) return fallback;
    switch (r->kind) {
    case PrefsValue::Kind::Int:
        return static_cast<int>(r->i);
    case PrefsValue::Kind::Float:
        // Beyond int's range the conversion is undefined: those keep the fallback.
        if (!std::isfinite(r->f) || r->f < std::numeric_limits<int>::min() ||
            r->f >= -static_cast<double>(std::numeric_limits<int>::min()))
            return fallback;
        // Drops the fraction: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int>(r->f);
    case PrefsValue::Kind::String:
        return fallback;
    }
    return fallback;
}

float Prefs::getFloat(std::string_view key, float fallback) const {
    auto r = read(key);
    if (!r) return fallback;
    switch (r->kind) {
    case PrefsValue::Kind::Int:
        // A float holds whole numbers exactly only up to 16777216, so 16777217 comes back as
        // 16777216.
        return static_cast<float>(r->i);
    case PrefsValue::Kind::Float:
        return static_cast<float>(r->f);
    case PrefsValue::Kind::String:
        return fallback;
    }
    return fallback;
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) const {
    auto r = read(key);
    // Numbers are not turned into text: a key set with `setInt` gives the fallback here.
    if (!r || r->kind != PrefsValue::Kind::String) return std::string(fallback);
    return r->s;
}

PrefsWrite Prefs::setInt(std::string_view key, int value) {
    return write(key, PrefsValue{PrefsValue::Kind::Int, value, 0, ""});
}
PrefsWrite Prefs::setFloat(std::string_view key, float value) {
    return write(key, PrefsValue{PrefsValue::Kind::Float, 0, value, ""});
}
PrefsWrite Prefs::setString(std::string_view key, std::string_view value) {
    return write(key, PrefsValue{PrefsValue::Kind::String, 0, 0, std::string(value)});
}
bool Prefs::hasKey(std::string_view key) const {
    // True for a value of whatever kind, so a key can exist while `getInt` still gives its
    // fallback.
    return read(key).has_value();
}

// The static forms look up the running game's store on each call, so they follow a change of
// runtime and keep no reference to an old store.
int Prefs::GetInt(std::string_view key, int fallback) {
    return Runtime::current().prefs().getInt(key, fallback);
}
float Prefs::GetFloat(std::string_view key, float fallback) {
    return Runtime::current().prefs().getFloat(key, fallback);
}
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    return Runtime::current().prefs().getString(key, fallback);
}
PrefsWrite Prefs::SetInt(std::string_view key, int value) {
    return Runtime::current().prefs().setInt(key, value);
}
PrefsWrite Prefs::SetFloat(std::string_view key, float value) {
    return Runtime::current().prefs().setFloat(key, value);
}
PrefsWrite Prefs::SetString(std::string_view key, std::string_view value) {
    return Runtime::current().prefs().setString(key, value);
}
Prefs& Prefs::Current() {
    return Runtime::current().prefs();
}
bool Prefs::HasKey(std::string_view key) {
    return Runtime::current().prefs().hasKey(key);
}

} // namespace engine
