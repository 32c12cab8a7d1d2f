/*
 * Turns scene and template JSON into trees of GameObjects with their components. A builder walks
 * the objects recursively and gathers problems as it goes, so that one load can report many of
 * them; work that needs the finished tree is put off through defer and run by settle. The caller
 * builds, then calls resolve, which throws if any problem was noted, and attach puts the roots
 * into a Scene. Each placed template is built by a nested builder, while a hidden plain copy gets
 * only a shell whose contents are built later. Parsed templates are shared through a cache guarded
 * by a mutex.
 */
#include "engine/scene/SceneBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectPath.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/scene/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {
// Line and column (both from 1) of a byte offset in a text.
std::pair<size_t, size_t> lineAndColumn(const std::string& text, size_t offset) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}
} // namespace

Json readJsonFile(const std::string& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    // Checked before reading, so an oversized file is not loaded into memory. If the size cannot
    // be had, the opening below or the check in parseSceneJson decides.
    if (!ec && size > kMaxSceneFileBytes)
        throw SceneError(file + ": " + std::to_string(size) + " bytes is larger than the limit of " +
                         std::to_string(kMaxSceneFileBytes / (1024 * 1024)) + " MiB");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(file + ": cannot be opened");
    std::stringstream ss;
    ss << in.rdbuf();
    return parseSceneJson(file, ss.str());
}

Json parseSceneJson(const std::string& file, const std::string& text) {
    // Measures the text itself, which also covers callers that bring their own text and files
    // whose size could not be asked.
    if (text.size() > kMaxSceneFileBytes)
        throw SceneError(file + ": " + std::to_string(text.size()) + " bytes is larger than the limit of " +
                         std::to_string(kMaxSceneFileBytes / (1024 * 1024)) + " MiB");
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        // The parser's byte is one past the point where the text went wrong.
        const auto [line, column] = lineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0);
        throw SceneError(file + ": not valid JSON at line " + std::to_string(line) + ", column " +
                         std::to_string(column));
    }
}

SceneError::SceneError(const std::vector<std::string>& problems)
    : std::runtime_error([&] {
          // A single problem is the whole message. Otherwise the count comes first and the list
          // stops at kMaxListedProblems; with three problems beyond that limit the text ends in
          // "and 3 more".
          if (problems.size() == 1) return problems.front();
          std::string text = std::to_string(problems.size()) + " problems:";
          for (size_t i = 0; i < problems.size() && i < kMaxListedProblems; ++i)
              text += "\n" + problems[i];
          if (problems.size() > kMaxListedProblems)
              text += "\nand " + std::to_string(problems.size() - kMaxListedProblems) + " more";
          return text;
      }()) {}

// Ends the build at once, for faults after which going on makes no sense; note is for those the
// build can step over.
void SceneBuilder::fail(const std::string& where, const std::string& what) const {
    throw SceneError(file_ + ": " + where + ": " + what);
}

void SceneBuilder::note(const std::string& where, const std::string& what, const Component* c) {
    // Marked before the search for duplicates, so a component counts as faulty even when its
    // problem is already listed. settle then leaves it out of validation.
    if (c) faulty_.insert(c);
    std::string problem = file_ + ": " + where + ": " + what;
    // Copies of one template repeat its problems word for word.
    if (std::find(problems_.begin(), problems_.end(), problem) == problems_.end())
        problems_.push_back(std::move(problem));
}

std::vector<std::shared_ptr<GameObject>> SceneBuilder::buildScene(const Json& sceneJson) {
    // Without the objects array there is nothing to walk, so this throws instead of noting.
    if (!sceneJson.is_object() || !sceneJson.contains("objects") || !sceneJson["objects"].is_array())
        fail("scene", "expected {\"objects\": [...]}");
    for (auto& o : sceneJson["objects"])
        if (auto root = buildObject(o, nullptr, "", 1)) roots_.push_back(std::move(root));
    // The deferred fixups have not run yet and noted problems have not been thrown; resolve does
    // both.
    return roots_;
}

