/*
 * Turns the mediation's overlay items into rectangles, texts and sprites and shows them through a
 * pixel overlay. AdCanvas::update runs the whole path: it asks adOverlay for the items, lets
 * elementsFor convert them, compares the result with what was last shown and touches the overlay
 * only when something differs. The conversion depends on nothing but its arguments and the text
 * lookup, so the comparison is enough to detect a change. Elements are listed from back to front,
 * which is why each background is added before what lies on it.
 */
#include "packages/mediation/AdCanvas.h"

#include "packages/mediation/Mediation.h"

#include "engine/core/Objects.h"
#include "engine/core/Screen.h"
#include "engine/text/Strings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace mediation {

namespace {

using Element = AdCanvas::Element;
using engine::Color;

const engine::SpriteRef& disc() {
    return engine::Sprite::circle();
}
const engine::SpriteRef& ring() {
    return engine::Sprite::ring();
}

int px(float v) {
    // Rounds to whole pixels and never goes below 8, so text on a very small strip keeps a minimum
    // size.
    return std::max(8, static_cast<int>(std::lround(v)));
}

// Fully transparent, for elements that carry only a text.
constexpr Color kClear{0, 0, 0, 0};
constexpr Color kInk{0.13f, 0.14f, 0.18f, 1};
constexpr Color kAccent{0.16f, 0.45f, 0.85f, 1};
constexpr Color kGold{0.98f, 0.76f, 0.12f, 1};
constexpr Color kPanel{0.18f, 0.2f, 0.24f, 0.92f};

// A text over a rectangle that draws nothing itself.
Element label(std::string name, AdRect r, std::string text, float size, Color color, bool bold = false) {
    Element e;
    e.name = std::move(name);
    e.rect = r;
    e.color = kClear;
    e.text = std::move(text);
    e.fontSize = px(size);
    e.textColor = color;
    e.bold = bold;
    return e;
}

// Only the backgrounds of the banner and the two full-screen adverts ask for raycast; the other
// pieces leave it off.
Element box(std::string name, AdRect r, Color color, bool raycast = false) {
    Element e;
    e.name = std::move(name);
    e.rect = r;
    e.color = color;
    e.raycast = raycast;
    return e;
}

void banner(const AdDrawItem& item, std::vector<Element>& out, int h) {
    const AdRect r = item.rect;
    out.push_back(box("Banner", r, {0.97f, 0.97f, 0.95f, 1}, true));
    // A thin edge where the strip meets the game.
    const bool atBottom = r.y + r.h >= static_cast<float>(h) - 0.5f;
    // The y axis runs downwards, so a strip at the bottom has its edge along its top side and any
    // other strip along its lower side. The half pixel in the test above allows for rounding in
    // the rectangle.
    out.push_back(box("BannerEdge", {r.x, atBottom ? r.y : r.y + r.h - 2, r.w, 2}, {0.55f, 0.57f, 0.62f, 1}));
    // Sizes follow the strip's height, or its width where the strip is narrow for its height.
    const float u = std::min(r.h, r.w / 14);
    // On a 728 x 90 strip the unit is 52 (728 / 14), the margin 13 and the text 21 pixels; on 320
    // x 50 the unit is about 22.9 and the text 9.
    const float pad = u * 0.25f;
    // Subtracting the badge's own height and halving the rest centres it vertically in the strip.
    const AdRect badge{r.x + pad, r.y + (r.h - u * 0.56f) / 2, u * 0.8f, u * 0.56f};
    Element b = box("BannerBadge", badge, kGold);
    b.text = engine::strings::shown("Ad");
    b.fontSize = px(badge.h * 0.62f);
    b.textColor = kInk;
    b.bold = true;
    out.push_back(b);
    out.push_back(label("BannerText", r, item.text, u * 0.4f, kInk));
    if (r.w >= 600) { // a call to action, where the strip is wide enough for it
        // Placed from the right edge inwards: on a strip 728 wide it starts 590.2 from the left
        // and ends 13 before the right edge.
        const AdRect go{r.x + r.w - pad - u * 2.4f, r.y + (r.h - u * 0.64f) / 2, u * 2.4f, u * 0.64f};
        Element a = box("BannerAction", go, kAccent);
        a.text = engine::strings::shown("OPEN");
        a.fontSize = px(go.h * 0.5f);
        a.bold = true;
        out.push_back(a);
    }
}

void interstitial(const AdDrawItem& item, std::vector<Element>& out) {
    const AdRect s = item.rect;
    out.push_back(box("Interstitial", s, {0.07f, 0.09f, 0.14f, 1}, true));
    // The middle 60 percent of the screen each way, leaving a fifth free on every side.
    const AdRect card{s.x + s.w * 0.2f, s.y + s.h * 0.2f, s.w * 0.6f, s.h * 0.6f};
    out.push_back(box("Card", card, {0.96f, 0.96f, 0.98f, 1}));
    // Uses the card's shorter side, so 1920 x 1080 and 1080 x 1920 both get a band 129.6 high.
    const AdRect band{card.x, card.y, card.w, std::min(card.h, card.w) * 0.2f};
    Element b = box("CardBand", band, kAccent);
    b.text = engine::strings::shown("Advertisement");
    // The width limits the heading on a narrow card: a card 648 wide gets 39 pixels, where the
    // band's height alone would allow 54.
    b.fontSize = px(std::min(band.h * 0.42f, card.w * 0.06f));
    b.bold = true;
    out.push_back(b);
    // For a 1152 x 648 card the unit is 648 and the title 71 pixels; for 648 x 1152 it is 388.8
    // and the title 43.
    const float u = std::min(card.h, card.w * 0.6f); // a portrait card writes smaller
    out.push_back(label("Title", {card.x, card.y + card.h * 0.3f, card.w, card.h * 0.3f}, item.text,
                        u * 0.11f, kInk, true));
    out.push_back(label("Hint", {card.x, card.y + card.h * 0.68f, card.w, card.h * 0.2f},
                        engine::strings::shown("Close the advert to go back to the game"), u * 0.06f, {0.4f, 0.42f, 0.48f, 1}));
}

void rewarded(const AdDrawItem& item, bool watched, bool paysReward, std::vector<Element>& out) {
    const AdRect s = item.rect;
    out.push_back(box("RewardedVideo", s, {0.02f, 0.02f, 0.03f, 1}, true));
    // The picture: 16:9, as large as fits in the middle of the screen.
    float vw = s.w * 0.72f, vh = vw * 9 / 16;
    // On 1920 x 1080 the width rule gives 1382.4 x 777.6, which is higher than the 691.2 allowed,
    // so the picture becomes 1228.8 x 691.2. On a portrait screen the width rule usually stands.
    if (vh > s.h * 0.64f) {
        vh = s.h * 0.64f;
        vw = vh * 16 / 9;
    }
    const AdRect video{s.x + (s.w - vw) / 2, s.y + (s.h - vh) / 2, vw, vh};
    out.push_back(box("Video", video, {0.11f, 0.14f, 0.22f, 1}));
    // A square of 0.24 of the picture's height; taking off half of that, 0.12, from the middle
    // centres it sideways.
    Element play =
        box("PlayMark", {video.x + vw / 2 - vh * 0.12f, video.y + vh * 0.18f, vh * 0.24f, vh * 0.24f},
            {1, 1, 1, 0.18f});
    play.sprite = disc();
    play.text = "\u25BA"; // a play sign
    play.fontSize = px(vh * 0.1f);
    play.textColor = {1, 1, 1, 0.85f};
    out.push_back(play);
    out.push_back(label("Title", {video.x, video.y + vh * 0.5f, vw, vh * 0.2f}, item.text, vh * 0.08f,
                        {1, 1, 1, 1}, true));
    // An advert that pays nothing must not promise a reward, so the line is left out altogether.
    if (paysReward)
        out.push_back(label("Subtitle", {video.x, video.y + vh * 0.7f, vw, vh * 0.12f},
                            engine::strings::shown(watched ? "Reward earned" : "Watch to the end for your reward"), vh * 0.05f,
                            {0.75f, 0.78f, 0.85f, 1}));
}

void progress(const AdDrawItem& item, std::vector<Element>& out) {
    out.push_back(box("ProgressTrack", item.rect, {1, 1, 1, 0.2f}));
    Element bar = box("Progress", item.rect, kGold);
    // The bar has the same rectangle as the track, and only its fill says how much is covered.
    // Clamping keeps the value at 0 or more, which update relies on to tell a bar from elements
    // without a fill.
    bar.fill = std::clamp(item.amount, 0.0f, 1.0f);
    out.push_back(bar);
}

// textShare is the letter height as a share of the button's height: 0.5 on a button 60 high gives
// 30 pixels.
Element button(std::string name, const AdDrawItem& item, float textShare) {
    Element e = box(std::move(name), item.rect, kPanel);
    e.text = item.text;
    e.fontSize = px(item.rect.h * textShare);
    e.bold = true;
    return e;
}

} // namespace

