// Every kind of reference field reads as null once its target is destroyed: in code, in the driver's
// get, when the driver sets it, and when a scene reload destroys what a surviving object points at.
#include "support/RuntimeFixture.h"

#include "engine/automation/Driver.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

using namespace engine;
using nlohmann::json;

namespace {

class RefMark : public Component {
  public:
    static void reflect(Reflect<RefMark>&) {}
};

class RefKeeper : public Component {
  public:
    ObjectRef one;
    std::vector<ObjectRef> many;
    ComponentRef<RefMark> part;
    std::vector<ComponentRef<RefMark>> parts;
    static void reflect(Reflect<RefKeeper>& r) {
        r.field("one", &RefKeeper::one)
            .field("many", &RefKeeper::many)
            .field("part", &RefKeeper::part)
            .field("parts", &RefKeeper::parts);
    }
};

} // namespace

GSA_COMPONENT(RefMark);
GSA_COMPONENT(RefKeeper);

class DanglingReferences : public testing_support::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        scene("Yard", R"({"objects":[
          {"name":"Barrel","components":[{"type":"RefMark"}]},
          {"name":"Crate","components":[{"type":"RefMark"}]},
          {"name":"Keeper","components":[{"type":"RefKeeper","one":"Barrel","many":["Barrel","Crate"],
            "part":"Barrel","parts":["Barrel","Crate"]}]}]})");
        ASSERT_TRUE(send({{"cmd", "load"}, {"scene", "Yard"}})["ok"]);
    }
    json send(const json& j) { return Driver(*rt).handle(j); }
    json fields(const std::string& path) {
        return send({{"cmd", "get"}, {"path", path}})["components"]["RefKeeper"];
    }
    json set(const std::string& field, const json& value) {
        return send({{"cmd", "set"},
                     {"path", "Keeper"},
                     {"component", "RefKeeper"},
                     {"field", field},
                     {"value", value}});
    }
    RefKeeper* keeper() { return find("Keeper")->getComponent<RefKeeper>(); }
    // Destroys the barrel and runs frames, so its memory is gone before anything reads the references.
    void blowUpBarrel() {
        destroy(find("Barrel"));
        frames(2);
        ASSERT_EQ(find("Barrel"), nullptr);
    }
};

// What each field reads once the barrel is gone: the crate stays referenced, the barrel reads null.
struct AfterBarrel {
    const char* field;
    json value;
};
const AfterBarrel kAfterBarrel[] = {
    {"one", nullptr},
    {"many", json{nullptr, "Crate"}},
    {"part", nullptr},
    {"parts", json{nullptr, "Crate"}},
};

TEST_F(DanglingReferences, ADestroyedTargetReadsAsNullInCodeAndInGet) {
    ASSERT_EQ(fields("Keeper")["one"], "Barrel");
    blowUpBarrel();
    const json got = fields("Keeper");
    for (const AfterBarrel& c : kAfterBarrel)
        EXPECT_EQ(got[c.field], c.value) << c.field;
    RefKeeper* k = keeper();
    EXPECT_EQ(k->one.get(), nullptr);
    EXPECT_EQ(k->many[0].get(), nullptr);
    EXPECT_EQ(k->many[1].get(), find("Crate"));
    EXPECT_EQ(k->part.get(), nullptr);
    EXPECT_EQ(k->parts[0].get(), nullptr);
    EXPECT_EQ(k->parts[1].get(), find("Crate")->getComponent<RefMark>());
}

// A component destroyed on its own leaves its object referenced, but not the component.
TEST_F(DanglingReferences, ADestroyedComponentReadsAsNullWhileItsObjectStays) {
    destroy(find("Barrel")->getComponent<RefMark>());
    frames(2);
    const json got = fields("Keeper");
    EXPECT_EQ(got["one"], "Barrel");
    EXPECT_EQ(got["part"], nullptr);
    EXPECT_EQ(got["parts"], (json{nullptr, "Crate"}));
}

// Setting a field to the destroyed object fails and keeps the field as it was; a live one is taken.
TEST_F(DanglingReferences, SettingAFieldAfterTheTargetIsGone) {
    blowUpBarrel();
    for (const AfterBarrel& c : kAfterBarrel) {
        const json refused = c.field == std::string("one") || c.field == std::string("part")
                                 ? json("Barrel")
                                 : json{"Crate", "Barrel"};
        EXPECT_FALSE(set(c.field, refused)["ok"]) << c.field;
        EXPECT_EQ(fields("Keeper")[c.field], c.value) << c.field << " unchanged";
        const json taken = refused.is_array() ? json{"Crate", nullptr} : json("Crate");
        EXPECT_TRUE(set(c.field, taken)["ok"]) << c.field;
        EXPECT_EQ(fields("Keeper")[c.field], taken) << c.field;
    }
}

// An object that survives the scene change keeps references into the old scene; after the reload
// they read as null, and the reloaded scene's own keeper refers to the new objects.
TEST_F(DanglingReferences, AReloadLeavesASurvivorsReferencesNull) {
    GameObject* survivor = GameObject::create("Survivor");
    auto* held = survivor->addComponent<RefKeeper>();
    held->one = find("Barrel");
    held->many = {find("Barrel"), find("Crate")};
    held->part = find("Barrel")->getComponent<RefMark>();
    held->parts = {find("Crate")->getComponent<RefMark>()};
    rt->movePersistent(*survivor);
    ASSERT_TRUE(send({{"cmd", "load"}, {"scene", "Yard"}})["ok"]);
    frames(2);
    const json got = send({{"cmd", "get"}, {"path", "Survivor"}})["components"]["RefKeeper"];
    EXPECT_EQ(got["one"], nullptr);
    EXPECT_EQ(got["many"], (json{nullptr, nullptr}));
    EXPECT_EQ(got["part"], nullptr);
    EXPECT_EQ(got["parts"], (json{nullptr}));
    EXPECT_EQ(held->one.get(), nullptr);
    EXPECT_EQ(held->part.get(), nullptr);
    RefKeeper* fresh = keeper();
    EXPECT_EQ(fresh->one.get(), find("Barrel"));
    EXPECT_EQ(fields("Keeper")["many"], (json{"Barrel", "Crate"}));
}