std::shared_ptr<GameObject> SceneBuilder::buildTemplate(const TemplateData& data, GameObject* into) {
    // placeCopy has already added this file to the chain. A template built directly has not, and
    // without its link a copy of itself inside would be noticed one level later.
    if (chain_.empty() || chain_.back().file != data.file) chain_.push_back({data.name, data.file});
    auto root = buildObject(data.root, nullptr, "", depth_ + 1, into);
    if (!root) root = into ? into->shared_from_this() : GameObject::make(data.name);
    roots_.push_back(root);
    templateRoot_ = root.get();
    return root;
}

namespace {
// The members an object may have, each found once in one pass over the object's keys.
struct ObjectKeys {
    const Json* name = nullptr;
    const Json* tag = nullptr;
    const Json* layer = nullptr;
    const Json* active = nullptr;
    const Json* position = nullptr;
    const Json* rotation = nullptr;
    const Json* scale = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    const Json* templ = nullptr;
    const Json* overrides = nullptr;
    // Like the members above, these point into the JSON that was read, which must outlive this
    // struct.
    std::vector<const std::string*> unknown; // the keys that are none of these
};

const Json* ObjectKeys::*memberFor(const std::string& key) {
    // Maps each key to the struct member that holds it, so one lookup replaces a comparison with
    // each name. The views are of string literals and stay valid for the whole run.
    static const std::unordered_map<std::string_view, const Json* ObjectKeys::*> members = {
        {"name", &ObjectKeys::name},         {"tag", &ObjectKeys::tag},
        {"layer", &ObjectKeys::layer},       {"active", &ObjectKeys::active},
        {"position", &ObjectKeys::position}, {"rotation", &ObjectKeys::rotation},
        {"scale", &ObjectKeys::scale},       {"components", &ObjectKeys::components},
        {"children", &ObjectKeys::children}, {"template", &ObjectKeys::templ},
        {"overrides", &ObjectKeys::overrides}};
    auto it = members.find(key);
    return it == members.end() ? nullptr : it->second;
}

ObjectKeys readObjectKeys(const Json& j) {
    ObjectKeys keys;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (auto member = memberFor(it.key()))
            keys.*member = &*it;
        else if (it.key() == "_generated")
            continue; // names the command that writes a generated file; read past
        else
            keys.unknown.push_back(&it.key());
    }
    return keys;
}

// An object's tag, layer and local pose, where its keys give them; throws on a bad value.
void readPlacement(const ObjectKeys& keys, GameObject& o, LoadContext& context) {
    // Each value is applied as soon as it is read, so a bad rotation leaves the tag, layer and
    // position before it in place.
    if (keys.tag) o.setTag(keys.tag->get<std::string>());
    if (keys.layer) o.setLayer(keys.layer->get<int>());
    if (keys.position) {
        Vec3 p;
        FieldIO<Vec3>::read(*keys.position, p, context);
        o.transform().setLocalPosition(p);
    }
    if (keys.rotation) {
        Quat q;
        FieldIO<Quat>::read(*keys.rotation, q, context);
        o.transform().setLocalRotation(q);
    }
    if (keys.scale) {
        Vec3 s;
        FieldIO<Vec3>::read(*keys.scale, s, context);
        o.transform().setLocalScale(s);
    }
}

// A template copy that can wait: placed hidden and named, adding nothing of its own that could refer
// to the file placing it.
bool canWait(const ObjectKeys& keys) {
    // For example, {"name": "Door", "template": "door", "active": false} can wait. With "children"
    // added, or without the name, it is built at once. The name is required because the template's
    // own name is unknown until its file is read.
    return keys.templ && keys.templ->is_string() && keys.name && keys.name->is_string() &&
           !keys.name->get_ref<const std::string&>().empty() && keys.active && keys.active->is_boolean() &&
           !keys.active->get<bool>() && !keys.components && !keys.children && !keys.overrides;
}
} // namespace

// Builds a hidden copy's contents onto its shell, as the load would have built them then. What game
// code changed on the shell before (its pose, name, tag, layer, shown state) is kept.
class SceneBuilder::DeferredCopy : public DeferredContents {
  public:
    // Takes its own copies of the chain and the JSON, since the builder and the parsed document
    // may be gone when build runs. The chain and the depth let the checks for self-inclusion and
    // nesting count from the original place.
    DeferredCopy(std::string file, std::vector<SceneBuilder::TemplateLink> chain, Json instance,
                 std::string where, int depth)
        : file_(std::move(file)), chain_(std::move(chain)), instance_(std::move(instance)),
          where_(std::move(where)), depth_(depth) {}

