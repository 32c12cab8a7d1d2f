/*
 * Lays out the enabled top-level canvases and routes pointer events to the controls on them. A
 * full layout walks each canvas from its root, places a parent before its children, and writes
 * flat lists of nodes, graphics, labels and groups in drawing order. It then notes revisions and
 * values, so that a later refresh can tell what changed. Hit testing reads the same lists
 * backwards to find the topmost graphic first, which is why the layout is refreshed before a
 * frame's events are routed.
 */
#include "engine/ui/UiSystem.h"

#include "engine/ui/MenuNavigation.h"

#include "engine/ui/LayoutInputs.h"

#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

constexpr float kDragThreshold = 10; // pixels a pointer moves before a press becomes a drag
constexpr float kNoClip = 1e9f;

Mat4 localMatrix(const Transform& t) {
    return poseMatrix(t.localPosition(), t.localRotation(), t.localScale());
}

Vec4 screenBounds(const RectTransform& rt) {
    const Rect r = rt.rect();
    // The bounds start inside out, so the first corner sets all four sides. They end as left,
    // bottom, right and top.
    Vec4 b{kNoClip, kNoClip, -kNoClip, -kNoClip};
    for (Vec2 c : {r.min(), r.max(), Vec2(r.x, r.y + r.height), Vec2(r.x + r.width, r.y)}) {
        const Vec4 w = rt.worldMatrix * Vec4(c, 0, 1);
        b = {std::min(b.x, w.x), std::min(b.y, w.y), std::max(b.z, w.x), std::max(b.w, w.y)};
    }
    return b;
}

// The climb covers both the object itself and `stop`. A disabled component is passed over, and a
// null `stop` lets the climb go on to the root.
template <class T> T* inAncestors(GameObject* o, GameObject* stop) {
    for (; o; o = o->parent()) {
        if (auto* c = o->getComponent<T>(); c && c->enabled()) return c;
        if (o == stop) break;
    }
    return nullptr;
}

} // namespace

float CanvasScaler::scaleFor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // Missing sizes give 1, so no division or logarithm below meets a zero.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    if (uiScaleMode == ScaleMode::MatchShorterSide)
        return std::min(w, h) / std::min(referenceResolution.x, referenceResolution.y);
    // The two ratios are blended as logarithms, so twice the width and half the height cancel out
    // at 0.5. A 1600 by 600 screen with an 800 by 600 reference has ratios 2 and 1: a match of 0
    // gives 2, 1 gives 1, and 0.5 gives about 1.41.
    const float m = glm::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
    return std::exp2(lw + (lh - lw) * m);
}

void Canvas::forceUpdateCanvases() {
    // This is the full layout, not a refresh, so it does not depend on a change being noticed.
    if (auto* ui = UiSystem::get()) ui->layout();
}

GameObject* createCanvas(std::string name, Vec2 referenceResolution, GameObject* parent) {
    GameObject* o =
        parent ? GameObject::create(std::move(name), parent) : GameObject::create(std::move(name));
    o->setLayer(5);
    o->addComponent<RectTransform>();
    o->addComponent<Canvas>();
    auto* s = o->addComponent<CanvasScaler>();
    s->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    s->referenceResolution = referenceResolution;
    o->addComponent<GraphicRaycaster>();
    return o;
}

UiSystem* UiSystem::get() {
    return Runtime::exists() ? Runtime::current().system<UiSystem>() : nullptr;
}

void UiSystem::addCanvas(Canvas* c) {
    // A canvas listed twice would be laid out twice. The flag set below turns the next refresh
    // into a full layout.
    if (std::find(canvases_.begin(), canvases_.end(), c) != canvases_.end()) return;
    canvases_.push_back(c);
    canvasesChanged_ = true;
}

void UiSystem::removeCanvas(Canvas* c) {
    if (std::erase(canvases_, c)) canvasesChanged_ = true;
}

void Canvas::onEnable() {
    if (auto* ui = UiSystem::get()) ui->addCanvas(this);
}

void Canvas::onDisable() {
    if (auto* ui = UiSystem::get()) ui->removeCanvas(this);
}

