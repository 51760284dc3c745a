/*
 * Each request clones the template until the quota is used up, or when no template is usable takes
 * the next entry of the list, then names and activates the result. Nothing is handed back, so an
 * object may be given out again while still in use.
 */
#include "game/ride/PoolManager.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace game {

engine::Object* PoolManager::GetBulletObject() {
    // With the default 30 the count passes at 0 to 28, giving 29 copies; the 30th call is the
    // first reuse.
    if (currentObjectGenerattionCount < NoOfObjectsToBeCreated - 1 && Template && Template->root()) {
        engine::Object* copy = world().instantiate(*Template->root(), object());
        selected = copy;
        AllObjects.emplace_back(copy);
        ++currentObjectGenerattionCount;
    } else if (!AllObjects.empty()) {
        // The list is public and may have shrunk since the last call.
        if (SlectedIndex >= static_cast<int>(AllObjects.size())) SlectedIndex = 0;
        selected = AllObjects[static_cast<size_t>(SlectedIndex)];
        ++SlectedIndex;
        if (SlectedIndex > static_cast<int>(AllObjects.size()) - 1) SlectedIndex = 0;
    } else {
        selected = nullptr;
    }
    engine::Object* s = selected.get();
    if (!s) return nullptr;
    s->setName(NameToAppend);
    s->setActive(true);
    return s;
}

VELK_REFLECT(PoolManager, engine::Behaviour) {
    t.field("NoOfObjectsToBeCreated", &PoolManager::NoOfObjectsToBeCreated)
        .field("AllObjects", &PoolManager::AllObjects)
        .field("Template", &PoolManager::Template)
        .field("NameToAppend", &PoolManager::NameToAppend);
}

}  // namespace game
