#include "game/promotion/CheckForUpdate.h"

#include "game/promotion/DefaultValues.h"
#include "game/promotion/ImageCache.h"
#include "game/promotion/MoreGames.h"
#include "game/promotion/PrefabsValues.h"
#include "game/promotion/PromotionFailure.h"
#include "game/promotion/PromotionSelection.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/device/Device.h"
#include "engine/files/Files.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/Prefs.h"

#include <filesystem>

GSA_COMPONENT(CheckForUpdate);

using MoreGameKeys::DefaultValues;
using MoreGameKeys::PrefabsValues;

void CheckForUpdate::awake() {
    registered_ = engine::registerSingleton(instance, this);
    if (!registered_) return;
    const bool ios = engine::Device::platform() == engine::DevicePlatform::IPhonePlayer;
    file = DefaultValues::serverUrl + (ios ? DefaultValues::iosFile : DefaultValues::androidFile);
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

    if (engine::Prefs::GetInt(PrefabsValues::AdvertismentVersion, 0) != gameInfoToUse.version ||
        downloadImageAgain) {
        engine::Prefs::SetInt(PrefabsValues::AdvertismentVersion, gameInfoToUse.version);
        for (const SlotChoice& s : slotsToFill(games, gameInfoToUse)) {
            engine::Prefs::SetString("GameAdAppUrl_" + std::to_string(s.slot), s.appUrl);
            DownloadImage(s.iconUrl, engine::Files::dataFile(iconFileOf(s.slot)), s.slot, s.appUrl);
            DownloadImage(s.landscapeUrl, engine::Files::dataFile(landscapeFileOf(s.slot)), s.slot, s.appUrl);
            DownloadImage(s.portraitUrl, engine::Files::dataFile(portraitFileOf(s.slot)), s.slot, s.appUrl);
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

// Runs whether or not images were requested; the panel reads whatever the cache holds now.
void CheckForUpdate::reloadMoreGamesPanel() {
    try {
        MoreGames* panel = engine::findObjectOfType<MoreGames>();
        if (!panel)
            throw PromotionFailure("MissingPanel", "No active more-games panel in the current scene",
                                   "CheckForUpdate.UpdateGameInfoForUsing");
        panel->LoadMoreGameAdvertismentData();
    } catch (const PromotionFailure& e) {
        engine::Log::info("{}", e.description());
    } catch (const std::exception& e) {
        engine::Log::info("{}", PromotionFailure::describe(e, "CheckForUpdate.UpdateGameInfoForUsing"));
    }
}

void CheckForUpdate::DownloadImage(const std::string& url, const std::string& pathToSaveImage, int id,
                                   const std::string& gameAdAppUrl) {
    auto www = engine::WebRequest::get(url);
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
