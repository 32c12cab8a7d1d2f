// Driver command {"cmd":"damage","path":"Enemies/Soldier/Head","amount":40}: the damage a weapon hit
// on that object does. A body-part zone takes it as that body part ("Head" is a head shot); any
// other object passes it to its enemy's or player's own receiver with no body part, or else to the
// nearest receiver above it (a barrel).
#include "engine/automation/Driver.h"
#include "engine/core/GameObject.h"
#include "packages/shooter/EnemyDamage.h"
#include "packages/shooter/FpsPlayer.h"

namespace shooter {

namespace {

using nlohmann::json;

template <class T> T* activeInParent(engine::GameObject& o) {
    for (engine::GameObject* p = &o; p; p = p->parent())
        for (auto* c : p->getComponents<T>())
            if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

json cmdDamage(engine::Runtime& rt, const json& r) {
    const std::string path = engine::stringMember(r, "path");
    engine::requireMember(r, "amount");
    const double amount = engine::numberMember(r, "amount", 0);
    if (amount < 0) throw engine::DriverError("\"amount\" must not be negative");
    engine::GameObject& o = engine::requireObject(rt, path);

    Damage dmg;
    dmg.amount = static_cast<float>(amount);
    dmg.point = o.transform().position();
    json answer;
    auto* zone = o.getComponent<BodyPartZone>();
    if (zone && zone->isActiveAndEnabled() && zone->receiver()) {
        EnemyDamage* enemy = zone->receiver();
        zone->takeDamage(dmg);
        answer = {{"receiver", enemy->gameObject().path()},
                  {"bodyPart", o.name()},
                  {"hitPoints", enemy->hitPoints}};
    } else if (EnemyDamage* enemy = activeInParent<EnemyDamage>(o)) {
        enemy->applyDamage(dmg, "");
        answer = {
            {"receiver", enemy->gameObject().path()}, {"bodyPart", ""}, {"hitPoints", enemy->hitPoints}};
    } else if (FpsPlayer* player = activeInParent<FpsPlayer>(o)) {
        player->takeDamage(dmg);
        answer = {
            {"receiver", player->gameObject().path()}, {"bodyPart", ""}, {"hitPoints", player->hitPoints}};
    } else if (engine::Component* other = damageableComponentOf(o)) {
        other->as<Damageable>()->takeDamage(dmg);
        answer = {{"receiver", other->gameObject().path()}, {"bodyPart", ""}};
    } else {
        throw engine::DriverError("\"" + path + "\" takes no damage");
    }
    return answer;
}

} // namespace

GSA_DRIVER_COMMAND("damage", cmdDamage);

} // namespace shooter