namespace {
// Where an object stands in the draw order: the scene's objects before the surviving ones, then the
// sibling indices from the root down (a later sibling draws above an earlier one).
void hierarchyOrder(GameObject& o, Runtime& rt, std::vector<int>& key) {
    // Built from the object upwards and then turned round. Sibling index 2 under a root of index 1
    // in an ordinary scene gives 0, 1, 2. A parent's key is the start of its children's keys, so
    // the parent sorts first.
    key.clear();
    for (GameObject* p = &o; p; p = p->parent())
        key.push_back(p->siblingIndex());
    key.push_back(o.scene() == &rt.persistentScene() ? 1 : 0);
    std::reverse(key.begin(), key.end());
}
std::vector<int> hierarchyOrder(GameObject& o, Runtime& rt) {
    std::vector<int> key;
    hierarchyOrder(o, rt, key);
    return key;
}

bool insideAnotherCanvas(const Canvas& c) {
    // A disabled canvas further up does not count, so the inner one is then laid out on its own.
    for (GameObject* p = c.gameObject().parent(); p; p = p->parent())
        if (auto* outer = p->getComponent<Canvas>(); outer && outer->enabled()) return true;
    return false;
}
} // namespace

std::vector<Canvas*> UiSystem::topCanvases() {
    // Top-level canvases only: nested ones are laid out as part of their outer canvas.
    struct Entry {
        Canvas* canvas;
        std::vector<int> order;
    };
    std::vector<Entry> top;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && !insideAnotherCanvas(*c))
            top.push_back({c, hierarchyOrder(c->gameObject(), rt_)});
    // The keys were made once per canvas above, so comparing does not climb the hierarchy again.
    // Lower sorting orders come first and are therefore drawn below; the hierarchy decides between
    // equal ones.
    std::sort(top.begin(), top.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.order < b.order;
    });
    std::vector<Canvas*> out;
    out.reserve(top.size());
    for (auto& e : top)
        out.push_back(e.canvas);
    return out;
}

bool UiSystem::canvasOrderHolds() {
    // The same top-level canvases, each still drawn after the one before it (their sorting orders
    // are known to hold).
    size_t top = 0;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && !insideAnotherCanvas(*c)) ++top;
    // A new top-level canvas raises the count. With equal counts, the set is the same if each
    // watched canvas is still a top-level one.
    if (top != watchedCanvases_.size()) return false;
    for (size_t i = 0; i < watchedCanvases_.size(); ++i) {
        Canvas& c = *watchedCanvases_[i].canvas;
        if (!c.isActiveAndEnabled() || insideAnotherCanvas(c)) return false;
        hierarchyOrder(c.gameObject(), rt_, orderNow_);
        // In the first round orderBefore_ may still hold a key from an earlier call, so it is not
        // compared.
        if (i > 0 && c.sortingOrder == watchedCanvases_[i - 1].canvas->sortingOrder && orderNow_ < orderBefore_)
            return false;
        // Swapping hands this key to the next round and reuses the storage of both buffers.
        std::swap(orderNow_, orderBefore_);
    }
    return true;
}

void UiSystem::Laid::clear() {
    nodes.clear();
    items.clear();
    texts.clear();
    groups.clear();
}

void UiSystem::layout() {
    laid_.clear();
    watchedCanvases_.clear();
    // Canvases come back to front, which puts the records in the drawing order that hitTest relies
    // on.
    for (Canvas* c : topCanvases())
        layoutCanvas(*c, laid_);
    watchLaidOut();
    ++layouts_;
    ++fullLayouts_;
}

// Records what a later refresh compares against. The entry in probes_ is written by index, so that
// list must already be as long as the node list.
void UiSystem::watchNode(size_t i) {
    Node& n = laid_.nodes[i];
    n.revision = n.object->subtreeRevision();
    Transform& t = n.object->transform();
    n.transformVersion = t.version();
    t.watch();
    probes_[i] = {n.rect, n.rect->placement()};
}

void UiSystem::watchLaidOut() {
    // Read after the whole pass, so the layout's own writes count as seen.
    probes_.resize(laid_.nodes.size());
    // Filled in node order, so it is sorted as the binary searches in watchRelaid need.
    controls_.clear();
    for (size_t i = 0; i < laid_.nodes.size(); ++i) {
        watchNode(i);
        if (laid_.nodes[i].button || laid_.nodes[i].slider) controls_.push_back(static_cast<uint32_t>(i));
    }
    finishWatch();
}

