/*
 * Checks how a reflected clip field travels between scene data and an engine::AudioClip. A small
 * component carries the field, a scene is loaded through the runtime's scene manager, and the
 * component found by object name shows what arrived.
 */
#include "engine/audio/AudioClip.h"

#include "support/RuntimeFixture.h"

#include "engine/core/Objects.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace {

class ClipHolder : public engine::Component {
  public:
    engine::AudioClip clip;
    static void reflect(engine::Reflect<ClipHolder>& r) { r.field("clip", &ClipHolder::clip); }
};
GSA_COMPONENT_NAMED(ClipHolder, "AudioClipTestHolder");

class AudioClipTest : public testing_support::RuntimeFixture {};

TEST_F(AudioClipTest, SceneDataNamesClipsUnderAssets) {
    scene("Clips", R"({"objects": [
        {"name": "A", "components": [{"type": "AudioClipTestHolder", "clip": "audio/click.wav"}]},
        {"name": "B", "components": [{"type": "AudioClipTestHolder", "clip": null}]}]})");
    ASSERT_TRUE(rt->sceneManager().load("Clips"));
    auto* a = engine::find("A")->getComponent<ClipHolder>();
    EXPECT_EQ(a->clip.file, (assets.path() / "assets" / "audio" / "click.wav").string());
    EXPECT_EQ(a->clip.name(), "click");
    // Writing gives back the path relative to assets, not the absolute file, so a value read from
    // a scene is written in the same form.
    EXPECT_EQ(engine::FieldIO<engine::AudioClip>::write(a->clip), "audio/click.wav");
    // A null in the data is accepted and leaves a clip that tests as false.
    EXPECT_FALSE(engine::find("B")->getComponent<ClipHolder>()->clip);
}

TEST_F(AudioClipTest, ANumberIsNotAClip) {
    scene("Bad",
          R"({"objects": [{"name": "A", "components": [{"type": "AudioClipTestHolder", "clip": 3}]}]})");
    EXPECT_FALSE(rt->sceneManager().load("Bad"));
}

} // namespace