    // Must be called after the file's placement has been read onto the shell, so that later
    // differences come from game code and not from the file.
    void noteShell(const GameObject& shell) { placed_ = Snapshot::of(shell); }

    void build(GameObject& shell) override {
        // Taken before the build, which writes the file's name, placement and active state over
        // the shell.
        const Snapshot before = Snapshot::of(shell);
        try {
            SceneBuilder b(file_);
            b.chain_ = chain_;
            // Passing the shell as the object to fill keeps its identity, so pointers to it stay
            // good. It also keeps buildObject from deferring the same copy again.
            b.buildObject(instance_, nullptr, where_, depth_, &shell);
            b.resolve();
        } catch (const SceneError& e) {
            // The load is long over, so the error is logged instead of passed on, and the shell
            // stays as an empty object.
            Log::error("{}", e.what());
            discardContents(shell);
        }
        // The new components and children were built outside a scene and take on the shell's.
        shell.setSceneRecursive(shell.scene_);
        // Keep what was changed since the load; take the file's values for the rest.
        if (before.name != placed_.name) shell.name_ = before.name;
        if (before.tag != placed_.tag) shell.tag_ = before.tag;
        if (before.layer != placed_.layer) shell.layer_ = before.layer;
        // The pose is kept or replaced as a whole: if the game moved only the position, the
        // rotation and scale from before the build come back with it.
        if (before.position != placed_.position || before.rotation != placed_.rotation ||
            before.scale != placed_.scale) {
            shell.transform_.setLocalPosition(before.position);
            shell.transform_.setLocalRotation(before.rotation);
            shell.transform_.setLocalScale(before.scale);
        }
        // Restored without a comparison, because the build has just set the file's false and the
        // game may have shown the object since.
        shell.activeSelf_ = before.activeSelf;
    }

  private:
    struct Snapshot {
        std::string name, tag;
        int layer = 0;
        bool activeSelf = false;
        Vec3 position{0}, scale{1};
        Quat rotation{1, 0, 0, 0};
        static Snapshot of(const GameObject& o) {
            const Transform& t = o.transform();
            // The order must match the members above. Position and scale have the same type, so
            // swapping them would still compile.
            return {o.name(), o.tag(), o.layer(), o.activeSelf(), t.localPosition(), t.localScale(), t.localRotation()};
        }
    };

    // A build that failed part-way leaves nothing behind on the shell.
    static void discardContents(GameObject& shell) {
        // A throwaway object takes over the contents and is destroyed with them at the end of this
        // function. Owner and parent pointers are turned to it first, so they do not lead back to
        // the shell during destruction.
        auto bin = GameObject::make("");
        for (auto& c : shell.components_) {
            c->owner_ = bin.get();
            bin->components_.push_back(std::move(c));
        }
        shell.components_.clear();
        for (auto& ch : shell.children_)
            ch->parent_ = bin.get();
        bin->children_ = std::move(shell.children_);
        shell.children_.clear();
    }

    std::string file_;
    std::vector<SceneBuilder::TemplateLink> chain_;
    Json instance_;
    std::string where_;
    int depth_;
    // The shell's state as the load left it, against which build detects changes made by the game.
    Snapshot placed_;
};

// Returns null whenever the copy has to be built now, and notes nothing itself: the full build
// that follows meets the same fault and reports it.
std::shared_ptr<GameObject> SceneBuilder::deferCopy(const Json& j, const std::string& where, int depth) {
    const ObjectKeys keys = readObjectKeys(j);
    if (!canWait(keys)) return nullptr;
    const std::string& reference = keys.templ->get_ref<const std::string&>();
    std::error_code ec;
    // A missing template still fails the load; reading it waits.
    if (!std::filesystem::is_regular_file(templatePath(reference), ec)) return nullptr;
    auto shell = GameObject::make(keys.name->get<std::string>());
    auto contents = std::make_unique<DeferredCopy>(file_, chain_, j, where, depth);
    // Ownership moves to the shell on the next line, but the snapshot can be taken only once the
    // placement is read, so a plain pointer is kept.
    DeferredCopy* raw = contents.get();
    shell->deferred_ = std::move(contents);
    shell->activeSelf_ = false;
    try {
        readPlacement(keys, *shell, *this);
    } catch (const std::exception&) {
        return nullptr; // bad values: the full build reports them now
    }
    raw->noteShell(*shell);
    return shell;
}

