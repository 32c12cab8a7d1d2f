#pragma once
// Turns scene and template data into objects. Objects are built detached, their fields filled and
// references resolved; only then are they attached to a scene and shown, so every creation handler
// sees fully loaded data.
//
// An object: {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
//             "components": [{"type": "Name", "enabled": true, ...fields}], "children": [...]}
// or an instance of a template: {"template": "enemies/soldier", and any of name, tag, layer,
//             active, position, rotation, scale, plus extra "components" and "children", and
//             "overrides": [{"path": "Head", "type": "BodyPartZone", "multiplier": 2}] to set fields
//             of the copy's components (path from the copy's root; empty for the root itself)}.
// A copy placed hidden ("active": false), named, and with none of components, children and overrides
// is built when it is first shown or looked into (see DeferredContents); its template file must exist
// at load time, and bad data in it is reported (logged) when it is built.
#include "engine/core/FieldIO.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

// A file that did not load: every problem found in it, each "file: object path: what".
struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
    explicit SceneError(const std::vector<std::string>& problems);
};

// A load lists at most this many problems; the rest are counted.
inline constexpr size_t kMaxListedProblems = 50;

// Scene and template files larger than this are refused before they are read.
inline constexpr size_t kMaxSceneFileBytes = size_t(64) << 20;
// Objects nest at most this deep, templates' objects included.
inline constexpr int kMaxSceneDepth = 256;

// Parses a JSON file; throws SceneError naming the file (and the line and column of bad text).
Json readJsonFile(const std::string& file);
// Parses scene or template text that came from `file`.
Json parseSceneJson(const std::string& file, const std::string& text);

struct FieldInfo;

class SceneBuilder : public LoadContext {
  public:
    explicit SceneBuilder(std::string file) : file_(std::move(file)) {}

    // Builds the root objects listed in a scene file's "objects" array.
    std::vector<std::shared_ptr<GameObject>> buildScene(const Json& sceneJson);
    // Builds one copy of a template; references resolve relative to its root. With `into`, that
    // object becomes the copy's root.
    std::shared_ptr<GameObject> buildTemplate(const TemplateData& data, GameObject* into = nullptr);
    // Resolves every reference, then lets every component built check its scene data (validate);
    // throws SceneError listing every problem the build and these checks found.
    void resolve();

    // Attaches built roots to a scene (at its root) and shows them: creation and enable handlers run.
    static void attach(Scene& scene, const std::vector<std::shared_ptr<GameObject>>& roots);

    // LoadContext
    void defer(std::function<void()> fixup) override;
    GameObject* resolveObject(std::string_view path) override;
    ObjectTemplate loadTemplate(std::string_view name) override;
    std::string assetPath(std::string_view relative) override;

  private:
    class DeferredCopy;
    // `depth`: 1 for a root of the scene or of the outermost template copy. With `into`, that object
    // is built on (a hidden copy's shell) instead of a new one.
    std::shared_ptr<GameObject> buildObject(const Json& j, GameObject* parent, const std::string& where,
                                            int depth, GameObject* into = nullptr);
    // A hidden copy's shell, to be built on first need; null when `j` must be built now.
    std::shared_ptr<GameObject> deferCopy(const Json& j, const std::string& where, int depth);
    // Builds a copy of the named template where `here` places it; null (and a problem noted) when
    // there is no such template or it would include itself.
    std::shared_ptr<GameObject> placeCopy(const std::string& reference, const std::string& here, int depth,
                                          GameObject* into);
    void readComponent(GameObject& o, const Json& j, const std::string& where);
    void applyOverride(GameObject& root, const Json& j, const std::string& where);
    // Reads one declared field of a built component, noting a value that does not fit.
    void readField(Component& c, const FieldInfo& f, const Json& value, const std::string& at);
    // Resolves references and runs the checks, noting what fails; throws nothing.
    void settle();
    // A problem that ends the load at once (the rest of the file cannot be read sensibly).
    [[noreturn]] void fail(const std::string& where, const std::string& what) const;
    // A problem the load goes on past, so that one load reports them all; `c` is the component it
    // is in (its own checks are then skipped: they would only repeat it).
    void note(const std::string& where, const std::string& what, const Component* c = nullptr);

    struct TemplateLink {
        std::string name, file;
    };

    std::string file_;
    std::vector<TemplateLink> chain_; // templates being copied around this file, outermost first
    int depth_ = 0;                   // depth of the object this file's root is placed at, less one
    std::vector<std::shared_ptr<GameObject>> roots_;
    GameObject* templateRoot_ = nullptr;
    std::vector<std::function<void()>> fixups_;
    std::vector<std::string> fixupWhere_;
    std::string currentWhere_;
    Component* currentComponent_ = nullptr;
    std::vector<Component*> fixupComponent_;
    std::vector<std::string> problems_;
    std::unordered_set<const Component*> faulty_;
    // Components built by this file and the template copies it places; a copy's own builder leaves
    // them to the file that places it, whose overrides come afterwards.
    std::vector<Component*> built_;
    bool placedCopy_ = false;
};

// Parsed templates by name, shared by every copy.
ObjectTemplate findTemplate(std::string_view name);
// Drops the parsed templates, so changed template files are read again; copies already made and
// templates held in fields keep their data.
void forgetTemplates();

} // namespace engine
