#pragma once
// Names of every saved value in the preference store. Each constant holds its own name.
#include <string>
#include <string_view>

struct StaticKey {
    static constexpr std::string_view FirstRun = "FirstRun";
    static constexpr std::string_view GameCash = "GameCash";
    static constexpr std::string_view LevelToPlay = "LevelToPlay";
    static constexpr std::string_view LevelCompleteByUser = "LevelCompleteByUser";
    static constexpr std::string_view LastLevelSelected = "LastLevelSelected";
    static constexpr std::string_view AK47RewardedButton = "AK47RewardedButton";
    static constexpr std::string_view Rewarded_Video_AK47 = "Rewarded_Video_AK47";
    // "Hase": the spelling every saved game already holds its owned weapons under.
    static constexpr std::string_view HaseWeapon = "HaseWeapon";
    static constexpr std::string_view Kestrel_Weapon_Level = "Kestrel_Weapon_Level";
    static constexpr std::string_view LastWeaponSelected = "LastWeaponSelected";
    static constexpr std::string_view Kestrel_Weapon_Damage = "Kestrel_Weapon_Damage";
    static constexpr std::string_view Kestrel_Weapon_Force = "Kestrel_Weapon_Force";
    static constexpr std::string_view GlobalSoundsVolume = "GlobalSoundsVolume";
    static constexpr std::string_view GlobalUISoundsVolume = "GlobalUISoundsVolume";
    static constexpr std::string_view GlobalMusicVolume = "GlobalMusicVolume";
    static constexpr std::string_view GlobalVolume = "GlobalVolume";
    static constexpr std::string_view SoundOnOffButton = "SoundOnOffButton";

    // A per-weapon key: the prefix followed at once by the weapon slot in decimal ("HaseWeapon6").
    static std::string ForSlot(std::string_view prefix, int slot) {
        return std::string(prefix) + std::to_string(slot);
    }
};

// Weapon slots shared by the weapon switcher, the per-weapon keys and the store's records.
namespace WeaponSlot {
constexpr int None = 0;
constexpr int Shotgun = 3;
constexpr int MP5 = 4;
constexpr int AK47 = 5;
constexpr int M4 = 6;
constexpr int Sniper = 7;
} // namespace WeaponSlot

// A mission number as the saved text uses it: at least two digits ("01", "12", "100").
std::string FormatTwoDigits(int value);
