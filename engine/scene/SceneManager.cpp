#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneBuilder.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

SceneManagerImpl::~SceneManagerImpl() {
    if (async_) retired_.push_back(std::move(async_));
    for (auto& op : retired_)
        if (op->worker_.joinable()) op->worker_.join();
}

void SceneManagerImpl::cancelAsync(const std::string& by) {
    if (!async_) return;
    auto op = std::move(async_);
    Log::info("Background load of scene \"{}\" cancelled: \"{}\" was asked for later", op->scene_, by);
    op->cancelled_ = true;
    op->done_ = true;
    retired_.push_back(std::move(op)); // its reader may still run; joined once it ends
}

const std::string& SceneManagerImpl::activeName() const {
    return rt_.activeScene().name();
}

bool SceneManagerImpl::load(const std::string& name) {
    cancelAsync(name);
    if (rt_.inFrame()) {
        pending_ = name;
        return true;
    }
    return loadNow(name, nullptr);
}

bool SceneManagerImpl::loadNow(const std::string& name, const nlohmann::json* parsed) {
    const std::string file = scenePath(name);
    try {
        Json j = parsed ? *parsed : readJsonFile(file);
        SceneBuilder builder(file);
        auto roots = builder.buildScene(j);
        builder.resolve();
        rt_.replaceActiveScene(std::make_unique<Scene>(name));
        SceneBuilder::attach(rt_.activeScene(), roots);
    } catch (const std::exception& e) {
        Log::error("Scene \"{}\" was not loaded: {}", name, e.what());
        return false;
    }
    rt_.runStartupHooksOnce();
    return true;
}

std::shared_ptr<AsyncOperation> SceneManagerImpl::loadAsync(const std::string& name) {
    cancelAsync(name);
    if (!pending_.empty()) {
        Log::info("Load of scene \"{}\" cancelled: \"{}\" was asked for later", pending_, name);
        pending_.clear();
    }
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = name;
    const std::string file = scenePath(name);
    AsyncOperation* raw = op.get();
    auto read = [raw, file] {
        try {
            raw->data_ = readJsonFile(file);
        } catch (const std::exception& e) {
            raw->error_ = e.what();
            raw->failed_ = true;
        }
        raw->progress_ = 0.9f;
        raw->parsed_ = true;
    };
#ifdef __EMSCRIPTEN__
    read(); // the browser build has no threads: the file is parsed now, the switch still waits a frame
#else
    op->worker_ = std::thread(read);
#endif
    async_ = op;
    return op;
}

namespace {
// A scene change frees the old scene and a background parse's document, much of it allocated on the
// loader's thread; handing the freed pages back keeps a long session's resident size flat.
void returnFreedMemory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
} // namespace

void SceneManagerImpl::processPending() {
    std::erase_if(retired_, [](const std::shared_ptr<AsyncOperation>& op) {
        if (!op->parsed_) return false;
        if (op->worker_.joinable()) op->worker_.join();
        return true;
    });
    if (!pending_.empty()) {
        std::string name;
        name.swap(pending_);
        loadNow(name, nullptr);
        returnFreedMemory();
    }
    // Headless runs are repeatable: the background read ends at the end of the frame that asked for
    // it, whatever the machine's speed, so the scene switch always lands two frames later.
    if (async_ && !async_->parsed_ && rt_.options().headless && async_->worker_.joinable())
        async_->worker_.join();
    if (async_ && async_->parsed_) {
        // Let one frame see the 0.9 progress before the switch.
        if (!async_->seenParsed_) {
            async_->seenParsed_ = true;
            return;
        }
        auto op = std::move(async_);
        if (op->worker_.joinable()) op->worker_.join();
        bool ok = !op->failed_;
        if (!ok)
            Log::error("Scene \"{}\" was not loaded: {}", op->scene_, op->error_);
        else
            ok = loadNow(op->scene_, &op->data_);
        op->data_ = nullptr;
        returnFreedMemory();
        op->failed_ = !ok;
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

void SceneManager::loadScene(const std::string& name) {
    Runtime::current().sceneManager().load(name);
}
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
    return Runtime::current().sceneManager().loadAsync(name);
}
const std::string& SceneManager::activeSceneName() {
    return Runtime::current().sceneManager().activeName();
}

} // namespace engine