void UiSystem::watchRelaid() {
    // Only the relaid subtrees were written, besides the revisions on the way to them. A slider
    // places its fill and handle, which may lie elsewhere: then everything is read again.
    for (const Changed& c : changed_) {
        const size_t end = c.at.node + laid_.nodes[c.at.node].nodes;
        for (size_t i = c.at.node; i < end; ++i)
            if (const Slider* s = laid_.nodes[i].slider; s && (s->fillRect || s->handleRect)) return watchLaidOut();
    }
    for (const Changed& c : changed_) {
        const auto first = static_cast<uint32_t>(c.at.node), end = first + laid_.nodes[first].nodes;
        // Replaces this subtree's entries in the sorted list. For nodes 4 to 8, a list of 2, 5, 9
        // loses the 5, and controls found now go in before the 9.
        auto from = std::lower_bound(controls_.begin(), controls_.end(), first);
        from = controls_.erase(from, std::lower_bound(from, controls_.end(), end));
        for (uint32_t i = first; i < end; ++i) {
            watchNode(i);
            // Inserting may move the list's storage, so the iterator is taken anew; stepping past
            // the new entry keeps the order rising.
            if (laid_.nodes[i].button || laid_.nodes[i].slider) from = controls_.insert(from, i) + 1;
        }
    }
    noteRevisions();
    finishWatch();
}

// A node is followed directly by its subtree, so one whose revision holds lets the whole subtree
// be skipped. A changed one is updated and the walk goes on to its first child, or past it if it
// has none.
void UiSystem::noteRevisions() {
    for (size_t i = 0; i < laid_.nodes.size();) {
        Node& n = laid_.nodes[i];
        const uint64_t r = n.object->subtreeRevision();
        if (r == n.revision) {
            i += n.nodes;
            continue;
        }
        n.revision = r;
        ++i;
    }
}

// Takes the present state as seen. Until laidOut_ is set, refresh has no records to compare with
// and lays out everything.
void UiSystem::finishWatch() {
    GameObject::startRevision();
    transformsSeen_ = Transform::watchedChanges();
    canvasesChanged_ = false;
    laidOut_ = true;
}

void UiSystem::layoutCanvas(Canvas& canvas, Laid& out) {
    GameObject& o = canvas.gameObject();
    const CanvasArea area = areaOf(canvas);
    // The area is left, bottom, width and height in pixels. An area of 1920 by 1080 at scale 1.5
    // becomes a rectangle of 1280 by 720 reference units.
    const float x0 = area.area.x, y0 = area.area.y, w = area.area.z, h = area.area.w;
    const float s = area.scale;
    canvas.scale_ = s;
    RectTransform& rt = RectTransform::of(o);
    rt.pivot = {0.5f, 0.5f};
    rt.sizeDelta = rt.size_ = {w / s, h / s};
    rt.laidOut_ = true;
    Transform& t = o.transform();
    t.setPosition({x0 + w / 2, y0 + h / 2, 0});
    t.setRotation(Quat(1, 0, 0, 0));
    // The parent's scale is divided out, so the canvas ends up at exactly its own scale: 3 under a
    // parent scaled by 2 needs a local scale of 1.5.
    const Vec3 parentScale = o.parent() ? o.parent()->transform().lossyScale() : Vec3(1);
    t.setLocalScale({s / parentScale.x, s / parentScale.y, 1});
    rt.worldMatrix = t.localToWorldMatrix();
    auto* ray = o.getComponent<GraphicRaycaster>();
    const bool raycast = ray && ray->enabled();
    // One entry for each canvas, in the order of their root nodes, because refresh walks both
    // lists in step.
    watchedCanvases_.push_back({&canvas, area.area, s, canvas.sortingOrder, raycast,
                                {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}});
    visit(o, rt, canvas, {-kNoClip, -kNoClip, kNoClip, kNoClip}, raycast, 1.0f, out);
}

// The parent's rectangle and world matrix must be final by now. Covering the screen changes the
// local position, so it has to come before the world matrix is made.
RectTransform& UiSystem::place(GameObject& ch, RectTransform& parent) {
    RectTransform& crt = RectTransform::of(ch);
    crt.layoutIn(parent.childRect());
    if (crt.coverScreen) coverTheScreen(parent, crt);
    crt.worldMatrix = timesPose(parent.worldMatrix, localMatrix(ch.transform()));
    return crt;
}

