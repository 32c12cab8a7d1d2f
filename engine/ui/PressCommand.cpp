// Automation: {"cmd":"press","path":"Canvas/Go"} clicks a shown, interactable button at once, without
// a pointer: its click handlers run before the answer.
#include "engine/automation/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace engine {

namespace {

nlohmann::json cmdPress(Runtime& rt, const nlohmann::json& r) {
    const std::string path = stringMember(r, "path");
    GameObject* o = objectAtPath(rt, path);
    if (!o) throw DriverError("no object \"" + path + "\"");
    auto* b = o->getComponent<ui::Button>();
    if (!b) throw DriverError("\"" + path + "\" is not a button");
    if (!o->activeInHierarchy()) throw DriverError("\"" + path + "\" is hidden");
    if (!b->interactable) throw DriverError("\"" + path + "\" is not interactable");
    b->press();
    return {};
}

} // namespace

GSA_DRIVER_COMMAND("press", cmdPress);

} // namespace engine
