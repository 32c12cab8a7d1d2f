#include "game/frontend/CompletedMissionTicks.h"

#include "game/data/StaticKey.h"

#include "engine/prefs/Prefs.h"

GSA_COMPONENT(CompletedMissionTicks);

void CompletedMissionTicks::update() {
    // Twice a second is soon enough, and keeps the store read off most frames.
    if (++frames_ % 30 == 0 && engine::Prefs::GetInt(StaticKey::LevelCompleteByUser, 0) != shownProgress_)
        Refresh();
}

void CompletedMissionTicks::Refresh() {
    shownProgress_ = engine::Prefs::GetInt(StaticKey::LevelCompleteByUser, 0);
    engine::GameObject* list = content.get();
    if (!list) return;
    for (int i = 0; i < list->childCount(); ++i)
        if (engine::GameObject* tick = list->child(i)->findChild("Tick"))
            tick->setActive(i + 1 <= shownProgress_);
}
