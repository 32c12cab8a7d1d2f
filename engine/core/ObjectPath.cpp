/*
 * Converts between objects and path segments. siblingSegment and walkWithPaths produce segments,
 * and pickSibling resolves them with the help of parsePathSegment. Both directions count live
 * siblings of one name across the given lists in order, so a change to the counting on one side
 * must be made on the other. Destroyed objects are not counted, so an index can shift once an
 * earlier namesake is destroyed.
 */
#include "engine/core/ObjectPath.h"

#include "engine/core/GameObject.h"

#include <charconv>
#include <unordered_map>

namespace engine {

PathSegment parsePathSegment(std::string_view segment) {
    PathSegment out{segment, -1};
    // The shortest indexed form has four characters, as in "A[0]".
    if (segment.size() < 4 || segment.back() != ']') return out;
    const size_t open = segment.rfind('[');
    if (open == std::string_view::npos || open == 0) return out;
    const std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
    // Nine digits give at most 999999999, which fits a 32-bit int.
    if (digits.empty() || digits.size() > 9) return out;
    int k = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), k);
    // Parsing stops at the first character that is not a digit, so "A[1x]" fails the end check and
    // stays a plain name.
    if (ec != std::errc() || end != digits.data() + digits.size()) return out;
    out.name = segment.substr(0, open);
    out.index = k;
    return out;
}

namespace {
GameObject* nth(std::initializer_list<const ObjectList*> siblings, std::string_view name, int k) {
    for (const ObjectList* list : siblings)
        for (auto& o : *list) {
            if (o->isDestroyed() || o->name() != name) continue;
            if (k-- == 0) return o.get();
        }
    return nullptr;
}
} // namespace

GameObject* pickSibling(std::initializer_list<const ObjectList*> siblings, std::string_view segment) {
    const PathSegment s = parsePathSegment(segment);
    if (s.index >= 0)
        if (GameObject* o = nth(siblings, s.name, s.index)) return o;
    return nth(siblings, segment, 0);
}

std::string siblingSegment(std::initializer_list<const ObjectList*> siblings, const GameObject& o) {
    int before = -1, same = 0;
    for (const ObjectList* list : siblings)
        for (auto& s : *list) {
            if (s.get() == &o) before = same;
            if (s->isDestroyed() || s->name() != o.name()) continue;
            ++same;
        }
    // A live `o` is included in `same` and is taken off here: a lone "Crate" gives 1 - 1 = 0 and
    // needs no index. An object absent from the lists leaves `before` at -1 and also gets its bare
    // name.
    if (before < 0 || same - (o.isDestroyed() ? 0 : 1) == 0) return o.name();
    return o.name() + "[" + std::to_string(before) + "]";
}

void walkWithPaths(std::initializer_list<const ObjectList*> siblings, const std::string& prefix,
                   const std::function<bool(GameObject&, const std::string& path)>& visit) {
    // Count names first so each segment is found in one pass, however many siblings there are.
    std::vector<GameObject*> live;
    std::unordered_map<std::string, int> total;
    for (const ObjectList* list : siblings)
        for (auto& o : *list)
            if (!o->isDestroyed()) {
                live.push_back(o.get());
                ++total[o->name()];
            }
    std::unordered_map<std::string, int> seen;
    for (GameObject* o : live) {
        if (o->isDestroyed()) continue; // a visit destroyed it
        const int k = seen[o->name()]++;
        std::string segment = total[o->name()] > 1 ? o->name() + "[" + std::to_string(k) + "]" : o->name();
        const std::string path = prefix.empty() ? segment : prefix + "/" + segment;
        if (visit(*o, path)) {
            // The copy holds its own shared pointers, so the raw pointers gathered in `live` stay
            // valid while visits change the child list.
            const ObjectList children = o->children();
            walkWithPaths({&children}, path, visit);
        }
    }
}

} // namespace engine
