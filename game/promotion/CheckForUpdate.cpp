#include "game/promotion/CheckForUpdate.h"

#include "game/promotion/DefaultValues.h"
#include "game/promotion/ImageCache.h"
#include "game/promotion/PrefabsValues.h"
#include "game/promotion/PromotionFailure.h"
#include "game/promotion/PromotionSelection.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/device/Device.h"
#include "engine/files/Files.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <filesystem>

GSA_COMPONENT(CheckForUpdate);

using MoreGameKeys::DefaultValues;
using MoreGameKeys::PrefabsValues;

void CheckForUpdate::awake() {
    registered_ = engine::registerSingleton(instance, this);
    if (!registered_) return;
    const bool ios = engine::Device::platform() == engine::DevicePlatform::IPhonePlayer;
    file = DefaultValues::serverUrl + (ios ? DefaultValues::iosFile : DefaultValues::androidFile);
    // Pictures whose save was cut short by a kill left partial files beside the cache.
    if (const int removed = engine::Files::removeStalePartials(engine::Files::persistentDataPath()))
        engine::Log::info("Removed {} partial image files left by an earlier run", removed);
}

void CheckForUpdate::onDestroy() {
    if (instance == this) instance = nullptr;
}

void CheckForUpdate::start() {
    if (!registered_) return;
    downloadImageAgain = false;
    startRoutine(LoadFile(file));
}

engine::Routine CheckForUpdate::LoadFile(std::string url) {
    auto www = engine::WebRequest::get(url);
    co_await engine::WaitUntil{[&] { return www->done(); }};
    if (!www->error().empty()) {
        engine::Log::warning("Could not download config file {}", www->error());
        co_return;
    }
    try {
        // Checked before the parse: a deeply nested text costs memory and time out of all proportion.
        if (const int depth = jsonNestingDepth(www->text()); depth > kMaxCatalogueDepth)
            throw PromotionFailure("CatalogueFormat",
                                   "The catalogue nests " + std::to_string(depth) + " levels deep, more than " +
                                       std::to_string(kMaxCatalogueDepth),
                                   "CheckForUpdate.LoadFile");
        auto read = engine::readJsonRecord<AllGamesInfo>(www->text());
        if (!read) throw PromotionFailure("CatalogueFormat", read.error, "CheckForUpdate.LoadFile");
        allGamesInfo = std::move(*read.value);
        engine::Log::info("AllGamesInfo");
        UpdateGameInfoForUsing();
    } catch (const std::exception& e) {
        engine::Log::warning("File was not in correct format");
        engine::Log::info("{}", e.what());
    }
    // The catalogue is read once per run, whatever the outcome.
}

void CheckForUpdate::UpdateGameInfoForUsing() {
    const std::string identifier = engine::Device::applicationIdentifier();
    if (isPlaceholderIdentifier(identifier)) {
        engine::Log::error("Bundle Identifier Not Found ");
        return;
    }
    engine::Log::info("Bundle Identifier = {}", identifier);

    if (!allGamesInfo.gameInfo)
        throw PromotionFailure("NoCatalogue", "No promotion catalogue has been read in this run",
                               "CheckForUpdate.UpdateGameInfoForUsing");
    const std::vector<GameInfo>& games = *allGamesInfo.gameInfo;
    if (const GameInfo* own = findOwnEntry(games, identifier)) gameInfoToUse = *own;

    const bool versionChanged =
        engine::Prefs::GetInt(PrefabsValues::AdvertismentVersion, 0) != gameInfoToUse.version;
    if (versionChanged || downloadImageAgain) {
        const std::vector<SlotChoice> choices = slotsToFill(games, gameInfoToUse);
        {
            // One commit for however many entries fill the slots.
            engine::PrefsTransaction links;
            engine::Prefs::SetInt(PrefabsValues::AdvertismentVersion, gameInfoToUse.version);
            for (const SlotChoice& s : choices)
                engine::Prefs::SetString("GameAdAppUrl_" + std::to_string(s.slot), s.appUrl);
            links.commit();
        }
        // A slot filled again by a later entry ends with that entry's link, so its images are the
        // later entry's too: each slot's three pictures are requested once. A retry for missing
        // icons (the version unchanged) fetches only the files that are missing.
        for (const SlotChoice* s : lastChoicePerSlot(choices))
            for (auto [url, file] : {std::pair{&s->iconUrl, iconFileOf(s->slot)},
                                     std::pair{&s->landscapeUrl, landscapeFileOf(s->slot)},
                                     std::pair{&s->portraitUrl, portraitFileOf(s->slot)}}) {
                const std::string path = engine::Files::dataFile(file);
                if (!versionChanged && engine::Files::isFile(path)) continue;
                DownloadImage(*url, path, s->slot, s->appUrl);
            }
    }
    reloadMoreGamesPanel();
}

