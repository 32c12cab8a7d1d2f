// Every number a scene can set in the engine, the packages and the game declares its unit and its
// limits, and every component's own defaults lie within them.
#include "engine/core/Reflection.h"

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Types the tests register for themselves are not the game's.
bool theGames(const TypeInfo& t) {
    const std::string& file = t.declaredIn;
    return !file.empty() && !(file.size() > 9 && file.ends_with("_test.cpp"));
}

// "Type.field" of every number field, in the type and in the records its fields hold, that declares
// no unit and limit.
void unlimited(const TypeInfo& t, const std::string& name, std::set<const TypeInfo*>& seen,
               std::vector<std::string>& out) {
    if (!seen.insert(&t).second) return;
    for (const FieldInfo& f : t.fields) {
        if (f.holds != FieldInfo::Holds::Other && !f.limited()) out.push_back(name + "." + f.name);
        if (f.record) unlimited(*f.record(), name + "." + f.name, seen, out);
    }
}

// "Type.field = value" of every number in `j` outside the field's limits.
void outside(const Json& j, const FieldInfo& f, const std::string& at, std::vector<std::string>& out) {
    if (j.is_number() && !(j.get<double>() >= f.low && j.get<double>() <= f.high))
        out.push_back(at + " = " + j.dump() + ", not " + f.allowed);
    if (j.is_array())
        for (const Json& x : j)
            outside(x, f, at, out);
}

} // namespace

TEST(TunableFields, EveryNumberDeclaresAUnitAndALimit) {
    std::vector<std::string> missing;
    std::set<const TypeInfo*> seen;
    size_t checked = 0;
    for (const TypeInfo* t : TypeRegistry::all())
        if (theGames(*t)) {
            unlimited(*t, t->name, seen, missing);
            ++checked;
        }
    EXPECT_GT(checked, 50u);
    EXPECT_THAT(missing, ::testing::IsEmpty());
}

TEST(TunableFields, DefaultsLieWithinTheirLimits) {
    std::vector<std::string> wrong;
    for (const TypeInfo* t : TypeRegistry::all()) {
        if (!theGames(*t) || !t->create) continue;
        auto made = t->create();
        const void* self = t->self(made.get());
        for (const FieldInfo& f : t->fields)
            if (f.limited()) outside(f.write(self), f, t->name + "." + f.name, wrong);
    }
    EXPECT_THAT(wrong, ::testing::IsEmpty());
}
