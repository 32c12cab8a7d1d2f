/*
 * Builds and rearranges the object tree and keeps each object's shown state in step with it.
 * Parents and scenes own objects through shared pointers, while parent and scene links are plain
 * back pointers. Creating, reparenting and showing or hiding an object all end in refreshActive,
 * which passes the state down and runs component handlers on the way. Those handlers may change
 * the tree again, so walks that call them use snapshots and check state anew. Changes are also
 * marked upwards with the shared revision number, through touch.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

namespace {
// The current revision. An object holding it has every ancestor holding it too, so marking a change
// stops at the first ancestor already marked.
uint64_t g_revision = 1;

// The snapshot lists of one refreshActive call, taken from lists kept per nesting depth so that
// showing and hiding allocate nothing once the lists have grown.
class ActivationScratch {
  public:
    // Both references bind to the slot at the current depth before it is raised, so a nested
    // refreshActive gets other lists.
    ActivationScratch() : comps(lists(depth_).comps), kids(lists(depth_).kids) { ++depth_; }
    ~ActivationScratch() {
        --depth_;
        // clear keeps the capacity, which is what lets later calls at this depth reuse the memory.
        comps.clear();
        kids.clear(); // lets go of the children
    }
    ActivationScratch(const ActivationScratch&) = delete;
    ActivationScratch& operator=(const ActivationScratch&) = delete;

    std::vector<Component*>& comps;
    std::vector<std::shared_ptr<GameObject>>& kids;

  private:
    struct Lists {
        std::vector<Component*> comps;
        std::vector<std::shared_ptr<GameObject>> kids;
    };
    static Lists& lists(size_t depth) {
        static std::vector<std::unique_ptr<Lists>> all; // stable addresses while deeper calls grow it
        while (all.size() <= depth)
            all.push_back(std::make_unique<Lists>());
        return *all[depth];
    }
    static inline size_t depth_ = 0;
};
} // namespace

GameObject::GameObject(Token, std::string name) : name_(std::move(name)) {}

void GameObject::startRevision() {
    // Makes every existing mark old, so the next touch climbs to the root again instead of
    // stopping early.
    ++g_revision;
}

void GameObject::touch() {
    const uint64_t r = g_revision;
    subtreeRevision_ = r;
    // The climb starts at the parent whatever this object held: a freshly moved object may already
    // carry r while its new ancestors do not.
    for (GameObject* p = parent_; p && p->subtreeRevision_ != r; p = p->parent_)
        p->subtreeRevision_ = r;
}

GameObject::~GameObject() {
    // Components unregister as they go; children are released by their shared owners.
    for (auto& c : components_)
        if (c && Runtime::exists()) Runtime::current().unregisterComponent(*c);
}

std::shared_ptr<GameObject> GameObject::make(std::string name) {
    return std::make_shared<GameObject>(Token{}, std::move(name));
}

GameObject* GameObject::create(std::string name) {
    return create(std::move(name), nullptr);
}

GameObject* GameObject::create(std::string name, GameObject* parent) {
    auto obj = make(std::move(name));
    GameObject* raw = obj.get();
    Scene* scene = parent ? parent->scene_ : Runtime::current().sceneForNewObjects();
    if (parent) {
        parent->ensureBuilt(); // a new child comes after the contents

        parent->children_.push_back(obj);
        raw->parent_ = parent;
    } else {
        scene->roots_.push_back(obj);
    }
    raw->scene_ = scene;
    // Needed besides refreshActive, which returns before its own touch when the parent is hidden.
    raw->touch();
    raw->refreshActive(parent ? parent->activeInHierarchy_ : true);
    return raw;
}

void GameObject::attachTo(Scene* scene, GameObject* parent) {
    setSceneRecursive(scene);
    parent_ = parent;
    transform_.parentChanged();
    touch();
}

void GameObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->setSceneRecursive(scene);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    // A parentless object counts as having a shown parent only while it belongs to a scene.
    bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ != nullptr);
    refreshActive(parentActive);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !building_;
    if (now == activeInHierarchy_) return;
    // Runs while activeInHierarchy_ is still false, so components added by the build are not
    // activated one by one but join the snapshot below.
    if (now) ensureBuilt();
    activeInHierarchy_ = now;
    touch();
    // Handlers may add components or children; walk a snapshot.
    ActivationScratch scratch;
    std::vector<Component*>& comps = scratch.comps;
    for (auto& c : components_)
        comps.push_back(c.get());
    if (now) {
        for (auto* c : comps) {
            if (!activeInHierarchy_) break; // a handler hid the object again
            activateComponent(*c);
        }
    } else {
        for (auto* c : comps)
            deactivateComponent(*c);
    }
    auto& kids = scratch.kids;
    kids.assign(children_.begin(), children_.end());
    for (auto& k : kids) {
        // A handler moved this child elsewhere; setParent has already refreshed it there.
        if (k->parent_ != this) continue;
        // Passes the live flag rather than `now`, since a handler may have flipped it; children
        // already in that state return at once.
        k->refreshActive(activeInHierarchy_);
    }
}

void GameObject::activateComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        // Set before the call, so an awake that hides and shows its object does not run a second
        // time.
        c.awoken_ = true;
        c.awake();
    }
    // Everything is tested after awake, which may have disabled, hidden or destroyed something, or
    // led to a nested call that already enabled the component.
    if (c.enabled_ && !c.enableCalled_ && activeInHierarchy_ && !c.destroyed_ && !destroyed_) {
        c.enableCalled_ = true;
        if (Runtime::exists()) Runtime::current().componentEnabled(c);
        c.onEnable();
    }
}

void GameObject::deactivateComponent(Component& c) {
    // Pairs onDisable with an earlier onEnable; a component that was never enabled only has its
    // routines stopped.
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        if (Runtime::exists()) Runtime::current().componentDisabled(c);
        c.onDisable();
    }
    c.stopAllRoutines();
}

Component* GameObject::addComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    raw->owner_ = this;
    // The overload taking a type name has already set type_, so the lookup is for components made
    // directly.
    if (!raw->type_) raw->type_ = TypeRegistry::find(typeid(*raw));
    raw->casts_ = &castTableFor(typeid(*raw));
    components_.push_back(std::move(component));
    touch();
    if (Runtime::exists()) Runtime::current().registerComponent(*raw);
    // On a hidden object awake and onEnable wait until refreshActive first shows it.
    if (activeInHierarchy_) activateComponent(*raw);
    return raw;
}

Component* GameObject::addComponent(std::string_view typeName) {
    const TypeInfo* t = TypeRegistry::find(typeName);
    if (!t || !t->create) return nullptr;
    auto c = t->create();
    c->type_ = t;
    return addComponent(std::move(c));
}

void GameObject::buildDeferred() {
    // Emptying deferred_ first keeps ensureBuilt calls made during the build from starting it
    // again. A destroyed object drops its contents unbuilt.
    std::unique_ptr<DeferredContents> contents = std::move(deferred_);
    if (!contents || destroyed_) return;
    contents->build(*this);
    touch();
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::findChild(std::string_view name) const {
    ensureBuilt();
    // Destroyed children can still be in the list, so they are passed over by flag.
    for (auto& c : children_)
        if (c->name_ == name && !c->destroyed_) return c.get();
    return nullptr;
}

GameObject* GameObject::findPath(std::string_view path) {
    GameObject* cur = this;
    while (cur && !path.empty()) {
        const size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Empty and "." parts stay on the current object: "./A//B" leads where "A/B" does, and an
        // empty path gives this object.
        if (!part.empty() && part != ".") {
            cur->ensureBuilt();
            cur = pickSibling({&cur->children_}, part);
        }
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return cur;
}

std::string GameObject::segment() const {
    if (parent_) return siblingSegment({&parent_->children_}, *this);
    if (!scene_) return name_;
    // Roots are looked up in the current scene first, then among the surviving objects.
    if (Runtime::exists()) {
        Runtime& rt = Runtime::current();
        if (scene_ == &rt.activeScene() || scene_ == &rt.persistentScene())
            return siblingSegment({&rt.activeScene().roots(), &rt.persistentScene().roots()}, *this);
    }
    return siblingSegment({&scene_->roots()}, *this);
}

std::string GameObject::path() const {
    std::string p = segment();
    for (const GameObject* o = parent_; o; o = o->parent_)
        p = o->segment() + "/" + p;
    return p;
}

int GameObject::siblingIndex() const {
    // With neither parent nor scene, the object's own children serve as a list it is not in,
    // giving -1.
    const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPose) {
    if (newParent == parent_ || newParent == this) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    // The world pose has to be read before the parent changes, as it is put back under the new
    // one.
    const Vec3 worldPos = transform_.position();
    const Quat worldRot = transform_.rotation();
    // Holds a share while the object is in neither list; erasing it from the old one could
    // otherwise delete it.
    std::shared_ptr<GameObject> self = shared_from_this();
    if (newParent) newParent->ensureBuilt(); // a new child comes after the contents
    // The old ancestors must be marked while parent_ still points to them; attachTo marks only the
    // new ones.
    if (parent_) parent_->touch();
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    std::erase(from, self);
    if (newParent) {
        newParent->children_.push_back(self);
        attachTo(newParent->scene_, newParent);
    } else {
        Scene* s = scene_ ? scene_ : Runtime::current().sceneForNewObjects();
        s->roots_.push_back(self);
        attachTo(s, nullptr);
    }
    if (keepWorldPose) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
    }
    // Handlers run only if the move changes the shown state, and after the pose is restored.
    refreshActive(newParent ? newParent->activeInHierarchy_ : true);
}

// Only sets flags, down the whole subtree: ObjectRef reads null from here on, though the objects
// still exist.
void GameObject::markDestroyed() {
    destroyed_ = true;
    for (auto& c : children_)
        c->markDestroyed();
}

void GameObject::sendMessage(std::string_view message, const MessageArg& arg) {
    // A handler may add components and so reallocate components_, hence the copy; those added
    // meanwhile miss this message.
    std::vector<Component*> comps;
    for (auto& c : components_)
        comps.push_back(c.get());
    for (auto* c : comps) {
        if (c->destroyed_ || !c->isActiveAndEnabled() || !c->typeInfo()) continue;
        auto it = c->typeInfo()->messages.find(message);
        if (it != c->typeInfo()->messages.end()) it->second.invoke(c->typeInfo()->self(c), arg);
    }
}

void GameObject::sendMessageUpwards(std::string_view message, const MessageArg& arg) {
    // The chain is fixed and shared before any handler runs, so reparenting midway changes no
    // receiver and no ancestor is freed during the walk.
    std::vector<std::shared_ptr<GameObject>> chain;
    for (GameObject* o = this; o; o = o->parent_)
        chain.push_back(o->shared_from_this());
    for (auto& o : chain)
        if (!o->destroyed_) o->sendMessage(message, arg);
}

} // namespace engine