// Appends the object's own records and then its children's, so a subtree is one unbroken run in
// each of the four lists. The counts stored at the end let refresh skip, move or overwrite such a
// run whole. Clip and alpha are copies, so what is changed here reaches only the objects below.
void UiSystem::visit(GameObject& o, RectTransform& rt, Canvas& canvas, Vec4 clip, bool raycast, float alpha,
                     Laid& out) {
    ++rectsLaidOut_;
    const size_t at = out.nodes.size(), firstItem = out.items.size(), firstText = out.texts.size(),
                 firstGroup = out.groups.size();
    out.nodes.push_back({&o, o.weak(), &rt});
    // One pass over the components finds everything layout needs of this object.
    const LayoutParts parts = readLayoutParts(
        o,
        [&](Graphic* g, Text* text) {
            if (text) {
                text->layoutFor(rt.size(), canvas.scale_);
                out.texts.push_back({text, &rt, &canvas});
            }
            // White for now: the control that decides the tint is known only after all components
            // are read.
            out.items.push_back({g, &rt, &canvas, Color{1, 1, 1, 1}, clip, raycast});
        },
        [&](CanvasGroup* group) {
            // The alpha is stored unclamped for a direct comparison later, and a disabled group is
            // stored too, so that enabling it is noticed.
            out.groups.push_back({group, group->alpha, group->enabled()});
            // Nested groups multiply, so 0.5 within 0.5 shows at 0.25.
            if (group->enabled()) alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
        });
    Button* button = parts.button;
    Slider* slider = parts.slider;
    const bool mask = parts.mask;
    // A control tints the graphics on its own object by its state.
    Color tint = tintOf(button, slider, o);
    {
        Node& n = out.nodes[at];
        n.button = button;
        n.slider = slider;
        // Stored before the fade below, because controlHolds compares it with a new tint that has
        // no group alpha in it.
        n.tint = tint;
        if (slider) {
            n.value = slider->normalizedValue();
            n.interactable = slider->interactable;
            n.fill = slider->fillRect.get();
            n.handle = slider->handleRect.get();
        }
        n.mask = mask;
    }
    tint.a *= alpha; // and a canvas group above fades them
    for (size_t i = firstItem; i < out.items.size(); ++i)
        out.items[i].tint = tint;
    // The object's own graphics already hold the wider clip, so a mask cuts only what lies below
    // it. A clip from 0 to 100 and a mask from 50 to 150 leave 50 to 100.
    if (mask) {
        const Vec4 b = screenBounds(rt);
        clip = {std::max(clip.x, b.x), std::max(clip.y, b.y), std::min(clip.z, b.z), std::min(clip.w, b.w)};
    }
    // Written before the children are placed, so a fill or handle below the slider follows in the
    // same pass. At 0.25 the fill's anchors span the left quarter; the handle keeps its vertical
    // anchors.
    if (slider) {
        const float v = slider->normalizedValue();
        if (slider->fillRect) {
            slider->fillRect->anchorMin = {0, 0};
            slider->fillRect->anchorMax = {v, 1};
        }
        if (slider->handleRect) slider->handleRect->anchorMin.x = slider->handleRect->anchorMax.x = v;
    }
    {
        Node& n = out.nodes[at];
        n.ownItems = static_cast<uint32_t>(out.items.size() - firstItem);
        n.ownTexts = static_cast<uint32_t>(out.texts.size() - firstText);
        n.ownGroups = static_cast<uint32_t>(out.groups.size() - firstGroup);
        n.childClip = clip;
        n.childAlpha = alpha;
    }
    for (int i = 0; i < o.childCount(); ++i) {
        GameObject& ch = *o.child(i);
        // Inactive children get no records, and sameChildren skips them in the same way.
        if (!ch.activeInHierarchy()) continue;
        visit(ch, place(ch, rt), canvas, clip, raycast, alpha, out);
    }
    // Looked up again by index, because the children's records may have moved the list's storage.
    Node& n = out.nodes[at];
    n.nodes = static_cast<uint32_t>(out.nodes.size() - at);
    n.items = static_cast<uint32_t>(out.items.size() - firstItem);
    n.texts = static_cast<uint32_t>(out.texts.size() - firstText);
    n.groups = static_cast<uint32_t>(out.groups.size() - firstGroup);
}

