// Set-up errors in scene data show when the scene loads: a value outside a field's choices or range,
// or a component missing what it needs, fails the load naming the file, the object and the field,
// and the old scene stays. Every shipped scene and template still loads.
#include "support/RuntimeFixture.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A row holds just the array of objects; the test wraps it into a whole scene before writing it.
struct BadSetUp {
    const char* objects; // the scene's objects
    // Matched as a substring, so a row may stop before the message ends: "2 is not one of" passes
    // whatever choices follow it.
    const char* expected; // the tail of the error line
};

// The failing loads lean on a scene named "Good": failedLoad takes it to be the active one, so a
// test loads Good before its first bad scene, and again after any other scene has loaded.
class SetupErrors : public testing_support::RuntimeFixture {
  protected:
    // The shipped assets and templates, linked into the test's own folder, so the test writes the
    // scenes it loads beside them; answers the shipped templates' folder.
    fs::path linkShippedData() const {
        const fs::path shipped = fs::path(GSA_ASSETS_ROOT);
        // canonical throws when the folder does not exist, so absent data stops the test here. It
        // also gives an absolute path, which the links below need: a relative link target is
        // resolved from the folder that holds the link, not from the working directory.
        const fs::path templates = fs::canonical(shipped / "scenes" / "templates");
        // The scenes folder is a real one and not a link, so files a test adds to it stay out of
        // the shipped data. It has to exist before the templates link can be made inside it.
        fs::create_directories(assets.path() / "scenes");
        // Making a link throws if its name is already taken, so this method can run once for each
        // assets folder.
        fs::create_directory_symlink(fs::canonical(shipped / "assets"), assets.path() / "assets");
        fs::create_directory_symlink(templates, assets.path() / "scenes" / "templates");
        return templates;
    }
    // Loads a scene that must fail, and answers its error line.
    std::string failedLoad(const std::string& name) {
        // The capture covers this one load, so the last line in it cannot come from an earlier
        // case.
        engine::LogCapture log;
        EXPECT_FALSE(rt->sceneManager().load(name));
        // EXPECT and not ASSERT: the fatal macros return without a value, which a function
        // answering a string does not allow.
        EXPECT_EQ(rt->activeScene().name(), "Good");
        // With nothing logged the answer is an empty string, on which the caller's substring
        // checks fail with a message; back() on an empty list would be undefined.
        return log.lines().empty() ? std::string() : log.lines().back().text;
    }
};