std::shared_ptr<GameObject> SceneBuilder::buildObject(const Json& j, GameObject* parent,
                                                      const std::string& where, int depth, GameObject* into) {
    if (!j.is_object()) {
        note(where.empty() ? "objects" : where, "expected an object");
        return nullptr;
    }
    // An object given to be filled is never deferred, and one beyond the depth limit goes on to
    // the check below that rejects it.
    if (!into && depth <= kMaxSceneDepth)
        if (auto shell = deferCopy(j, where, depth)) {
            if (parent) {
                parent->children_.push_back(shell);
                shell->parent_ = parent;
                shell->transform_.parentChanged();
                shell->touch();
            }
            return shell;
        }
    const ObjectKeys keys = readObjectKeys(j);
    std::shared_ptr<GameObject> obj;
    std::string name;
    if (keys.name && !keys.name->is_string())
        note(where.empty() ? "objects" : where, "name must be a string");
    else if (keys.name)
        name = keys.name->get<std::string>();
    // The path used in messages: a child "Hinge" read under "Yard/Gate" becomes "Yard/Gate/Hinge",
    // and a root is just its name.
    const std::string here = where.empty() ? name : where + "/" + name;
    // Thrown before any children are read, so the recursion cannot go deeper than the limit.
    if (depth > kMaxSceneDepth)
        fail(here, "objects nest " + std::to_string(depth) + " deep, more than the limit of " +
                       std::to_string(kMaxSceneDepth));

    for (const std::string* key : keys.unknown)
        note(here, "unknown key \"" + *key + "\"");

    if (keys.templ && !keys.templ->is_string()) note(here, "template must be a template name");
    if (keys.templ && keys.templ->is_string())
        obj = placeCopy(keys.templ->get<std::string>(), here, depth, into);
    // The object's own name wins over the template's. When the template could not be placed, a
    // plain object takes its place, so that the rest of the entry is still read and its problems
    // are reported too.
    if (obj) {
        if (name.empty()) name = obj->name();
    } else if (into) {
        obj = into->shared_from_this();
    } else {
        obj = GameObject::make(name);
    }
    obj->setName(std::move(name));
    try {
        // One try covers all of these, so the first bad value is noted and the ones after it are
        // not read.
        if (keys.active) obj->activeSelf_ = keys.active->get<bool>();
        readPlacement(keys, *obj, *this);
    } catch (const FieldError& e) {
        note(here, e.what());
    } catch (const Json::exception& e) {
        note(here, e.what());
    }
    if (parent) {
        parent->children_.push_back(obj);
        obj->parent_ = parent;
        obj->transform_.parentChanged();
        obj->touch();
    }
    if (keys.components && !keys.components->is_array()) note(here, "components must be an array");
    if (keys.components && keys.components->is_array()) {
        // A placed copy already holds the template's components, so the new ones are reserved on
        // top of them.
        obj->components_.reserve(obj->components_.size() + keys.components->size());
        for (auto& c : *keys.components)
            readComponent(*obj, c, here);
    }
    if (keys.children && !keys.children->is_array()) note(here, "children must be an array");
    if (keys.children && keys.children->is_array()) {
        obj->children_.reserve(obj->children_.size() + keys.children->size());
        for (auto& c : *keys.children)
            buildObject(c, obj.get(), here, depth + 1);
    }
    // Applied last, when the template's contents and the components and children added here are in
    // place, so an override can reach any of them.
    if (keys.overrides) {
        if (!keys.templ)
            note(here, "overrides need a template");
        else if (!keys.overrides->is_array())
            note(here, "overrides must be an array");
        else
            for (auto& o : *keys.overrides)
                applyOverride(*obj, o, here);
    }
    return obj;
}