void UiSystem::coverTheScreen(const RectTransform& parent, RectTransform& rt) {
    // The screen's corners in the parent's local space (interface transforms only move and scale).
    const Mat4 toParent = glm::inverse(parent.worldMatrix);
    const Vec4 lo = toParent * Vec4(0, 0, 0, 1);
    const Vec4 hi = toParent * Vec4(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), 0, 1);
    // Both are read before the size and position are overwritten below.
    const Rect anchored = rt.rect();
    const Vec3 anchoredAt = rt.transform().localPosition();
    rt.size_ = {hi.x - lo.x, hi.y - lo.y};
    // Puts the pivot where the rectangle's lower left corner lands on `lo`: from -10, with a width
    // of 100 and a pivot of 0.5, it lies at 40. The depth is kept.
    const Vec3 at{lo.x + rt.size_.x * rt.pivot.x, lo.y + rt.size_.y * rt.pivot.y, anchoredAt.z};
    rt.transform().setLocalPosition(at);
    // The anchored rectangle as seen from the new position: a left edge of -50 at position 200
    // becomes -170 once the position is 320.
    rt.inner_ = {anchored.x + anchoredAt.x - at.x, anchored.y + anchoredAt.y - at.y, anchored.width, anchored.height};
    rt.covering_ = true;
}

GameObject* UiSystem::hitTest(Vec2 p) const {
    // Pointer events count y from the top and the layout counts it from the bottom: on a screen
    // 720 high, 100 becomes 620.
    const Vec2 sp{p.x, static_cast<float>(Screen::height()) - p.y};
    for (auto it = laid_.items.rbegin(); it != laid_.items.rend(); ++it) {
        const Item& i = *it;
        // The canvas's raycast flag is the recorded one, while the graphic's own flags are read as
        // they are now.
        if (!i.raycast || !i.graphic->raycastTarget || !i.graphic->isActiveAndEnabled()) continue;
        if (sp.x < i.clip.x || sp.y < i.clip.y || sp.x > i.clip.z || sp.y > i.clip.w) continue;
        const Vec4 local = glm::inverse(i.rect->worldMatrix) * Vec4(sp, 0, 1);
        if (i.rect->rect().contains({local.x, local.y})) return &i.graphic->gameObject();
    }
    return nullptr;
}

GameObject* UiSystem::raycast(Vec2 p) {
    // A full layout first, so the answer takes in objects that code has just moved.
    layout();
    return hitTest(p);
}

void UiSystem::frameBegin() {
    const auto& events = pointerEvents();
    // A frame without pointer events does no refresh here, but menus are navigated either way.
    if (!events.empty()) {
        refresh();
        for (size_t i = 0; i < events.size(); ++i)
            route(events[i]);
    }
    navigateMenus(*this);
}

void UiSystem::releasePointer(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    if (GameObject* o = it->second.press.get())
        if (auto* b = o->getComponent<Button>()) b->held_ = false;
    pointers_.erase(it);
}

