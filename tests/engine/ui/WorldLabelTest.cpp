// A label kept over a point of the world: placed where the camera sees it, switched off behind the
// camera, beyond its reach, and once the tagged object beside it is gone; its objects stay shown.
#include "support/RuntimeFixture.h"

#include "engine/core/Objects.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WorldLabel.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class WorldLabelTest : public testing_support::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The camera at the origin looks along +z; the crate stands 5 m ahead, its marker carries the label.
        scene("Yard", R"({"objects":[
          {"name":"Eye","tag":"MainCamera","components":[{"type":"Camera"}]},
          {"name":"Crate","tag":"Usable","position":[0,0,5],"components":[{"type":"BoxCollider"}]},
          {"name":"Marker","position":[0,0,5],"children":[
            {"name":"Label","layer":5,"components":[
              {"type":"Canvas","keepInSafeArea":false},
              {"type":"CanvasScaler","uiScaleMode":2,"referenceResolution":[1280,720]},
              {"type":"WorldLabel","offset":[1,0,0],"maxDistance":10,"whileTagWithin":"Usable","radius":0.8}],
             "children":[{"name":"Badge","components":[{"type":"RectTransform"}]}]}]}]})");
        ASSERT_TRUE(rt->sceneManager().load("Yard"));
        frames(1);
        label = find("Marker") ? find("Marker")->findChild("Label") : nullptr;
        ASSERT_NE(label, nullptr);
    }
    bool drawn() { return label->getComponent<ui::Canvas>()->enabled(); }

    GameObject* label = nullptr;
};

TEST_F(WorldLabelTest, SitsWhereTheCameraSeesItsPoint) {
    frames(1);
    ASSERT_TRUE(drawn());
    const Vec3 seen = Camera::main()->worldToScreenPoint({1, 0, 5});
    auto& badge = ui::RectTransform::of(*label->child(0));
    const float scale = label->getComponent<ui::Canvas>()->scaleFactor();
    EXPECT_NEAR(badge.anchoredPosition.x * scale + 640, seen.x, 0.5f);
    EXPECT_NEAR(360 - badge.anchoredPosition.y * scale, seen.y, 0.5f);
    EXPECT_GT(badge.anchoredPosition.x, 0) << "an offset to the right is right of the centre";
}

TEST_F(WorldLabelTest, GoesBehindTheCameraBeyondItsReachAndWithItsObject) {
    struct Case {
        const char* what;
        Vec3 marker;
        bool crateThere;
        bool drawn;
    } cases[] = {
        {"ahead", {0, 0, 5}, true, true},
        {"behind the camera", {0, 0, -5}, true, false},
        {"beyond its reach", {0, 0, 30}, true, false},
        {"ahead again", {0, 0, 5}, true, true},
        {"its crate taken", {0, 0, 5}, false, false},
    };
    GameObject* marker = find("Marker");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        marker->transform().setPosition(c.marker);
        if (!c.crateThere)
            if (GameObject* crate = find("Crate")) destroy(crate);
        frames(20); // past the next probe for the crate
        EXPECT_EQ(drawn(), c.drawn);
        EXPECT_TRUE(label->child(0)->activeInHierarchy()) << "its objects stay shown";
    }
}

} // namespace