void CheckForUpdate::selectionAsAction() {
    try {
        UpdateGameInfoForUsing();
    } catch (const std::exception& e) {
        engine::Log::info("{}", e.what());
    }
}

void CheckForUpdate::addPanel(engine::Callback<void()> reload) {
    std::erase_if(panels_, [](const engine::Callback<void()>& p) { return !p.live(); });
    panels_.push_back(std::move(reload));
}

void CheckForUpdate::removePanel(const engine::Component* panel) {
    std::erase_if(panels_, [panel](const engine::Callback<void()>& p) { return !p.live() || p.ownedBy(panel); });
}

// Runs whether or not images were requested; the panel reads whatever the cache holds now.
void CheckForUpdate::reloadMoreGamesPanel() {
    try {
        const auto panel = std::find_if(panels_.begin(), panels_.end(),
                                        [](const engine::Callback<void()>& p) { return p.live(); });
        if (panel == panels_.end())
            throw PromotionFailure("MissingPanel", "No active more-games panel in the current scene",
                                   "CheckForUpdate.UpdateGameInfoForUsing");
        (*panel)();
    } catch (const PromotionFailure& e) {
        engine::Log::info("{}", e.description());
    } catch (const std::exception& e) {
        engine::Log::info("{}", PromotionFailure::describe(e, "CheckForUpdate.UpdateGameInfoForUsing"));
    }
}

// Each picture is downloaded once a run: a file already saved from the same address in this run,
// or on its way, is not fetched again. Pictures of a catalogue read over https come over https only.
void CheckForUpdate::DownloadImage(const std::string& url, const std::string& pathToSaveImage, int id,
                                   const std::string& gameAdAppUrl) {
    const bool secure = file.rfind("https://", 0) == 0;
    if (secure && url.rfind("https://", 0) != 0) {
        engine::Log::info("Error: {} is not an https address, and the catalogue came over https", url);
        return;
    }
    if (const auto it = imagesThisRun_.find(pathToSaveImage); it != imagesThisRun_.end() && it->second == url)
        return;
    engine::WebOptions options = engine::WebRequest::defaultOptions();
    options.httpsOnly = secure;
    auto www = engine::WebRequest::get(url, options);
    imagesThisRun_[pathToSaveImage] = url;
    startRoutine(_downloadImage(std::move(www), pathToSaveImage, id, gameAdAppUrl));
}

engine::Routine CheckForUpdate::_downloadImage(std::shared_ptr<engine::WebRequest> www, std::string savePath,
                                               int id, std::string gameAdAppUrl) {
    co_await engine::WaitUntil{[&] { return www->done(); }};
    if (www->error().empty()) {
        engine::Log::info("Success");
        SaveImage(savePath, www->text(), id, gameAdAppUrl);
    } else {
        engine::Log::info("Error: {}", www->error());
        // Missing still: a later selection may try it again.
        if (auto it = imagesThisRun_.find(savePath); it != imagesThisRun_.end() && it->second == www->url())
            imagesThisRun_.erase(it);
    }
}

void CheckForUpdate::SaveImage(const std::string& path, const std::string& imageBytes, int id,
                               const std::string& gameAdAppUrl) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty() && !engine::Files::isDirectory(folder)) engine::Files::createDirectories(folder);
    // Written beside the old file and renamed over it, so a failed save leaves the old image whole.
    const engine::FileResult written = engine::Files::writeAll(path, imageBytes);
    if (!written) {
        engine::Log::warning("Failed To Save Data to: {}", promotion::shownPath(path));
        engine::Log::warning("Error: {}", written.error);
        return;
    }
    engine::Log::info("Saved Data to: {}", promotion::shownPath(path));
    engine::Prefs::SetString("GameAdAppUrl_" + std::to_string(id), gameAdAppUrl);
}