std::shared_ptr<GameObject> SceneBuilder::placeCopy(const std::string& reference, const std::string& here,
                                                    int depth, GameObject* into) {
    ObjectTemplate t;
    try {
        // On failure the null result makes buildObject go on with a plain object.
        t = loadTemplate(reference);
    } catch (const std::exception& e) {
        note(here, e.what());
        return nullptr;
    }
    // A template that holds a copy of itself, however indirectly, would never end.
    std::string chain;
    for (auto& link : chain_)
        chain += link.name + " -> ";
    // Compares files, not names. With A and B in the chain, placing A again gives the text "A -> B
    // -> A".
    for (auto& link : chain_)
        if (link.file == t.data()->file) {
            note(here, "template \"" + reference + "\" includes itself: " + chain + reference);
            return nullptr;
        }
    // A builder of its own gives the copy its own root, so paths inside the template are looked up
    // within this copy and not in the scene around it.
    SceneBuilder inner(t.data()->file);
    inner.chain_ = chain_;
    inner.chain_.push_back({reference, t.data()->file});
    // buildTemplate adds the one back: a copy at depth 3 passes 2, its root is built at 3 and its
    // children at 4.
    inner.depth_ = depth - 1;
    inner.placedCopy_ = true;
    auto obj = inner.buildTemplate(*t.data(), into);
    // Runs the copy's fixups while its own root is still the base for paths. Validation is left
    // out because placedCopy_ is set.
    inner.settle();
    // The outer builder takes over the components to validate them after the overrides, along with
    // the record of which are already faulty.
    built_.insert(built_.end(), inner.built_.begin(), inner.built_.end());
    faulty_.insert(inner.faulty_.begin(), inner.faulty_.end());
    for (auto& p : inner.problems_)
        if (std::find(problems_.begin(), problems_.end(), p) == problems_.end())
            problems_.push_back(std::move(p));
    // Provisional: buildObject replaces it when the entry that places the copy has a name of its
    // own.
    obj->setName(t.name());
    return obj;
}

namespace {
// A registered type's fields by name, made the first time a scene gives that type fields.
using FieldIndex = std::unordered_map<std::string_view, const FieldInfo*>;
const FieldIndex& fieldIndex(const TypeInfo& t) {
    static std::mutex mutex;
    static std::unordered_map<const TypeInfo*, FieldIndex> indexes;
    // The lock covers finding and filling. The returned reference stays valid afterwards, because
    // entries are not erased and an unordered_map does not move its elements when it grows.
    std::lock_guard lock(mutex);
    auto [it, made] = indexes.try_emplace(&t);
    if (made)
        for (auto& f : t.fields)
            it->second.emplace(f.name, &f);
    return it->second;
}
} // namespace

void SceneBuilder::readComponent(GameObject& o, const Json& j, const std::string& where) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        note(where, "a component needs a \"type\"");
        return;
    }
    const std::string& type = j.find("type")->get_ref<const std::string&>();
    const TypeInfo* t = TypeRegistry::find(type);
    // A registered type that has no create function cannot be placed from a file and is reported
    // like an unknown one.
    if (!t || !t->create) {
        note(where, "unknown component type \"" + type + "\"");
        return;
    }
    auto made = t->create();
    // Set before the component joins the object, since typeInfo and the type's name are used from
    // then on.
    made->type_ = t;
    const auto enabled = j.find("enabled");
    const bool badEnabled = enabled != j.end() && !enabled->is_boolean();
    if (enabled != j.end() && !badEnabled) made->enabled_ = enabled->get<bool>();
    Component* c = o.addComponent(std::move(made));
    built_.push_back(c);
    // Noted only now, because marking the component as faulty needs the pointer that addComponent
    // returned. The component keeps its default enabled state.
    if (badEnabled) note(where + ": " + type, "enabled must be true or false", c);
    const FieldIndex& fields = fieldIndex(*t);
    for (auto& [key, value] : j.items()) {
        if (key == "type" || key == "enabled") continue;
        auto found = fields.find(key);
        if (found == fields.end())
            note(where + ": " + type, "unknown field \"" + key + "\"", c);
        else
            readField(*c, *found->second, value, where + ": " + type + "." + key);
    }
}

