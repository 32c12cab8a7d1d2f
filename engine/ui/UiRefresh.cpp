// Bringing the layout up to date after a change without laying out every canvas. A rectangle's
// place depends only on its parent's rectangle and its own fields, so what changed is laid out with
// its subtree and everything else keeps what the last layout made: a turned pointer, a shown or
// hidden HUD part, a button's new state cost their own rectangles only.
#include "engine/ui/UiSystem.h"

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutInputs.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextScale.h"
#include "engine/text/Strings.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace engine::ui {

namespace {

uint64_t bitsOf(Vec2 v) {
    static_assert(sizeof(Vec2) == sizeof(uint64_t));
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

template <class T> void moveOver(std::vector<T>& from, size_t first, size_t count, std::vector<T>& to) {
    auto begin = from.begin() + static_cast<std::ptrdiff_t>(first);
    to.insert(to.end(), std::make_move_iterator(begin),
              std::make_move_iterator(begin + static_cast<std::ptrdiff_t>(count)));
}

} // namespace

bool UiSystem::Probe::moved() const {
    const RectTransform& r = *rect;
    const RectTransform::Placement& p = placement;
    const uint64_t differ = (bitsOf(r.anchorMin) ^ bitsOf(p.anchorMin)) | (bitsOf(r.anchorMax) ^ bitsOf(p.anchorMax)) |
                            (bitsOf(r.pivot) ^ bitsOf(p.pivot)) |
                            (bitsOf(r.anchoredPosition) ^ bitsOf(p.anchoredPosition)) |
                            (bitsOf(r.sizeDelta) ^ bitsOf(p.sizeDelta));
    return (differ != 0) | (r.coverScreen != p.coverScreen);
}

bool UiSystem::sameComponents(const Node& n, const At& at) const {
    // Only the object's live components are read: the recorded pointers may be stale until they
    // are found among them.
    const GameObject& o = *n.object;
    if (o.getComponent<RectTransform>() != n.rect || !n.rect->laidOut_) return false;
    uint32_t items = 0, texts = 0, groups = 0;
    bool same = true;
    const LayoutParts parts = readLayoutParts(
        o,
        [&](Graphic* g, Text* text) {
            same = same && items < n.ownItems && laid_.items[at.item + items].graphic == g;
            ++items;
            if (text) {
                same = same && texts < n.ownTexts && laid_.texts[at.text + texts].text == text;
                ++texts;
            }
        },
        [&](CanvasGroup* group) {
            same = same && groups < n.ownGroups && laid_.groups[at.group + groups].group == group &&
                   laid_.groups[at.group + groups].enabled == group->enabled();
            ++groups;
        });
    return same && items == n.ownItems && texts == n.ownTexts && groups == n.ownGroups &&
           parts.button == n.button && parts.slider == n.slider && parts.mask == n.mask;
}

bool UiSystem::sameChildren(const Node& n, size_t index) const {
    const GameObject& o = *n.object;
    size_t c = index + 1;
    const size_t end = index + n.nodes;
    for (int i = 0; i < o.childCount(); ++i) {
        const GameObject* ch = o.child(i);
        if (!ch->activeInHierarchy()) continue;
        if (c == end) return false;
        const Node& child = laid_.nodes[c];
        if (child.object != ch || child.self.expired()) return false;
        c += child.nodes;
    }
    return c == end;
}

bool UiSystem::stillChild(const Node& child, const GameObject& parent) const {
    return !child.self.expired() && child.object->parent() == &parent && child.object->activeInHierarchy();
}

bool UiSystem::check(const At& at, size_t parent, bool parentReshaped) {
    // The caller knows the node's object is alive. A subtree whose revision holds has every object
    // and component it had; otherwise nothing recorded below is read before it is found again.
    const Node& n = laid_.nodes[at.node];
    const GameObject& o = *n.object;
    uint8_t& mark = marks_[at.node];
    // A change below an object changes its parent's revision too, so below a parent whose revision
    // holds no object needs reading for it.
    const bool reshaped = parentReshaped && o.subtreeRevision() != n.revision;
    auto dirty = [&] {
        mark = kDirty | kBelow;
        changed_.push_back({at, parent, checking_});
        return true;
    };
    if (reshaped && !sameComponents(n, at)) return dirty();
    if (probes_[at.node].moved() || o.transform().version() != n.transformVersion) return dirty();
    if ((n.button || n.slider) && !controlHolds(n, focusedObject())) return dirty();
    for (size_t g = at.group; g < at.group + n.ownGroups; ++g)
        if (laid_.groups[g].group->alpha != laid_.groups[g].alpha) return dirty();
    if (reshaped && !sameChildren(n, at.node)) {
        mark = kChildrenChanged;
        childrenCame_ = true;
    }
    bool below = mark != 0;
    At c{at.node + 1, at.item + n.ownItems, at.text + n.ownTexts, at.group + n.ownGroups};
    const size_t end = at.node + n.nodes;
    while (c.node < end) {
        const Node& child = laid_.nodes[c.node];
        if (!(mark & kChildrenChanged) || stillChild(child, o)) below = check(c, at.node, reshaped) || below;
        c = {c.node + child.nodes, c.item + child.items, c.text + child.texts, c.group + child.groups};
    }
    if (below) mark |= kBelow;
    return below;
}

void UiSystem::rebuild(const At& at, Canvas& canvas, bool raycast) {
    Node& n = laid_.nodes[at.node];
    const uint8_t mark = marks_[at.node];
    Laid& out = next_;
    if (!(mark & kBelow)) {
        // Nothing in this subtree changed: its records move over as they are.
        moveOver(laid_.nodes, at.node, n.nodes, out.nodes);
        moveOver(laid_.items, at.item, n.items, out.items);
        moveOver(laid_.texts, at.text, n.texts, out.texts);
        moveOver(laid_.groups, at.group, n.groups, out.groups);
        return;
    }
    // The node itself holds (a changed one is laid out afresh by its parent); something below changed.
    GameObject& o = *n.object;
    RectTransform& rt = *n.rect;
    const Vec4 clip = n.childClip;
    const float alpha = n.childAlpha;
    const size_t end = at.node + n.nodes;
    const At first{out.nodes.size(), out.items.size(), out.texts.size(), out.groups.size()};
    At c{at.node + 1, at.item + n.ownItems, at.text + n.ownTexts, at.group + n.ownGroups};
    out.nodes.push_back(std::move(n));
    moveOver(laid_.items, at.item, c.item - at.item, out.items);
    moveOver(laid_.texts, at.text, c.text - at.text, out.texts);
    moveOver(laid_.groups, at.group, c.group - at.group, out.groups);
    auto advance = [this](At& k) {
        const Node& child = laid_.nodes[k.node];
        k = {k.node + child.nodes, k.item + child.items, k.text + child.texts, k.group + child.groups};
    };
    auto fresh = [&](GameObject& ch) { visit(ch, place(ch, rt), canvas, clip, raycast, alpha, out); };
    if (mark & kChildrenChanged) {
        // Children were shown, hidden, added, removed or moved: lay out the newcomers, keep the rest.
        const size_t keptFrom = kept_.size();
        for (At k = c; k.node < end; advance(k))
            if (stillChild(laid_.nodes[k.node], o)) kept_.push_back(k);
        const size_t keptTo = kept_.size();
        for (int i = 0; i < o.childCount(); ++i) {
            GameObject& ch = *o.child(i);
            if (!ch.activeInHierarchy()) continue;
            size_t found = keptFrom;
            while (found < keptTo && laid_.nodes[kept_[found].node].object != &ch)
                ++found;
            if (found < keptTo && !(marks_[kept_[found].node] & kDirty))
                rebuild(At(kept_[found]), canvas, raycast);
            else
                fresh(ch);
        }
        kept_.resize(keptFrom);
    } else {
        for (At k = c; k.node < end; advance(k)) {
            if (marks_[k.node] & kDirty)
                fresh(*laid_.nodes[k.node].object);
            else
                rebuild(k, canvas, raycast);
        }
    }
    Node& made = out.nodes[first.node];
    made.nodes = static_cast<uint32_t>(out.nodes.size() - first.node);
    made.items = static_cast<uint32_t>(out.items.size() - first.item);
    made.texts = static_cast<uint32_t>(out.texts.size() - first.text);
    made.groups = static_cast<uint32_t>(out.groups.size() - first.group);
}

bool UiSystem::controlHolds(const Node& n, const GameObject* focused) const {
    if (tintOf(n.button, n.slider, *n.object, focused) != n.tint) return false;
    return !n.slider || (n.slider->normalizedValue() == n.value && n.slider->interactable == n.interactable &&
                         n.slider->fillRect.get() == n.fill && n.slider->handleRect.get() == n.handle);
}

bool UiSystem::stillHolds() const {
    // The caller knows no canvas's subtree revision moved, so every recorded object and component
    // is alive and in its place: what is left to change is what the layout reads of them.
    if (Transform::watchedChanges() != transformsSeen_) return false;
    // Without a branch on each rectangle's numbers, the reads of many rectangles overlap; a change
    // is looked for after every few.
    constexpr size_t kRun = 16;
    for (size_t i = 0; i < probes_.size(); i += kRun) {
        bool moved = false;
        for (size_t k = i, end = std::min(i + kRun, probes_.size()); k < end; ++k)
            moved |= probes_[k].moved();
        if (moved) return false;
    }
    const GameObject* focused = focusedObject();
    for (uint32_t i : controls_)
        if (!controlHolds(laid_.nodes[i], focused)) return false;
    for (const GroupWatch& g : laid_.groups)
        if (g.group->alpha != g.alpha) return false;
    return true;
}

void UiSystem::layoutTexts() {
    // The string tables and the player's text size are the same for every label: read them once
    // (the tables only when a label is shown through them).
    unsigned strings = 0;
    bool stringsRead = false;
    const float grow = textScale();
    for (const TextWatch& t : laid_.texts) {
        if (t.text->localized && !stringsRead) {
            strings = engine::strings::revision();
            stringsRead = true;
        }
        t.text->layoutFor(t.rect->size(), t.canvas->scale_, strings, grow);
    }
}

bool UiSystem::relayInPlace() {
    for (const Changed& c : changed_) {
        const Node& parent = laid_.nodes[c.parent];
        const CanvasWatch& w = watchedCanvases_[c.canvas];
        GameObject& o = *laid_.nodes[c.at.node].object;
        fresh_.clear();
        visit(o, place(o, *parent.rect), *w.canvas, parent.childClip, w.raycast, parent.childAlpha, fresh_);
        const Node& was = laid_.nodes[c.at.node];
        const Node& made = fresh_.nodes.front();
        if (made.nodes != was.nodes || made.items != was.items || made.texts != was.texts ||
            made.groups != was.groups)
            return false;
        std::move(fresh_.nodes.begin(), fresh_.nodes.end(), laid_.nodes.begin() + static_cast<std::ptrdiff_t>(c.at.node));
        std::copy(fresh_.items.begin(), fresh_.items.end(), laid_.items.begin() + static_cast<std::ptrdiff_t>(c.at.item));
        std::copy(fresh_.texts.begin(), fresh_.texts.end(), laid_.texts.begin() + static_cast<std::ptrdiff_t>(c.at.text));
        std::copy(fresh_.groups.begin(), fresh_.groups.end(),
                  laid_.groups.begin() + static_cast<std::ptrdiff_t>(c.at.group));
    }
    return true;
}

void UiSystem::refreshInPlace() {
    // Most changes (a turn, a move, a new state) keep the shape of what they change: their subtrees
    // are laid out over their own records. Otherwise the records are made again around them.
    if (!childrenCame_ && relayInPlace()) {
        watchRelaid();
        ++layouts_;
        return;
    }
    next_.clear();
    At at;
    for (const CanvasWatch& w : watchedCanvases_) {
        const Node& root = laid_.nodes[at.node];
        const At next{at.node + root.nodes, at.item + root.items, at.text + root.texts, at.group + root.groups};
        rebuild(at, *w.canvas, w.raycast);
        at = next;
    }
    std::swap(laid_, next_);
    watchLaidOut();
    ++layouts_;
}

void UiSystem::refresh() {
    if (!laidOut_ || canvasesChanged_) return layout();
    // The canvases first: a change to one of them, the screen or the safe area lays out everything.
    const Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    bool reshaped = false;
    size_t rootAt = 0;
    for (const CanvasWatch& w : watchedCanvases_) {
        const Node& root = laid_.nodes[rootAt];
        rootAt += root.nodes;
        const GameObject& o = w.canvas->gameObject();
        if (w.canvas->sortingOrder != w.sortingOrder || screen != w.screen) return layout();
        const CanvasArea a = areaOf(*w.canvas);
        if (a.area != w.area || a.scale != w.scale) return layout();
        if (o.subtreeRevision() != root.revision) {
            reshaped = true;
            auto* ray = o.getComponent<GraphicRaycaster>();
            if ((ray && ray->enabled()) != w.raycast) return layout();
        }
    }
    if (!reshaped && stillHolds()) return layoutTexts();
    marks_.assign(laid_.nodes.size(), 0);
    changed_.clear();
    childrenCame_ = false;
    bool changed = false;
    At at;
    for (const CanvasWatch& w : watchedCanvases_) {
        const Node& root = laid_.nodes[at.node];
        checking_ = static_cast<size_t>(&w - watchedCanvases_.data());
        if (check(at, 0, true)) {
            if (marks_[at.node] & kDirty) return layout();
            changed = true;
        }
        at = {at.node + root.nodes, at.item + root.items, at.text + root.texts, at.group + root.groups};
    }
    if (reshaped) {
        // A canvas moved in the hierarchy may draw in another order now.
        if (!canvasOrderHolds()) return layout();
        if (!changed) {
            // Only what the layout does not read changed (a script enabled, say): note the new
            // revisions, so the same objects are not looked into again next frame.
            noteRevisions();
            GameObject::startRevision();
        }
    }
    // Every watched transform of the layout was found as it was: the ones that changed are not
    // laid out, so the count they moved is no reason to look again next frame.
    if (!changed) transformsSeen_ = Transform::watchedChanges();
    if (changed) refreshInPlace();
    layoutTexts();
}

} // namespace engine::ui