// Output follows the order of the items, and an empty list gives an empty result. Whether a video
// counts as watched is decided from the full list beforehand, so the place of the countdown in it
// does not matter.
std::vector<Element> AdCanvas::elementsFor(const std::vector<AdDrawItem>& items, bool isInterstitial, int,
                                           int h, bool paysReward) {
    using Kind = AdDrawItem::Kind;
    std::vector<Element> out;
    // A rewarded video shows its countdown until it has been watched to the end.
    const bool watched = std::none_of(items.begin(), items.end(),
                                      [](const AdDrawItem& i) { return i.kind == Kind::Countdown; });
    for (const auto& item : items) {
        switch (item.kind) {
        case Kind::BannerStrip:
            banner(item, out, h);
            break;
        case Kind::FullScreen:
            // Both full-screen formats arrive as the same kind of item, so the caller has to say
            // which one is showing.
            if (isInterstitial)
                interstitial(item, out);
            else
                rewarded(item, watched, paysReward, out);
            break;
        case Kind::Progress:
            progress(item, out);
            break;
        case Kind::Countdown:
            out.push_back(button("Countdown", item, 0.42f));
            // The shared button style is bold; the countdown is made plain after it has been
            // added.
            out.back().bold = false;
            break;
        case Kind::SkipButton:
            out.push_back(button("SkipButton", item, 0.45f));
            break;
        case Kind::CloseButton: {
            Element c = button("CloseButton", item, 0.5f);
            c.sprite = disc();
            c.color = {0.12f, 0.13f, 0.16f, 0.95f};
            out.push_back(c);
            // A ring over the same rectangle outlines the dark disc, so the button stands out on a
            // dark advert too.
            Element rim = box("CloseRim", item.rect, {1, 1, 1, 0.85f});
            rim.sprite = ring();
            out.push_back(rim);
            break;
        }
        }
    }
    return out;
}