void SceneBuilder::readField(Component& c, const FieldInfo& f, const Json& value, const std::string& at) {
    // Remembered for defer: a fixup registered while this field is read takes this place and
    // component with it, so a later failure can name the field.
    currentWhere_ = at;
    currentComponent_ = &c;
    try {
        f.read(c.typeInfo()->self(&c), value, *this);
    } catch (const FieldError& e) {
        // One error can carry several problems, and each gets a line of its own.
        for (const std::string& problem : e.problems)
            note(at, problem, &c);
    } catch (const Json::exception& e) {
        note(at, e.what(), &c);
    }
    currentWhere_.clear();
    currentComponent_ = nullptr;
}

void SceneBuilder::applyOverride(GameObject& root, const Json& j, const std::string& where) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        note(where, "an override needs a component \"type\"");
        return;
    }
    const auto pathKey = j.find("path");
    const std::string path = pathKey != j.end() && pathKey->is_string() ? pathKey->get<std::string>() : "";
    // Without a path the override applies to the root of the copy.
    GameObject* target = path.empty() ? &root : root.findPath(path);
    const std::string at = path.empty() ? where : where + "/" + path;
    if (!target) {
        note(where, "override: no object \"" + path + "\"");
        return;
    }
    const std::string type = j["type"].get<std::string>();
    Component* c = nullptr;
    // Takes the first component of that type; a second one on the same object cannot be reached by
    // an override.
    for (auto& comp : target->components_)
        if (comp->typeName() == type) {
            c = comp.get();
            break;
        }
    if (!c) {
        // "add": true puts a component the template lacks on that object of this copy only.
        const auto add = j.find("add");
        if (add == j.end() || !add->is_boolean() || !add->get<bool>()) {
            note(at, "override: no component \"" + type + "\"");
            return;
        }
        // readComponent would report these two keys as unknown fields, so they are removed from a
        // copy of the entry.
        Json fields = j;
        fields.erase("path");
        fields.erase("add");
        readComponent(*target, fields, at);
        return;
    }
    const TypeInfo* t = c->typeInfo();
    for (auto& [key, value] : j.items()) {
        if (key == "type" || key == "path" || key == "add") continue;
        if (const FieldInfo* f = t->field(key))
            readField(*c, *f, value, at + ": " + type + "." + key);
        else
            note(at + ": " + type, "unknown field \"" + key + "\"", c);
    }
}

void SceneBuilder::defer(std::function<void()> fixup) {
    // The three lists run in parallel: index i in each belongs to the same fixup, so they must
    // grow and be cleared together.
    fixups_.push_back(std::move(fixup));
    fixupWhere_.push_back(currentWhere_);
    fixupComponent_.push_back(currentComponent_);
}

void SceneBuilder::settle() {
    // Fixups come before validation, so that validate sees the fields they fill in.
    for (size_t i = 0; i < fixups_.size(); ++i) {
        try {
            fixups_[i]();
        } catch (const FieldError& e) {
            note(fixupWhere_[i], e.what(), fixupComponent_[i]);
        }
    }
    fixups_.clear();
    fixupWhere_.clear();
    fixupComponent_.clear();
    // Overrides may still change a placed copy's fields, so its components are checked later by
    // the builder that placed it.
    if (placedCopy_) return;
    for (Component* c : built_) {
        // A field that failed to read would often lead to a second complaint here about the same
        // mistake.
        if (faulty_.count(c)) continue;
        const std::string problem = c->validate();
        if (problem.empty()) continue;
        const std::string where = c->gameObject().path() + ": " + c->typeName();
        // A problem may begin with a field name. From a component Mover, "speed: must be positive"
        // is noted under "Mover.speed" as "must be positive"; text without ": " is noted under the
        // component as a whole.
        const size_t colon = problem.find(": ");
        if (colon == std::string::npos)
            note(where, problem, c);
        else
            note(where + "." + problem.substr(0, colon), problem.substr(colon + 2), c);
    }
    // Emptied so that another settle does not validate the same components again.
    built_.clear();
}

