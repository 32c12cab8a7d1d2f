// The cross-promotion's main-thread work: reading a catalogue with the selection when it arrives, and
// building a full-screen promotion with a decoded feature graphic when the player asks for one.
#include "game/promotion/CrossPromotion.h"
#include "game/promotion/DefaultValues.h"
#include "game/promotion/GameInfo.h"
#include "game/promotion/PromotionSelection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/files/Files.h"
#include "engine/image/Texture.h"
#include "engine/ui/Canvas.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace {

// The app's own entry sits at index games / 2, which is 25 of 50 or 500 of 1000, so a search from
// either end has to pass about half the list. Each entry advertises games 1 to 3, and those ids
// stay in the list as long as games / 2 is above 3. The list needs at least one game, because the
// benchmark dereferences the own entry it looks up.
std::string catalogueText(int games) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < games; ++i) {
        const std::string id = "com.zorvat.game" + std::to_string(i);
        list.push_back({{"version", 1},
                        {"appId", i == games / 2 ? "com.granitesquad.assault" : id},
                        {"appIconUrl", "https://example.com/" + id + "/icon.png"},
                        {"appFGUrl_l", "https://example.com/" + id + "/fg_l.png"},
                        {"appFGUrl_p", "https://example.com/" + id + "/fg_p.png"},
                        {"appUrl", "https://play.google.com/store/apps/details?id=" + id},
                        {"ad1", "com.zorvat.game1"},
                        {"ad2", "com.zorvat.game2"},
                        {"ad3", "com.zorvat.game3"}});
    }
    // The inner braces hold a string and a value, so nlohmann builds an object with one key here,
    // not an array.
    return nlohmann::json{{"gameInfo", list}}.dump();
}

// The text is built once, outside the timing; an iteration parses all of it, finds the own entry
// and picks the slots.
void BM_PromotionCatalogueAndSelection(benchmark::State& state) {
    const std::string text = catalogueText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto read = engine::readJsonRecord<AllGamesInfo>(text);
        const GameInfo* own = findOwnEntry(*read.value->gameInfo, "com.granitesquad.assault");
        // The result is not used otherwise, so without this the compiler could drop the work that
        // produced it.
        benchmark::DoNotOptimize(slotsToFill(*read.value->gameInfo, *own));
    }
    // Reported as bytes per second, which lets the 50-game and 1000-game runs be compared despite
    // their different text sizes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PromotionCatalogueAndSelection)->Arg(50)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_CrossPromotionShowAd(benchmark::State& state) {
    engine::Log::setEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / "gsa-bench-promotion";
    std::filesystem::create_directories(dir);
    engine::RuntimeOptions o;
    o.dataDir = dir.string();
    engine::Runtime rt(o);
    // Encoded once and stored under three names. The bytes are PNG although the names end in .jpg,
    // so a reader that went by the extension would fail on them.
    const std::string png = engine::Texture::create(1024, 500)->encodePng();
    for (const char* f : {"fg_l_1.jpg", "fg_l_2.jpg", "fg_l_3.jpg"})
        engine::Files::writeAll(engine::Files::dataFile(f), png);
    MoreGameKeys::DefaultValues::Initialize();
    auto* promotion = engine::GameObject::create("CrossPromotion")->addComponent<CrossPromotion>();
    for (auto _ : state) {
        promotion->ShowAd(); // builds the overlay, reads and decodes the cached graphic
        // CloseAd comes before the tick, so the layout is forced here to make it part of the
        // measured time.
        engine::ui::Canvas::forceUpdateCanvases();
        promotion->CloseAd();
        rt.tick(1.0 / 60);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CrossPromotionShowAd)->Unit(benchmark::kMillisecond);

} // namespace
