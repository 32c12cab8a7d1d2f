// Component lookups by type: a class finds itself and what derives from it, an interface beside
// Component finds the components implementing it, and answers kept for one dynamic type never leak
// to another.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

struct Hittable {
    virtual ~Hittable() = default;
    virtual int hits() const = 0;
};
class Collidable : public Component {};
class Crate : public Collidable, public Hittable {
  public:
    int hits() const override { return 3; }
};
class Barrel : public Collidable {};
class Mine : public Component, public Hittable {
  public:
    int hits() const override { return 7; }
};

TEST(ComponentLookup, ClassesBasesAndInterfacesAcrossDynamicTypes) {
    Runtime rt{RuntimeOptions{}};
    GameObject* o = GameObject::create("Things");
    Barrel* barrel = o->addComponent<Barrel>();
    Crate* crate = o->addComponent<Crate>();
    Mine* mine = o->addComponent<Mine>();
    for (int round = 0; round < 2; ++round) { // the second round answers from the kept tables
        EXPECT_EQ(o->getComponent<Collidable>(), barrel);
        EXPECT_EQ(o->getComponent<Crate>(), crate);
        EXPECT_EQ(o->getComponent<Mine>(), mine);
        EXPECT_EQ(o->getComponents<Collidable>(), (std::vector<Collidable*>{barrel, crate}));
        const auto hittable = o->getComponents<Hittable>();
        ASSERT_EQ(hittable.size(), 2u);
        EXPECT_EQ(hittable[0], static_cast<Hittable*>(crate));
        EXPECT_EQ(hittable[0]->hits(), 3);
        EXPECT_EQ(hittable[1]->hits(), 7);
        EXPECT_EQ(static_cast<const Component*>(mine)->as<Collidable>(), nullptr);
    }
}

} // namespace