void SceneBuilder::resolve() {
    settle();
    // The list is emptied as it is thrown, so the builder does not report the same problems twice.
    if (!problems_.empty()) throw SceneError(std::exchange(problems_, {}));
}

GameObject* SceneBuilder::resolveObject(std::string_view path) {
    GameObject* found = nullptr;
    if (templateRoot_) {
        std::string_view rest = path;
        // In a template, the root can be written as ".", an empty path or its name. With a root
        // "Crate", both "Crate/Lid" and "Lid" lead to the child "Lid".
        if (rest == "." || rest.empty() || rest == templateRoot_->name()) return templateRoot_;
        const std::string prefix = templateRoot_->name() + "/";
        if (rest.starts_with(prefix)) rest.remove_prefix(prefix.size());
        found = templateRoot_->findPath(rest);
    } else {
        const size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        if (GameObject* r = pickSibling({&roots_}, first))
            found = slash == std::string_view::npos ? r : r->findPath(path.substr(slash + 1));
        // Several roots may share a name. If the one picked first lacks the rest of "Tank/Gun",
        // the other roots named "Tank" are tried in order. A segment with an index means one
        // certain root, so it gets no second try.
        if (!found && parsePathSegment(first).index < 0)
            for (auto& r : roots_) {
                if (r->name() != first) continue;
                found = slash == std::string_view::npos ? r.get() : r->findPath(path.substr(slash + 1));
                if (found) break;
            }
    }
    // Thrown from a fixup, this is caught by settle and noted at the field that holds the path.
    if (!found) throw FieldError("no object \"" + std::string(path) + "\"");
    return found;
}

ObjectTemplate SceneBuilder::loadTemplate(std::string_view name) {
    ObjectTemplate t = findTemplate(name);
    // findTemplate has already logged the cause; this error ties the failure to the place that
    // asked.
    if (!t) throw FieldError("no template \"" + std::string(name) + "\"");
    return t;
}

std::string SceneBuilder::assetPath(std::string_view relative) {
    // The qualifier is needed: without it the name would mean this member and call itself without
    // end.
    return engine::assetPath(relative);
}

void SceneBuilder::attach(Scene& scene, const std::vector<std::shared_ptr<GameObject>>& roots) {
    for (auto& r : roots) {
        // The roots all join the scene before the loop below refreshes any, so the first refresh
        // already finds the whole set there.
        scene.roots_.push_back(r);
        r->setSceneRecursive(&scene);
    }
    for (auto& r : roots)
        r->refreshActive(true);
}

namespace {
struct TemplateCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const TemplateData>> byFile;
};
TemplateCache& templateCache() {
    // Made on first use, which C++ guarantees happens once even when several threads arrive
    // together.
    static TemplateCache c;
    return c;
}
} // namespace

void forgetTemplates() {
    auto& c = templateCache();
    std::lock_guard lock(c.mutex);
    // Drops only the cache's hold: a template still held elsewhere lives on, and the next
    // findTemplate reads its file afresh.
    c.byFile.clear();
}

ObjectTemplate findTemplate(std::string_view name) {
    auto& tc = templateCache();
    auto& cache = tc.byFile;
    const std::string file = templatePath(name);
    // Held while the file is read, so two threads asking for one template read it once; requests
    // for other templates wait meanwhile.
    std::lock_guard lock(tc.mutex);
    if (auto it = cache.find(file); it != cache.end()) return ObjectTemplate(it->second);
    Json j;
    try {
        j = readJsonFile(file);
    } catch (const SceneError& e) {
        Log::error("{}", e.what());
        // Failures are not cached, so the next request tries the file again.
        return {};
    }
    auto data = std::make_shared<TemplateData>();
    std::string base(name);
    if (auto slash = base.rfind('/'); slash != std::string::npos) base = base.substr(slash + 1);
    // Without a name in the file, the last part of the reference serves: "props/crate" becomes
    // "crate".
    data->name =
        j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : base;
    data->file = file;
    // Moved last, since the name above is still read from j. JSON that is not an object is kept
    // too, and buildObject notes it when the template is built.
    data->root = std::move(j);
    cache[file] = data;
    return ObjectTemplate(data);
}

} // namespace engine
