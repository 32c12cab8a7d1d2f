// The page mounts the browser's persistent storage (IDBFS) where the game keeps its data and
// loads it before the game starts (index.html). Every committed write copies the folder back: one
// copy at a time, and one more after it when writes came in meanwhile, so the last write always
// reaches the storage; nothing waits for a timer of its own.
#include "engine/files/Persistence.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <emscripten.h>

#include <string>

namespace engine {

namespace {

// The copy starts once the write that asked for it has finished (SQLite calls its commit hook
// just before the commit reaches the file), outside the game's frame.
EM_JS(void, copyToStorage, (), {
    var p = Module.gsaPersist;
    if (!p || !Module.gsaStorageMounted) return;
    p.wanted = true;
    if (p.running || p.scheduled) return;
    p.scheduled = true;
    setTimeout(function run() {
        p.scheduled = false;
        p.wanted = false;
        p.running = true;
        FS.syncfs(false, function(err) {
            p.running = false;
            if (err && !p.error) p.error = String(err && err.message ? err.message : err);
            if (p.wanted) { p.scheduled = true; setTimeout(run, 1); }
            else p.idle();
        });
    }, 0);
});

// Why the browser's storage cannot be used (empty while it can): refused at start (private mode,
// storage switched off) or a copy that failed (the quota).
EM_JS(char*, storageProblem, (), {
    var why = Module.gsaStorageError || (Module.gsaPersist && Module.gsaPersist.error) || "";
    if (!why) return 0;
    var n = lengthBytesUTF8(why) + 1;
    var p = _malloc(n);
    stringToUTF8(why, p, n);
    return p;
});

// Reports a refused storage once; the game goes on with its data in memory.
class StorageWatch : public System {
  public:
    explicit StorageWatch(Runtime&) {}
    void frameBegin() override {
        if (reported_) return;
        if (char* why = storageProblem()) {
            reported_ = true;
            Log::error("Nothing will be saved on this device: the browser refused its storage ({})", why);
            free(why);
        }
    }

  private:
    bool reported_ = false;
};

GSA_REGISTER_SYSTEM(StorageWatch, 45);

} // namespace

void persistDataFolder() {
    copyToStorage();
}

} // namespace engine