// Down chooses the controls a pointer works on, Move acts on those, and Up or Cancel lets them go,
// so a finger that slides off a slider still drags it. A Move, Up or Cancel without a Down before
// it is dropped.
void UiSystem::route(const PointerEvent& e) {
    using Phase = PointerEvent::Phase;
    if (e.phase == Phase::Down) {
        setFocusShown(false); // a tap: no keyboard focus to show
        // If this id is still down, its old press is let go first; otherwise that button would
        // stay held.
        releasePointer(e.id);
        GameObject* hit = hitTest(e.position);
        lastHit_ = ObjectRef(hit);
        lastHitPath_ = hit ? hit->path() : std::string();
        PointerState st;
        st.down = st.last = e.position;
        if (hit) {
            Canvas* canvas = hit->getComponentInParent<Canvas>();
            // Kept for the whole gesture, to turn dragged pixels into reference units.
            st.scale = canvas ? canvas->scaleFactor() : 1;
            // The search ends at the nearest canvas, so a control around that canvas does not take
            // the press.
            GameObject* stop = canvas ? &canvas->gameObject() : nullptr;
            Button* b = inAncestors<Button>(hit, stop);
            Slider* sl = inAncestors<Slider>(hit, stop);
            ScrollRect* sr = inAncestors<ScrollRect>(hit, stop);
            // The nearest control takes the press; the nearest slider or scroll view takes a drag.
            GameObject* selectable = nullptr;
            bool interactable = false;
            // Counts the objects up to the root. Of two ancestors of the hit object, the one with
            // the larger count is nearer; null counts 0.
            auto depth = [](Component* c) {
                int d = 0;
                for (GameObject* a = c ? &c->gameObject() : nullptr; a; a = a->parent())
                    ++d;
                return d;
            };
            // Equal depth means both are on the same object, and then the button takes the press.
            if (b && (!sl || depth(b) >= depth(sl))) {
                selectable = &b->gameObject();
                // A button that is not interactable still keeps the press from a slider further
                // out, but it is not held and the selection is cleared.
                interactable = b->interactable;
                if (interactable) {
                    st.press = ObjectRef(selectable);
                    b->held_ = true;
                }
            } else if (sl) {
                selectable = &sl->gameObject();
                interactable = sl->interactable;
            }
            // A slider that is not interactable leaves the drag to the scroll view. An
            // interactable one moves to the touched spot at once, without the drag threshold, and
            // its release does not count as a click.
            if (sl && sl->interactable && (!sr || depth(sl) >= depth(sr))) {
                st.drag = ObjectRef(&sl->gameObject());
                st.dragging = true;
                Vec3 sp{e.position.x, Screen::height() - e.position.y, 0};
                const Vec2 local = RectTransform::of(sl->gameObject()).worldToLocal(sp);
                const Rect r = RectTransform::of(sl->gameObject()).rect();
                // With a left edge of -100 and a width of 200, a local x of -50 gives 0.25.
                if (r.width > 0) sl->setNormalizedValue(glm::clamp((local.x - r.x) / r.width, 0.0f, 1.0f));
            } else if (sr) {
                st.drag = ObjectRef(&sr->gameObject());
            }
            Selection::set(interactable ? selectable : nullptr);
        } else {
            Selection::set(nullptr);
        }
        pointers_[e.id] = st;
        return;
    }
    auto it = pointers_.find(e.id);
    if (it == pointers_.end()) return;
    PointerState& st = it->second;
    if (e.phase == Phase::Move) {
        GameObject* d = st.drag.get();
        // The distance is taken from where the pointer went down: 6 across and 8 down make 10,
        // which is enough. The button is then let go, so the release does not click it.
        if (d && !st.dragging && glm::length(e.position - st.down) >= kDragThreshold) {
            st.dragging = true;
            if (GameObject* p = st.press.get())
                if (auto* b = p->getComponent<Button>()) b->held_ = false;
            st.press = {};
        }
        if (d && st.dragging) {
            if (auto* sl = d->getComponent<Slider>()) {
                Vec3 sp{e.position.x, Screen::height() - e.position.y, 0};
                const Vec2 local = RectTransform::of(*d).worldToLocal(sp);
                const Rect r = RectTransform::of(*d).rect();
                if (r.width > 0) sl->setNormalizedValue(glm::clamp((local.x - r.x) / r.width, 0.0f, 1.0f));
            } else if (auto* sr = d->getComponent<ScrollRect>()) {
                // At scale 1.5, 30 pixels scroll by 20 units. The vertical part changes sign
                // because pointer positions grow downwards.
                const Vec2 delta = (e.position - st.last) / st.scale;
                sr->scrollBy({delta.x, -delta.y});
                // Later events of this frame must be tested against the scrolled positions.
                refresh();
            }
        }
        // Updated before the threshold is reached too, so the content does not jump by the whole
        // distance when the drag starts.
        st.last = e.position;
        return;
    }
    // Up or Cancel.
    GameObject* pressed = st.press.get();
    // Decided before releasePointer erases the entry that `st` refers to.
    const bool click = e.phase == Phase::Up && pressed && !st.dragging;
    releasePointer(e.id);
    if (!click) return;
    // Tested again at the release point, so that sliding off the button before letting go does not
    // press it.
    GameObject* hit = hitTest(e.position);
    Canvas* canvas = hit ? hit->getComponentInParent<Canvas>() : nullptr;
    Button* b = hit ? inAncestors<Button>(hit, canvas ? &canvas->gameObject() : nullptr) : nullptr;
    if (b && &b->gameObject() == pressed) {
        b->press();
        refresh(); // the action may have shown, hidden or moved things
    }
}

// Drops the pointer states and the records, which hold plain pointers to objects and components.
// With laidOut_ off, the next refresh builds new ones instead of comparing. The canvas list stays,
// as canvases leave it themselves when disabled.
void UiSystem::sceneUnloading(Scene&) {
    for (auto& [id, st] : pointers_)
        st = PointerState{};
    pointers_.clear();
    laid_.clear();
    next_.clear();
    probes_.clear();
    controls_.clear();
    watchedCanvases_.clear();
    laidOut_ = false;
}

} // namespace engine::ui
