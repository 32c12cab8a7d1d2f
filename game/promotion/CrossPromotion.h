#pragma once
// The full-screen promotion: a dimmed backdrop, one promoted game's feature graphic for the screen's
// orientation and a close button on the graphic's corner, built in code as a new object of the
// current scene each time it is shown. Lives on the surviving object "CrossPromotion".
#include "engine/core/ComponentRef.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <optional>
#include <string>

class CrossPromotion : public engine::Component {
  public:
    static inline CrossPromotion* instance = nullptr;

    // The newest overlay's parts (replaced by each ShowAd).
    // They belong to the scene that was current when it was built, so they read as null once
    // that overlay is gone.
    engine::ObjectRef myRoot; // "CanvasCrossPromotion"
    engine::ComponentRef<engine::ui::Canvas> myCanvas;
    engine::ComponentRef<engine::ui::Image> image; // the feature graphic's picture
    engine::ObjectRef FG_BG;
    engine::ObjectRef featureGraphic;
    engine::ObjectRef closeButton;
    engine::ObjectRef closeText;

    // Builds and shows a new overlay for a slot drawn at random.
    void ShowAd();
    // Removes one overlay (the first found by name); nothing when none is shown.
    void CloseAd();
    // Opens the shown game's store link, then removes the overlay.
    void FGurlLinkClicked();
    // The cached file's bytes, or nothing (the reader logs why).
    std::optional<std::string> LoadImage(const std::string& path);

    static void reflect(engine::Reflect<CrossPromotion>& r) {
        r.field("myRoot", &CrossPromotion::myRoot)
            .field("myCanvas", &CrossPromotion::myCanvas)
            .field("image", &CrossPromotion::image)
            .field("FG_BG", &CrossPromotion::FG_BG)
            .field("featureGraphic", &CrossPromotion::featureGraphic)
            .field("closeButton", &CrossPromotion::closeButton)
            .field("closeText", &CrossPromotion::closeText)
            .action("ShowAd", &CrossPromotion::ShowAd)
            .action("CloseAd", &CrossPromotion::CloseAd)
            .action("FGurlLinkClicked", &CrossPromotion::FGurlLinkClicked);
    }

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    void buildOverlay();
};
