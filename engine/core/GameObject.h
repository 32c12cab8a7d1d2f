#pragma once
// Scene objects: a name, a tag, a layer, shown/hidden state, a parent with ordered children,
// a transform and components.
#include "engine/core/Component.h"
#include "engine/core/DeferredContents.h"
#include "engine/core/Transform.h"

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
using MessageArg = std::any;

class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    // Creates an object at the root of the current scene; its components' creation handlers run
    // as components are added (when the object is shown).
    static GameObject* create(std::string name);
    // Creates an object as the last child of a parent.
    static GameObject* create(std::string name, GameObject* parent);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    // Moves this object under a new parent (null: the root of its scene), keeping its world pose.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    GameObject* root();
    // Every way of reading children or components builds a hidden template copy's contents first (see
    // DeferredContents), so a caller never sees the difference.
    int childCount() const {
        ensureBuilt();
        return static_cast<int>(children_.size());
    }
    GameObject* child(int index) const;
    const std::vector<std::shared_ptr<GameObject>>& children() const {
        ensureBuilt();
        return children_;
    }
    // False while this object's contents wait to be built (a hidden template copy never shown or
    // looked into).
    bool contentsBuilt() const { return !deferred_; }
    // Direct child by name, hidden children included.
    GameObject* findChild(std::string_view name) const;
    // Descendant by a path of names joined by "/"; "Name[k]" picks among same-named children.
    GameObject* findPath(std::string_view path);
    // Names from the root down, joined by "/", with "Name[k]" where siblings share a name.
    std::string path() const;
    // This object's own segment of its path.
    std::string segment() const;
    int siblingIndex() const;

    Scene* scene() const { return scene_; }
    bool isDestroyed() const { return destroyed_; }

    // Changes whenever this object or one below it may have changed shape or shown state: an object
    // created, moved, shown, hidden or destroyed, a component added, enabled, disabled or removed. A
    // reader that keeps something built from a subtree (the interface's layout) notes it, then calls
    // startRevision, so any later change gives the subtree a value it has not had.
    uint64_t subtreeRevision() const { return subtreeRevision_; }
    static void startRevision();
    std::weak_ptr<GameObject> weak() { return weak_from_this(); }

    template <class T> T* getComponent() const {
        ensureBuilt();
        for (auto& c : components_)
            if (auto* t = c->template as<T>(); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        ensureBuilt();
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = c->template as<T>(); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    template <class T> T* getComponentInChildren(bool includeHidden = false) const {
        if (!includeHidden && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        ensureBuilt();
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeHidden)) return t;
        return nullptr;
    }
    // Every component of that type on this object and its descendants, depth first, hidden ones
    // included unless `includeHidden` is false (then a hidden object's subtree is skipped whole).
    template <class T> std::vector<T*> getComponentsInChildren(bool includeHidden = true) const {
        std::vector<T*> out;
        collectInChildren(out, includeHidden);
        return out;
    }
    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T, class... Args> T* addComponent(Args&&... args) {
        return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* addComponent(std::unique_ptr<Component> component);
    // Adds a component by its registered type name; null when the type is unknown.
    Component* addComponent(std::string_view typeName);
    const std::vector<std::unique_ptr<Component>>& components() const {
        ensureBuilt();
        return components_;
    }

    // Calls every handler of that message name on this object and its ancestors; no receiver is silent.
    void sendMessageUpwards(std::string_view message, const MessageArg& arg = {});
    // Calls every handler of that message name on this object only.
    void sendMessage(std::string_view message, const MessageArg& arg = {});

  private:
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeHidden) const {
        if (!includeHidden && !activeInHierarchy_) return;
        for (auto* c : getComponents<T>())
            out.push_back(c);
        ensureBuilt();
        for (auto& ch : children_)
            ch->collectInChildren(out, includeHidden);
    }
    void ensureBuilt() const {
        if (deferred_) const_cast<GameObject*>(this)->buildDeferred();
    }
    void buildDeferred();

    friend class Scene;
    friend class Runtime;
    friend class SceneBuilder;
    friend class Component;
    struct Token {};

  public:
    GameObject(Token, std::string name);

  private:
    static std::shared_ptr<GameObject> make(std::string name);
    void attachTo(Scene* scene, GameObject* parent);
    void refreshActive(bool parentActive);
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);
    void markDestroyed();
    void setSceneRecursive(Scene* scene);
    // Marks this object and its ancestors changed in the current revision.
    void touch();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool building_ = false;
    bool sweep_ = false; // leaving its sibling list at the end of a destruction pass
    uint64_t subtreeRevision_ = 0;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::unique_ptr<DeferredContents> deferred_;
};

// A reference to a scene object that reads as null from the moment the object is destroyed. Scene
// fields that refer to an object are of this type (a plain GameObject* field does not compile):
//   engine::ObjectRef crosshair;   // "crosshair": "Canvas/HUD/Crosshair"
//   if (crosshair) crosshair->setActive(false);
class ObjectRef {
  public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(GameObject* o) : object_(o), ptr_(o ? o->weak() : std::weak_ptr<GameObject>{}) {}
    // Objects live and die on the main thread, so a handle that has not expired still holds its
    // object: reading the count is enough, without taking a share of it.
    GameObject* get() const { return !ptr_.expired() && !object_->isDestroyed() ? object_ : nullptr; }
    operator GameObject*() const { return get(); }
    GameObject* operator->() const { return get(); }
    GameObject& operator*() const { return *get(); }

  private:
    GameObject* object_ = nullptr;
    std::weak_ptr<GameObject> ptr_;
};

} // namespace engine
