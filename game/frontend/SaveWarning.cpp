#include "game/frontend/SaveWarning.h"

#include "engine/device/Device.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace frontend {

void SaveWarning::afterUpdate() {
    if (!told_) {
        if (!rt_.prefs().savingFailed()) return;
        told_ = true;
        shownAt_ = engine::Time::unscaledTime();
        // Below the notch, centred in the part of the screen that shows everything.
        const engine::SafeArea safe = engine::Device::safeArea();
        const float w = static_cast<float>(safe.width), top = static_cast<float>(safe.y + safe.height);
        const float boxW = std::min(w - 20, 560.0f), boxH = 44;
        overlay_.ensureCanvas()->setActive(true);
        const auto n = overlay_.node(0);
        n.object->setName("Notice");
        n.rect->pivot = {0, 0};
        n.rect->anchoredPosition = {static_cast<float>(safe.x) + (w - boxW) / 2, top - boxH - 24};
        n.rect->sizeDelta = {boxW, boxH};
        n.image->color = {0.08f, 0.08f, 0.08f, 0.85f};
        n.image->raycastTarget = false;
        n.text->text = kText;
        n.text->fontSize = 22;
        n.text->color = {1, 1, 1, 1};
        n.text->alignment = engine::ui::TextAnchor::MiddleCenter;
        return;
    }
    // Real time, so the notice goes away while the game is frozen too.
    if (overlay_.canvas() && overlay_.canvas()->activeSelf() &&
        engine::Time::unscaledTime() - shownAt_ >= kSeconds)
        overlay_.canvas()->setActive(false);
}

} // namespace frontend

// After the frame's handlers: a save refused this frame is told this frame.
GSA_REGISTER_SYSTEM(frontend::SaveWarning, 910);
