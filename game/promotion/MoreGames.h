#pragma once
// The more-games panel of the menu: one child per promotion slot, each the icon of the game promoted
// there, of which one (drawn at random) shows at a time. Missing icons make it ask the catalogue
// fetcher, 5 seconds later, to download every promoted image again.
#include "engine/core/ComponentRef.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"

#include <optional>
#include <string>

class MoreGames : public engine::Component {
  public:
    // The pictures of the first, second and third child (slots 1, 2, 3).
    engine::ComponentRef<engine::ui::Image> appIcon_1, appIcon_2, appIcon_3;
    // True when an icon was missing at the last load.
    bool callForUpdate = false;

    // Shows one child drawn at random and hides the others.
    void UpdateMoreGameIcon();
    // Loads the three icons from the cache; starts the retry when one is missing. "Advertisment" is
    // the spelling the scene calls it by.
    void LoadMoreGameAdvertismentData();
    // The cached file's bytes, or nothing (the reader logs why).
    std::optional<std::string> LoadImage(const std::string& path);
    // Opens the store link of slot `id` (1 to 3); any other id does nothing.
    void GoToGameStore(int id);
    void ShowAd();
    void CloseAd();

    static void reflect(engine::Reflect<MoreGames>& r) {
        r.field("appIcon_1", &MoreGames::appIcon_1)
            .field("appIcon_2", &MoreGames::appIcon_2)
            .field("appIcon_3", &MoreGames::appIcon_3)
            .field("callForUpdate", &MoreGames::callForUpdate)
            .action("UpdateMoreGameIcon", &MoreGames::UpdateMoreGameIcon)
            .action("LoadMoreGameAdvertismentData", &MoreGames::LoadMoreGameAdvertismentData)
            .action("GoToGameStore", &MoreGames::GoToGameStore)
            .action("ShowAd", &MoreGames::ShowAd)
            .action("CloseAd", &MoreGames::CloseAd);
    }

  protected:
    void awake() override;
    // While enabled the panel is one the catalogue fetcher reloads after each selection.
    void onEnable() override;
    void onDisable() override;
    void start() override;

  private:
    engine::Routine DownloadIconImageAgain();
};
