#pragma once
// The catalogue fetcher: once per run it downloads the makers' promotion catalogue, finds this
// game's entry and, when the entry's version changed (or the more-games panel asks again), records
// the three promoted games and downloads their icons and feature graphics into the image cache.
// Lives on the surviving object "CheckForUpdate", created at start-up.
#include "game/promotion/GameInfo.h"

#include "engine/core/Callback.h"
#include "engine/core/Reflection.h"
#include "engine/json/JsonRecordField.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class WebRequest;
}

class CheckForUpdate : public engine::Component {
  public:
    static inline CheckForUpdate* instance = nullptr;

    // When true the selection requests the images even if the version has not changed. Set by the
    // more-games panel's retry and never reset.
    bool downloadImageAgain = false;

    // The selection: finds this game's entry, requests the promoted games' images when needed,
    // then asks the active more-games panel to reload. Throws when no catalogue was read this run.
    void UpdateGameInfoForUsing();

    // The more-games panels the selection reloads: a panel joins while it is enabled (its reload
    // bound to it) and leaves when disabled; the first one that joined and still lives is reloaded.
    static void addPanel(engine::Callback<void()> reload);
    static void removePanel(const engine::Component* panel);

    // Starts downloading one image into one cached file; `id` is the slot, `gameAdAppUrl` its link.
    void DownloadImage(const std::string& url, const std::string& pathToSaveImage, int id,
                       const std::string& gameAdAppUrl);

    const std::string& catalogueAddress() const { return file; }
    const AllGamesInfo& catalogue() const { return allGamesInfo; }
    const GameInfo& ownEntry() const { return gameInfoToUse; }

    static void reflect(engine::Reflect<CheckForUpdate>& r) {
        r.field("file", &CheckForUpdate::file)
            .field("downloadImageAgain", &CheckForUpdate::downloadImageAgain)
            .field("allGamesInfo", &CheckForUpdate::allGamesInfo)
            .field("gameInfoToUse", &CheckForUpdate::gameInfoToUse)
            .action("UpdateGameInfoForUsing", &CheckForUpdate::selectionAsAction);
    }

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    // The selection as a button or the automation driver runs it: a failure is logged, not thrown.
    void selectionAsAction();
    engine::Routine LoadFile(std::string url);
    engine::Routine _downloadImage(std::shared_ptr<engine::WebRequest> www, std::string savePath, int id,
                                   std::string gameAdAppUrl);
    void SaveImage(const std::string& path, const std::string& imageBytes, int id,
                   const std::string& gameAdAppUrl);
    void reloadMoreGamesPanel();

    // The catalogue holds objects in an array in an object; one level more is allowed, no further.
    static constexpr int kMaxCatalogueDepth = 4;

    std::string file;
    AllGamesInfo allGamesInfo;
    GameInfo gameInfoToUse;
    bool registered_ = false;
    static inline std::vector<engine::Callback<void()>> panels_;
    std::map<std::string, std::string> imagesThisRun_; // cached file -> address saved or on its way, this run
};
