#pragma once
// Names of the cross-promotion's preference keys and cached image files.
namespace MoreGameKeys {

class PrefabsValues {
  public:
    // "Advertisment": the spelling of the key saved games already hold.
    static constexpr const char* AdvertismentVersion = "AdvertismentVersion";
    static constexpr const char* FG_Ad_Url = "FG_Ad_Url";
    static constexpr const char* GameAdAppUrl_1 = "GameAdAppUrl_1";
    static constexpr const char* GameAdAppUrl_2 = "GameAdAppUrl_2";
    static constexpr const char* GameAdAppUrl_3 = "GameAdAppUrl_3";
    // One icon per slot: iconFileOf(1) returns this one. A picture saved under an old name is not
    // found under a changed one.
    static constexpr const char* icon_1_jpg = "icon_1.jpg";
    static constexpr const char* icon_2_jpg = "icon_2.jpg";
    static constexpr const char* icon_3_jpg = "icon_3.jpg";
    static constexpr const char* fg_l_1_jpg = "fg_l_1.jpg";
    static constexpr const char* fg_l_2_jpg = "fg_l_2.jpg";
    static constexpr const char* fg_l_3_jpg = "fg_l_3.jpg";
    static constexpr const char* fg_p_1_jpg = "fg_p_1.jpg";
    static constexpr const char* fg_p_2_jpg = "fg_p_2.jpg";
    static constexpr const char* fg_p_3_jpg = "fg_p_3.jpg";
};

} // namespace MoreGameKeys
