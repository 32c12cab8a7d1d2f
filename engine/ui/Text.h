#pragma once
// A text label drawn with a TrueType font (shaped, so any Unicode text comes out right): size in
// reference units, colour, alignment within the rectangle, word wrap, and best fit between a
// minimum and a maximum size.
#include "engine/image/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    Text() { color = Color{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1}; }

    std::string text;
    // A font name ("Arial.ttf", "LiberationSans-Bold"), or a .ttf file under assets/fonts/.
    std::string font = "Arial.ttf";
    int fontSize = 14; // reference units
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10; // reference units
    int resizeTextMaxSize = 40; // reference units
    float lineSpacing = 1; // times the font's line height
    // Shown in the player's language through the string table; off for a text that already is (one
    // typed out letter by letter from a looked-up whole).
    bool localized = true;

    // As of the last layout: the size in reference units the text is drawn at, and its lines.
    int shownSize() const { return shownSize_; }
    const std::vector<std::string>& lines() const { return lines_; }
    // Whether the text ran past its rectangle at the last layout (too long even at its smallest
    // size), so its edges are cut off.
    bool clipped() const { return clipped_; }
    // Wraps the text for a rectangle of `size` reference units at `scale` pixels a unit and picks
    // the best-fit size; does nothing when nothing changed since the last call.
    void layoutFor(Vec2 size, float scale);
    // The same, for a caller that read the string tables' revision and the player's text size once
    // for many labels.
    void layoutFor(Vec2 size, float scale, unsigned strings, float textScale);

    static void reflect(Reflect<Text>& r) {
        r.inherit<Graphic>()
            .field("text", &Text::text)
            .field("font", &Text::font)
            .field("fontSize", &Text::fontSize)
            .range(1, 1000, "px")
            .field("bold", &Text::bold)
            .field("alignment", &Text::alignment)
            .field("wrap", &Text::wrap)
            .field("resizeTextForBestFit", &Text::resizeTextForBestFit)
            .field("resizeTextMinSize", &Text::resizeTextMinSize)
            .range(1, 1000, "px")
            .field("resizeTextMaxSize", &Text::resizeTextMaxSize)
            .range(1, 1000, "px")
            .field("lineSpacing", &Text::lineSpacing)
            .range(0, 10, "factor")
            .field("localized", &Text::localized);
    }

  protected:
    std::string validate() const override {
        if (resizeTextForBestFit && resizeTextMaxSize < resizeTextMinSize)
            return "resizeTextMaxSize: below resizeTextMinSize";
        return {};
    }

  public:
    // Layout and drawing state, kept by the interface system as it lays out and draws.
    struct Cache {
        // What the lines were computed for.
        std::string text, font;
        bool localized = false;
        unsigned strings = 0; // the string tables' revision
        float textScale = 0;  // the player's text size
        int fontSize = -1, minSize = -1, maxSize = -1;
        bool bold = false, bestFit = false, wrap = false;
        float lineSpacing = 0;
        Vec2 size{-1, -1};
        float scale = -1;
        uint64_t layoutVersion = 0; // grows with each new layout
        // What the texture was drawn for.
        uint64_t rasterVersion = 0;
        int rasterWidth = 0, rasterHeight = 0, rasterPixels = 0, rasterAlignment = -1;
        std::shared_ptr<Texture> texture;
    };
    Cache cache;

  private:
    int shownSize_ = 14;
    bool clipped_ = false;
    std::vector<std::string> lines_;
};

} // namespace engine::ui

namespace engine {
// Alignments in scene files: a name ("MiddleCenter") or its number.
template <> struct FieldIO<ui::TextAnchor> {
    static void read(const Json& j, ui::TextAnchor& v, LoadContext&);
    static Json write(const ui::TextAnchor& v);
};
} // namespace engine
