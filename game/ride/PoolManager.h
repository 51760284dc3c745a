#pragma once
// A cyclic pool: makes up to NoOfObjectsToBeCreated - 1 copies of its template, as its own children,
// then hands the existing copies out in turn.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/scenes/Template.h"

namespace game {

class PoolManager : public engine::Behaviour {
  public:
    std::int32_t NoOfObjectsToBeCreated = 30;
    std::vector<engine::Handle<engine::Object>> AllObjects;
    std::shared_ptr<engine::Template> Template;
    std::string NameToAppend;

    engine::Object* GetBulletObject();

  private:
    std::int32_t SlectedIndex = 0;
    std::int32_t currentObjectGenerattionCount = 0;
    engine::Handle<engine::Object> selected;
};

}  // namespace game
