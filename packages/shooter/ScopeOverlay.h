#pragma once
// Looking through a zooming rifle's scope: while the player aims a gun with a zoom, `scope` (the
// lens picture and the black round it) shows and the weapon camera stops drawing the gun, which
// would fill the view. Both come back when he stops aiming, changes gun or dies.
#include "engine/core/ComponentRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"

namespace shooter {

class ScopeOverlay : public engine::Component {
  public:
    engine::ObjectRef scope;
    engine::ComponentRef<engine::Camera> weaponCamera;

    bool scoped() const { return scoped_; }

    static void reflect(engine::Reflect<ScopeOverlay>& r) {
        r.field("scope", &ScopeOverlay::scope).field("weaponCamera", &ScopeOverlay::weaponCamera);
    }

  protected:
    void start() override;
    void update() override;
    void onDisable() override;

  private:
    void show(bool on);
    bool scoped_ = false;
};

} // namespace shooter
