#pragma once
// Keeps a level populated around the player: each time the owner has moved DistanceToCreate it places one
// copy of a template, by one of three rules, from a pool of recycled copies or as a fresh copy that is
// destroyed a while after newer ones replace it. After SwitchObjectTime the hard templates join in.
//
// The spawner sits on a child: its parent is the placement cursor the chain rules measure from and move.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec.h"
#include "engine/scenes/Template.h"

namespace game {

enum class Generationtype { poolBased, NewObjectEveryTime };
enum class ReferencePoint { lastObjectPostion, FromPlayer, EndObjectPosition };

class ObjectCreatorOnScene : public engine::Behaviour {
  public:
    using TemplateList = std::vector<std::shared_ptr<engine::Template>>;

    TemplateList EasyObjects;
    TemplateList HardObjects;
    std::int32_t SwitchObjectTime = 50;
    Generationtype SelectedGenType = Generationtype::poolBased;
    std::string OwerTag = "Player";
    std::string ObjectName;
    ReferencePoint currentSelection = ReferencePoint::lastObjectPostion;
    engine::Vec3 TargetPoint;
    float DistanceToCreate = 0;
    float DistanceToStopCreating = 0;
    float startAtCreationTime = 0;                // declared; not used
    float TimeDifferenceBetweenEachCreation = 1;  // declared; not used
    float RandomizeLastValueForX_negative = 0, RandomizeLastValueForX_positive = 0;
    std::int32_t X_multipler = 1;
    float RandomizeLastValueForY_negative = 0, RandomizeLastValueForY_positive = 0;
    std::int32_t Y_multipler = 1;
    float RandomizeLastValueForZ_negative = 0, RandomizeLastValueForZ_positive = 0;
    std::int32_t Z_multipler = 1;
    bool CanStartCreatingObjectsAtStart = true;
    std::int32_t CreateObjectsOnStartCount = 0;
    bool stopCreatingSortByWorld = false;
    float OffsetPosition_X = 0, OffsetPosition_Y = 0, OffsetPosition_Z = 0;
    std::int32_t CreatedObjCount = 0;
    std::vector<engine::Handle<engine::Object>> poolList;
    std::vector<engine::Handle<engine::Object>> DestroyList;
    std::int32_t DestroyCountLimit = 3;
    float DestroyDelayTime = 4;

    void onEnable() override;
    void onStart() override;
    void onFixedUpdate() override;

    void CreateObject();
    void StartCreatingObjects();
    void StopCreating();
    engine::Object* GetObjectFromPool();
    engine::Object* GetObject();
    engine::Vec3 GetRandomizeValues();
    // The current template list: the easy list itself, after the switch the hard list itself.
    const TemplateList& allObjects() const { return *AllObjects; }
    engine::Transform* owner() const { return Owner.get(); }

  private:
    void switchToHard();
    engine::Transform& cursor();
    engine::Object* copyOf(const std::shared_ptr<engine::Template>& t);

    TemplateList* AllObjects = &EasyObjects;
    engine::Handle<engine::Transform> Owner;
    bool stopCreating = false;  // nothing sets it
    engine::Vec3 lastPos;
    std::int32_t lastObjectCount = 0;
    engine::Vec3 lastCreatePos;
    std::int32_t instantiationCount = 0;
};

}  // namespace game
