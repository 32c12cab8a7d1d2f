#pragma once
// Paths of objects: names from a root down, joined by "/". Where siblings share a name, a segment
// reads "Name[k]": the k-th (from 0) live sibling of that name. A segment without an index names
// the first sibling of that name; a segment whose index names no sibling matches by its whole text,
// so an object literally named "Crate[2]" stays reachable.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

using ObjectList = std::vector<std::shared_ptr<GameObject>>;

struct PathSegment {
    std::string_view name;
    int index = -1; // -1: no index written
};

// Splits "Name[3]" into "Name" and 3; anything else is a plain name.
PathSegment parsePathSegment(std::string_view segment);

// The live object a segment names among sibling lists taken as one list, in order; null if none.
GameObject* pickSibling(std::initializer_list<const ObjectList*> siblings, std::string_view segment);

// The segment that names `o` among those lists: its name, indexed when another live sibling shares it.
std::string siblingSegment(std::initializer_list<const ObjectList*> siblings, const GameObject& o);

// Visits every live object under the sibling lists depth first, with its path (segments joined to
// `prefix`). `visit` returns whether to go on into the object's children.
void walkWithPaths(std::initializer_list<const ObjectList*> siblings, const std::string& prefix,
                   const std::function<bool(GameObject&, const std::string& path)>& visit);

} // namespace engine
