/*
 * Builds a full-screen overlay in code, fills its graphic from the image cache or the fallback
 * artwork, and opens a stored link when the graphic is tapped. ShowAd drives the work:
 * buildOverlay creates the objects and sets the member references, then ShowAd picks a slot, sets
 * picture and link and makes the overlay visible. The link travels from ShowAd to FGurlLinkClicked
 * through the preference FG_Ad_Url, not through a member. The default links and pictures come from
 * DefaultValues, which must be initialised before ShowAd runs.
 */
#include "game/promotion/CrossPromotion.h"

#include "game/promotion/DefaultValues.h"
#include "game/promotion/ImageCache.h"
#include "game/promotion/PrefabsValues.h"

#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/files/Files.h"
#include "engine/prefs/Prefs.h"
#include "engine/image/Sprite.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonSkin.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <filesystem>

GSA_COMPONENT(CrossPromotion);

using MoreGameKeys::DefaultValues;
using MoreGameKeys::PrefabsValues;
namespace ui = engine::ui;

namespace {

constexpr int kInterfaceLayer = 5;
// Above the scenes' own screens, below the touch controls and the adverts.
constexpr int kOverlaySortingOrder = 20000;

// Every orientation but upright portrait lays the overlay out as landscape.
bool isPortrait() {
    return engine::Device::orientation() == engine::ScreenOrientation::Portrait;
}

// Anchors and pivot are not set here, so position and size work from the state in which
// RectTransform starts.
engine::GameObject* element(const char* name, engine::GameObject* parent, engine::Vec2 position,
                            engine::Vec2 size) {
    engine::GameObject* o = engine::GameObject::create(name, parent);
    o->setLayer(kInterfaceLayer);
    auto& rt = ui::RectTransform::of(*o);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

// The menus' button picture, square.
constexpr const char* kCloseButtonPicture = "pictures/button_square.png";

// The call is stored as text, class name and method name, so a renamed class or method still
// compiles here. The name has to match an action registered in reflect.
void bind(ui::Button& button, engine::GameObject* target, const char* method) {
    button.onClick.calls.push_back({engine::ObjectRef(target), "CrossPromotion", method, {}});
}

} // namespace

void CrossPromotion::awake() {
    engine::registerSingleton(instance, this);
}

// --promotion-preview shows a promotion at once, so screenshots can catch it.
void CrossPromotion::start() {
    // Only the registered instance reacts, so a second copy of the component does not open a
    // preview of its own.
    if (instance == this && !engine::Runtime::current().options().flag("promotion-preview").empty()) ShowAd();
}

void CrossPromotion::onDestroy() {
    // A copy that is not the registered one leaves the pointer alone when it goes.
    if (instance == this) instance = nullptr;
}

void CrossPromotion::buildOverlay() {
    const bool portrait = isPortrait();
    // The reference width sets the scale: the graphic takes 500 of 800 units (62.5 %) in portrait
    // and 1024 of 1280 (80 %) in landscape.
    engine::GameObject* root = ui::createCanvas("CanvasCrossPromotion",
                                                portrait ? engine::Vec2{800, 1280} : engine::Vec2{1280, 800});
    root->getComponent<ui::CanvasScaler>()->matchWidthOrHeight = 0; // scale by the screen's width
    root->getComponent<ui::Canvas>()->sortingOrder = kOverlaySortingOrder;
    myRoot = root;
    myCanvas = root->getComponent<ui::Canvas>();

    // A button without action over the whole screen: taps that miss the graphic do nothing.
    engine::GameObject* backdrop = element("FG_BG", root, {0, 0}, {2500, 2500});
    backdrop->addComponent<ui::Image>()->color = engine::Color{0, 0, 0, 0.6f};
    backdrop->addComponent<ui::Button>();
    FG_BG = backdrop;

    const bool portraitGraphic = isPortrait();
    engine::GameObject* fg =
        element("FG", root, {0, 0}, portraitGraphic ? engine::Vec2{500, 1024} : engine::Vec2{1024, 500});
    fg->addComponent<ui::Image>();
    // The click goes to this component's own object, not to a part of the overlay, so the handler
    // does not depend on the overlay that it removes.
    bind(*fg->addComponent<ui::Button>(), &gameObject(), "FGurlLinkClicked");
    featureGraphic = fg;

    // Centred on the graphic's top-right corner.
    const bool portraitClose = isPortrait();
    // The offset is half the graphic's size, 500 / 2 = 250 and 1024 / 2 = 512, so it has to change
    // together with that size.
    engine::GameObject* close =
        element("Close", fg, portraitClose ? engine::Vec2{250, 512} : engine::Vec2{512, 250}, {50, 50});
    close->addComponent<ui::Image>();
    auto* closeAction = close->addComponent<ui::Button>();
    // Dressed as the menus' buttons (amber face, dark mark), over its own plain picture element.
    // Without the picture (a bare data folder) it stays as plain as specified, and says nothing.
    auto* skin = close->addComponent<ui::ButtonSkin>();
    if (std::filesystem::is_regular_file(engine::assetPath(kCloseButtonPicture)))
        skin->sprite = engine::Sprite::fromAsset(kCloseButtonPicture);
    skin->color = engine::Color{0.96f, 0.62f, 0.12f, 1};
    skin->margin = {5, 5};
    closeButton = close;

    engine::GameObject* x = element("X", close, {0, 0}, {50, 50});
    auto* label = x->addComponent<ui::Text>();
    label->text = "X";
    label->font = "Arial.ttf";
    label->alignment = ui::TextAnchor::MiddleCenter;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 10;
    label->resizeTextMaxSize = 40;
    label->color = engine::Color{0, 0, 0, 1};
    closeText = x;

    bind(*closeAction, &gameObject(), "CloseAd");
}

// Each call builds a new overlay and points the members at it. The picture is read synchronously,
// so the overlay is complete when this returns.
void CrossPromotion::ShowAd() {
    buildOverlay();
    // Kept inactive until the picture is set at the end.
    myRoot->setActive(false);
    // Written before the cache is tried, so the fallback picture leads to the default link and not
    // to one left by an earlier overlay.
    engine::Prefs::SetString(PrefabsValues::FG_Ad_Url, DefaultValues::fg_url);

    // The upper bound is exclusive: n is 1, 2 or 3, the slot numbers used in the file names and
    // link keys.
    const int n = engine::Random::range(1, 4);
    const bool portrait = isPortrait();
    // For n = 2 this gives fg_p_2.jpg in portrait and fg_l_2.jpg otherwise.
    const std::string name = std::string(portrait ? "fg_p_" : "fg_l_") + std::to_string(n) + ".jpg";
    const std::string path = engine::Files::dataFile(name);
    const std::optional<std::string> bytes = LoadImage(path);

    image = featureGraphic->getComponent<ui::Image>();
    if (bytes) {
        image->sprite = promotion::pictureFromCachedFile(path, *bytes);
        // The link is read with the same n as the picture, so both belong to one slot.
        engine::Prefs::SetString(
            PrefabsValues::FG_Ad_Url,
            engine::Prefs::GetString("GameAdAppUrl_" + std::to_string(n), DefaultValues::fg_url));
    } else {
        image->sprite = isPortrait() ? DefaultValues::fg_p : DefaultValues::fg_l;
    }
    myRoot->setActive(true);
}

void CrossPromotion::CloseAd() {
    engine::GameObject* overlay = nullptr;
    // The search goes by name rather than by myRoot. Returning true continues the walk and false
    // ends it; overlays already destroyed or inactive are passed over.
    engine::forEachObject([&](engine::GameObject& o) {
        if (o.name() != "CanvasCrossPromotion" || o.isDestroyed() || !o.activeInHierarchy()) return true;
        overlay = &o;
        return false;
    });
    // Destroyed after the walk, so the walk's callback does not alter the objects being visited.
    if (overlay) engine::destroy(overlay);
}

void CrossPromotion::FGurlLinkClicked() {
    engine::Device::openUrl(engine::Prefs::GetString(PrefabsValues::FG_Ad_Url, DefaultValues::fg_url));
    CloseAd();
}

std::optional<std::string> CrossPromotion::LoadImage(const std::string& path) {
    return promotion::readCachedImage(path, false);
}
