#pragma once
// The settings screen's controls and reading choices: the vertical look inverted or not, the key of
// each main action (the action button steps through them, the key button waits for the next key,
// Escape keeps the old one), the text size (three sizes every label follows) and the sound cues (the
// sounds that matter in a fight shown on screen, off unless chosen). All are stored.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

#include <string_view>

class ControlOptions : public engine::Component {
  public:
    static constexpr std::string_view TextSizeKey = "TextSize";
    // Read by the player rig's sound cues (their `settingKey`).
    static constexpr std::string_view SoundCuesKey = "SoundCues";

    engine::ObjectRef invertOnButton;
    engine::ObjectRef invertOffButton;
    engine::ComponentRef<engine::ui::Text> actionText;
    engine::ComponentRef<engine::ui::Text> keyText;
    engine::ObjectRef textSmallButton;
    engine::ObjectRef textMediumButton;
    engine::ObjectRef textLargeButton;
    engine::ObjectRef soundCuesOnButton;
    engine::ObjectRef soundCuesOffButton;
    int action = 0; // the action the key button remaps, by its place in the list

    void InvertLookOn();
    void InvertLookOff();
    void NextAction();
    void RemapKey();
    void TextSizeSmall();
    void TextSizeMedium();
    void TextSizeLarge();
    void SoundCuesOn();
    void SoundCuesOff();
    // Greys out the current choices and shows the action's key.
    void Refresh();

    // The stored text size (0 small, 1 medium, 2 large) and the label scale it gives.
    static int textSize();
    static float textScaleFor(int size);
    // Hands the stored size to the labels.
    static void applyTextSize();
    static bool soundCues();

    static void reflect(engine::Reflect<ControlOptions>& r) {
        r.field("invertOnButton", &ControlOptions::invertOnButton)
            .field("invertOffButton", &ControlOptions::invertOffButton)
            .field("actionText", &ControlOptions::actionText)
            .field("keyText", &ControlOptions::keyText)
            .field("textSmallButton", &ControlOptions::textSmallButton)
            .field("textMediumButton", &ControlOptions::textMediumButton)
            .field("textLargeButton", &ControlOptions::textLargeButton)
            .field("soundCuesOnButton", &ControlOptions::soundCuesOnButton)
            .field("soundCuesOffButton", &ControlOptions::soundCuesOffButton)
            .field("action", &ControlOptions::action)
            .range(0, 100, "index")
            .action("InvertLookOn", &ControlOptions::InvertLookOn)
            .action("InvertLookOff", &ControlOptions::InvertLookOff)
            .action("NextAction", &ControlOptions::NextAction)
            .action("RemapKey", &ControlOptions::RemapKey)
            .action("TextSizeSmall", &ControlOptions::TextSizeSmall)
            .action("TextSizeMedium", &ControlOptions::TextSizeMedium)
            .action("TextSizeLarge", &ControlOptions::TextSizeLarge)
            .action("SoundCuesOn", &ControlOptions::SoundCuesOn)
            .action("SoundCuesOff", &ControlOptions::SoundCuesOff)
            .action("Refresh", &ControlOptions::Refresh);
    }

  protected:
    void onEnable() override { Refresh(); }
    void update() override;

  private:
    void chooseTextSize(int size);
    void chooseSoundCues(bool on);
    bool waiting_ = false;
};