// The rows share one runtime, with Good active throughout. If a bad scene does load, it becomes
// the active scene and the name check in failedLoad then fails for the rows after it too, so read
// the first failure first.
TEST_F(SetupErrors, AComponentsBadSetUpFailsTheLoad) {
    // The expected text starts with the object's path, its levels joined by "/" as in
    // "Dummy/Head", then the component and the field. A place in a list is counted from zero: the
    // size [1,-1,1] is reported as "[1] -1", and a bad price in the first WeaponOrder entry as
    // "[0] price: -5". Numbers of an enumeration need not start at zero: clearFlags refuses 0
    // although it has four names.
    const BadSetUp cases[] = {
        // Enumerations are read by name or number, and only their own.
        {R"([{"name":"Sun","components":[{"type":"Light","lightType":"Spot"}]}])",
         "Sun: Light.lightType: \"Spot\" is not one of Directional, Point"},
        {R"([{"name":"Sun","components":[{"type":"Light","lightType":2}]}])", "Sun: Light.lightType: 2 is not one of"},
        {R"([{"name":"Sky","components":[{"type":"RenderSettings","fogMode":2}]}])",
         "Sky: RenderSettings.fogMode: 2 is not one of Linear, ExponentialSquared"},
        {R"([{"name":"Eye","components":[{"type":"Camera","clearFlags":0}]}])",
         "Eye: Camera.clearFlags: 0 is not one of Skybox, SolidColor, Depth, Nothing"},
        {R"([{"name":"UI","components":[{"type":"CanvasScaler","uiScaleMode":"Stretch"}]}])",
         "UI: CanvasScaler.uiScaleMode: \"Stretch\" is not one of"},
        {R"([{"name":"Bar","components":[{"type":"Image","fillMethod":2}]}])",
         "Bar: Image.fillMethod: 2 is not one of Horizontal, Vertical, Radial360"},
        {R"([{"name":"Bar","components":[{"type":"Image","imageType":"Sliced"}]}])",
         "Bar: Image.imageType: \"Sliced\" is not one of Simple, Filled"},
        {R"([{"name":"Jump","components":[{"type":"TouchButton","action":"Fire"}]}])",
         "Jump: TouchButton.action: \"Fire\" is not one of Reload, SwitchWeapon, Grenade, Jump, Aim, Crouch"},
        {R"([{"name":"Ad","components":[{"type":"AdvertPreview","fullScreen":"popup"}]}])",
         "Ad: AdvertPreview.fullScreen: \"popup\" is not one of , none, interstitial, rewarded"},
        {R"([{"name":"Menu","components":[{"type":"Menu","mission":"GamePlayDusk"}]}])",
         "Menu: Menu.mission: \"GamePlayDusk\" is not one of GamePlay, GamePlayNight"},
        {R"([{"name":"Box","components":[{"type":"Pickup","kind":"armour"}]}])",
         "Box: Pickup.kind: \"armour\" is not one of health, ammo, weapon, grenades"},
        {R"([{"name":"Ads","components":[{"type":"AdvertisementManager","currentRewardType":"Gems"}]}])",
         "Ads: AdvertisementManager.currentRewardType: \"Gems\" is not one of NoReward"},
        // Ranges.
        {R"([{"name":"Eye","components":[{"type":"Camera","fieldOfView":0}]}])",
         "Eye: Camera.fieldOfView: 0 is not from 1 to 179"},
        {R"([{"name":"Bar","components":[{"type":"Image","fillAmount":1.5}]}])",
         "Bar: Image.fillAmount: 1.5 is not from 0 to 1"},
        {R"([{"name":"Bar","components":[{"type":"Image","fillOrigin":4}]}])", "Bar: Image.fillOrigin: 4 is not from 0 to 3"},
        {R"([{"name":"UI","components":[{"type":"CanvasScaler","matchWidthOrHeight":-0.5}]}])",
         "UI: CanvasScaler.matchWidthOrHeight: -0.5 is not from 0 to 1"},
        {R"([{"name":"Lamp","components":[{"type":"Light","range":-1}]}])", "Lamp: Light.range: -1 is not from 0 to"},
        {R"([{"name":"Pole","components":[{"type":"CapsuleCollider","direction":3}]}])",
         "Pole: CapsuleCollider.direction: 3 is not from 0 to 2"},
        {R"([{"name":"Ball","components":[{"type":"Rigidbody","bounciness":2}]}])",
         "Ball: Rigidbody.bounciness: 2 is not from 0 to 1"},
        {R"([{"name":"Man","components":[{"type":"CharacterController","slopeLimit":95}]}])",
         "Man: CharacterController.slopeLimit: 95 is not from 0 to 90"},
        {R"([{"name":"Guard","components":[{"type":"Enemy","accuracy":1.2}]}])",
         "Guard: Enemy.accuracy: 1.2 is not from 0 to 1"},
        {R"([{"name":"Store","components":[{"type":"WeaponSystem","WeaponOrder":[{"index":6},{"index":2}]}]}])",
         "is not from 3 to 7"},
        {R"([{"name":"Rig","components":[{"type":"DeathFade","darkest":1.5}]}])",
         "Rig: DeathFade.darkest: 1.5 is not from 0 to 1"},
        {R"([{"name":"Rig","components":[{"type":"ShooterSounds","volume":2}]}])",
         "Rig: ShooterSounds.volume: 2 is not from 0 to 1"},
        {R"([{"name":"Stick","components":[{"type":"TouchJoystick","deadZone":-0.1}]}])",
         "Stick: TouchJoystick.deadZone: -0.1 is not from 0 to 1"},
        {R"([{"name":"Splash","components":[{"type":"Loading","openSpeed":2}]}])",
         "Splash: Loading.openSpeed: 2 is not from 0 to 1"},
        {R"([{"name":"Guard","components":[{"type":"Enemy","walkSpeed":25}]}])",
         "Guard: Enemy.walkSpeed: 25 is not from 0 to 20 m/s"},
        {R"([{"name":"Crate","components":[{"type":"BoxCollider","size":[1,-1,1]}]}])",
         "Crate: BoxCollider.size: [1] -1 is not from 0 to 1000 m"},
        {R"([{"name":"Store","components":[{"type":"WeaponSystem","WeaponOrder":[{"index":3,"price":-5}]}]}])",
         "Store: WeaponSystem.WeaponOrder: [0] price: -5 is not from 0 to 1000000 cash"},
        // What a component needs besides its own fields.
        {R"([{"name":"Eye","components":[{"type":"Camera","nearClipPlane":0}]}])",
         "Eye: Camera.nearClipPlane: must be above 0 metres"},
        {R"([{"name":"Eye","components":[{"type":"Camera","nearClipPlane":5,"farClipPlane":5}]}])",
         "Eye: Camera.farClipPlane: must be beyond nearClipPlane"},
        {R"([{"name":"Bar","components":[{"type":"RectTransform"},{"type":"Slider","minValue":2,"maxValue":1}]}])",
         "Bar: Slider.maxValue: below minValue"},
        {R"([{"name":"Title","components":[{"type":"RectTransform"},
             {"type":"Text","resizeTextForBestFit":true,"resizeTextMinSize":30,"resizeTextMaxSize":20}]}])",
         "Title: Text.resizeTextMaxSize: below resizeTextMinSize"},
        {R"([{"name":"Dummy","children":[{"name":"Head","components":[{"type":"BodyPartZone"}]}]}])",
         "Dummy/Head: BodyPartZone.target: no enemy damage set, nor on this object or above it"},
        {R"([{"name":"Ladder","children":[{"name":"Zone","components":[{"type":"BoxCollider"}]}]},
             {"name":"Foot","components":[{"type":"EdgeClimbTriggerActivate","triggerToActivate":"Ladder/Zone"}]}])",
         "Foot: EdgeClimbTriggerActivate.triggerToActivate: the climb zone's box is not a trigger"},
        {R"([{"name":"Foot","components":[{"type":"EdgeClimbTriggerActivate"}]}])",
         "Foot: EdgeClimbTriggerActivate.triggerToActivate: no climb zone to switch on"},
        {R"([{"name":"HitAnalyser","components":[{"type":"HitAnalyser"}]}])",
         "HitAnalyser: HitAnalyser.Obj: no feedback panel"},
        {R"([{"name":"Panel","components":[{"type":"HitControler"}]}])",
         "Panel: HitControler.hitAna: no feedback display to hide"},
    };
    scene("Good", R"({"objects":[{"name":"Kept"}]})");
    // Fatal, because without Good in place each row below would fail its active scene check for
    // the wrong reason.
    ASSERT_TRUE(rt->sceneManager().load("Good"));
    for (const BadSetUp& c : cases) {
        // The text in the row is already an array, so this gives {"objects":[...]}. Each pass
        // writes the same scene name again, which is why one file name can be checked for all
        // rows.
        scene("Bad", std::string(R"({"objects":)") + c.objects + "}");
        const std::string line = failedLoad("Bad");
        // Prints the objects on failure, since the line itself may be empty or be about another
        // file.
        EXPECT_THAT(line, ::testing::HasSubstr("Bad.json")) << c.objects;
        EXPECT_THAT(line, ::testing::HasSubstr(c.expected)) << line;
    }
}

