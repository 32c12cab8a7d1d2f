#pragma once
// Hides other objects while its own object is shown, and shows them again when it goes: a dialog
// that must not have a title or a picture show through or around it.
#include "engine/core/Reflection.h"

#include <vector>

class HideWhileShown : public engine::Component {
  public:
    std::vector<engine::ObjectRef> others;

    static void reflect(engine::Reflect<HideWhileShown>& r) { r.field("others", &HideWhileShown::others); }

  protected:
    void onEnable() override { showOthers(false); }
    void onDisable() override { showOthers(true); }

  private:
    void showOthers(bool shown) {
        for (auto& o : others)
            if (engine::GameObject* g = o.get()) g->setActive(shown);
    }
};