void AdCanvas::update(const Mediation& m) {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    const auto items = adOverlay(m, w, h);
    // Once a canvas exists an empty list goes on, because it is what takes the last advert's
    // pieces away.
    if (items.empty() && !pixels_.canvas()) return; // no advert shown yet: build nothing
    const bool isInterstitial = m.shownAd() && m.shownAd()->format == AdFormat::Interstitial;
    // With no advert on record this is true; otherwise the advert's own setting decides.
    const bool paysReward = !m.shownAd() || m.shownAd()->rewarded;
    const std::vector<Element> elements = elementsFor(items, isInterstitial, w, h, paysReward);
    // A progress bar that only grows is drawn from its fill as it stands: no new layout for it.
    auto withoutFill = [](std::vector<Element> v) {
        // Setting every real fill to 0 makes two lists equal when they differ only in progress.
        // Negative fills stay, so an element gaining or losing a fill still counts as a change of
        // layout.
        for (auto& e : v)
            if (e.fill >= 0) e.fill = 0;
        return v;
    };
    // A new canvas, another screen height or any difference besides the fill needs a layout pass.
    // A bar going from 0.4 to 0.5 does not, though it is still redrawn.
    const bool relayout =
        !pixels_.canvas() || h != shownHeight_ || withoutFill(elements) != withoutFill(shown_);
    // The usual case while an advert stands still: nothing is rebuilt.
    if (!relayout && elements == shown_) return;
    if (!pixels_.canvas()) shown_.clear();
    std::vector<engine::ui::PixelOverlay::Piece> pieces;
    pieces.reserve(elements.size());
    for (const Element& e : elements) {
        pieces.push_back({e.name, e.rect.x, e.rect.y, e.rect.w, e.rect.h, e.sprite, e.color, e.raycast, e.fill, e.text,
                          e.fontSize, e.textColor, e.alignment, e.bold, /*wrap*/ true});
        pieces.back().localized = false; // already in the player's language (the network's name is not looked up)
    }
    pixels_.show(pieces, h);
    // Remembered together with the height as the basis for the next comparison; both must describe
    // what was just handed to the overlay.
    shown_ = elements;
    shownHeight_ = h;
    // Runs after show, so that the layout covers the new pieces at once.
    if (relayout) engine::ui::Canvas::forceUpdateCanvases();
}

} // namespace mediation