// What each component needs is there in a well-made scene: a zone under an enemy's damage, a climb
// zone that is a trigger, the feedback panel with its labels.
TEST_F(SetupErrors, WellMadeSetUpLoads) {
    // Several values sit exactly on a limit to show that the limits are inclusive: fieldOfView
    // 179, a light range of 0, and weapon indexes 3 and 7. The two body zones cover both ways to
    // find the damage: Head has it on its parent Soldier, while Loose has nothing above it and
    // names its target.
    scene("Fine", R"({"objects":[
      {"name":"Soldier","components":[{"type":"EnemyDamage"}],
       "children":[{"name":"Head","components":[{"type":"BodyPartZone","multiplier":3}]}]},
      {"name":"Loose","components":[{"type":"BodyPartZone","target":"Soldier"}]},
      {"name":"Ladder","components":[{"type":"BoxCollider","isTrigger":true}]},
      {"name":"Foot","components":[{"type":"EdgeClimbTriggerActivate","triggerToActivate":"Ladder"}]},
      {"name":"Panel","children":[{"name":"Name","components":[{"type":"RectTransform"},{"type":"Text"}]},
                                  {"name":"Score","components":[{"type":"RectTransform"},{"type":"Text"}]}]},
      {"name":"HitAnalyser","components":[{"type":"HitAnalyser","Obj":"Panel","hitPointName":"Panel/Name",
                                           "scoreValue":"Panel/Score"},
                                          {"type":"HitControler","hitAna":"HitAnalyser"}]},
      {"name":"Sun","components":[{"type":"Light","lightType":"Point","range":0}]},
      {"name":"Eye","components":[{"type":"Camera","fieldOfView":179,"clearFlags":"Depth","nearClipPlane":0.01}]},
      {"name":"Store","components":[{"type":"WeaponSystem","WeaponOrder":[{"index":3},{"index":7}]}]}]})");
    EXPECT_TRUE(rt->sceneManager().load("Fine"));
}

// The game scene's mission manager needs its level container, the player rig with its framework
// parts, six enemy templates and every template it spawns. Each case spoils one thing of the shipped
// scene.
TEST_F(SetupErrors, TheMissionManagerNeedsWhatSetUpReads) {
    // Just the links are wanted here, so the answered folder is dropped. They come before the
    // first load because the game scene spawns shipped templates.
    linkShippedData();
    // A file that cannot be opened leaves the text empty, and json::parse throws on empty text, so
    // the test ends there instead of going on with an empty scene.
    std::ifstream in(fs::path(GSA_ASSETS_ROOT) / "scenes" / "GamePlay.json");
    std::stringstream text;
    text << in.rdbuf();
    const json original = json::parse(text.str());

    // Changes the GameManager component of the scene's "GameManager" object.
    const auto spoilt = [&](const std::function<void(json&)>& spoil) {
        // Works on a copy, so each case spoils the shipped scene and not what the case before
        // left.
        json s = original;
        // Looks at top-level objects only. If no object and component match, spoil is not called
        // and the scene comes back unchanged; the load then succeeds and failedLoad reports it.
        for (json& o : s["objects"])
            if (o.value("name", "") == "GameManager")
                for (json& c : o["components"])
                    if (c.value("type", "") == "GameManager") spoil(c);
        return s.dump();
    };
    // The cases depend on the shipped data. erase(5) takes away the sixth enemy template, and the
    // message says 5 only while the scene lists exactly six. "GamePlayUI" has to be an object of
    // the scene, so that the player is found but lacks the child "FPS Player".
    const struct {
        std::function<void(json&)> spoil;
        const char* expected;
    } cases[] = {
        {[](json& c) { c.erase("allLevels"); }, "GameManager: GameManager.allLevels: no level container"},
        {[](json& c) { c.erase("player"); }, "GameManager: GameManager.player: no player rig"},
        {[](json& c) { c["player"] = "GamePlayUI"; },
         "GameManager: GameManager.player: no child \"FPS Player\" with a framework player"},
        {[](json& c) { c["enemyRefrance"].erase(5); },
         "GameManager: GameManager.enemyRefrance: 5 enemy templates where at least 6 are needed"},
        {[](json& c) { c.erase("minefrance"); }, "GameManager: GameManager.minefrance: no template"},
        {[](json& c) { c.erase("destinationPointRefrance"); },
         "GameManager: GameManager.destinationPointRefrance: no template"},
    };
    scene("Good", R"({"objects":[{"name":"Kept"}]})");
    ASSERT_TRUE(rt->sceneManager().load("Good"));
    // Nothing is spoilt here: the scene goes through the same parsing and dumping as the cases,
    // which shows that a later failure comes from the spoilt field and not from the rewriting.
    scene("Whole", spoilt([](json&) {}));
    ASSERT_TRUE(rt->sceneManager().load("Whole")) << "the shipped scene as it is loads";
    // Whole is the active scene now, so Good is loaded again for failedLoad to find it kept.
    ASSERT_TRUE(rt->sceneManager().load("Good"));
    for (const auto& c : cases) {
        scene("Bad", spoilt(c.spoil));
        const std::string line = failedLoad("Bad");
        EXPECT_THAT(line, ::testing::HasSubstr("Bad.json"));
        EXPECT_THAT(line, ::testing::HasSubstr(c.expected)) << line;
    }
}

// Every scene as shipped, and every template placed alone, passes the checks.
TEST_F(SetupErrors, EveryShippedSceneAndTemplateLoads) {
    const fs::path templates = linkShippedData();
    const fs::path shipped = fs::path(GSA_ASSETS_ROOT) / "scenes";
    std::vector<std::string> names;
    // Does not go into subfolders, so the templates below this folder are left to the second loop.
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().extension() == ".json") {
            // The test's scenes folder holds its own files as well, so the shipped scenes are
            // linked into it one by one.
            fs::create_symlink(fs::canonical(entry.path()), assets.path() / "scenes" / entry.path().filename());
            // load takes a scene's name without folder or extension: GamePlay.json is loaded as
            // "GamePlay".
            names.push_back(entry.path().stem().string());
        }
    // Goes into subfolders too, and a template's name keeps its folder: sub/Crate.json becomes the
    // template "sub/Crate".
    for (const auto& entry : fs::recursive_directory_iterator(templates))
        if (entry.path().extension() == ".json") {
            // A template is checked where it is placed: alone in a scene of its own.
            const std::string name = fs::relative(entry.path(), templates).replace_extension().generic_string();
            // The prefix keeps a template's scene apart from a shipped scene of the same name,
            // whose link would otherwise be written through.
            names.push_back("Probe " + name);
            // The number of braces matters. A list made up of pairs that start with a string
            // becomes a JSON object, another list an array, so this gives
            // {"objects":[{"template":"sub/Crate"}]}. With one level less, "objects" would hold an
            // object instead of an array.
            scene(names.back(), json{{"objects", {{{"template", name}}}}}.dump());
        }
    // Guards against passing with nothing checked: over empty folders the loop below would have no
    // scene to load.
    ASSERT_GT(names.size(), 10u);
    for (const std::string& name : names) {
        // A new capture for each scene, so that the line printed with a failure belongs to that
        // scene. The check is not fatal, so one run reports all the scenes that fail.
        engine::LogCapture log;
        EXPECT_TRUE(rt->sceneManager().load(name))
            << name << ": " << (log.lines().empty() ? "" : log.lines().back().text);
    }
}

} // namespace
