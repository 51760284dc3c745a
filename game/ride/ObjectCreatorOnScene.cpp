#include "game/ride/ObjectCreatorOnScene.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "game/core/VelkHelper.h"

namespace game {

void ObjectCreatorOnScene::onEnable() {
    AllObjects = &EasyObjects;
    startRoutine(
        VelkHelper::waitThenCallback(static_cast<float>(SwitchObjectTime), [this] { switchToHard(); }));
    // Shuffles in place: AllObjects points at EasyObjects, so the member list itself is reordered.
    VelkHelper::randomizeList(*AllObjects);
}

// The owner has to be found before the first batch, because CreateObject does nothing without one.
// A short list is only reported, and creation goes on: five entries log the error, six do not.
void ObjectCreatorOnScene::onStart() {
    CreatedObjCount = 0;
    if (AllObjects->size() <= 5)
        engine::log::error("ObjectCreatorOnScene '" + name() +
                           "': the template list must have more than five entries");
    engine::Object* o = world().findWithTag(OwerTag);
    Owner = o ? &o->transform() : nullptr;
    if (!o) engine::log::error("UNABLE TO FIND PLAYER FOR OBJECT CREATOR" + ObjectName);
    if (CanStartCreatingObjectsAtStart) StartCreatingObjects();
}

void ObjectCreatorOnScene::onFixedUpdate() {
    engine::Transform* owner = Owner.get();
    if (!owner) return;  // nothing to measure from: idle
    // This is the straight-line distance from the last trigger point, not the length of the path.
    // With DistanceToCreate at 20, a jump of 100 still asks for one copy. lastPos moves on even if
    // CreateObject refuses, so the next attempt waits for another full stretch.
    if (engine::Vec3::distance(owner->position(), lastPos) > DistanceToCreate) {
        CreateObject();
        lastPos = owner->position();
    }
}

void ObjectCreatorOnScene::StartCreatingObjects() {
    // The count is an upper limit, since each call goes through CreateObject's checks. Say the
    // cursor starts at the owner, each copy moves it 30 along z, and DistanceToStopCreating is
    // 100: four copies bring it to 120, and later calls place nothing.
    for (int i = 0; i < CreateObjectsOnStartCount; ++i) CreateObject();
}

void ObjectCreatorOnScene::StopCreating() {
    cancelInvoke("CreateObject");
    engine::log::info("Stopped creating for " + name());
}

// A reference, because CreateObject moves the cursor as well as reading it. A spawner without a
// parent serves as its own cursor.
engine::Transform& ObjectCreatorOnScene::cursor() {
    engine::Transform* p = transform().parent();
    return p ? *p : transform();
}

engine::Object* ObjectCreatorOnScene::copyOf(const std::shared_ptr<engine::Template>& t) {
    if (!t || !t->root()) return nullptr;
    return world().instantiate(*t->root());
}

void ObjectCreatorOnScene::CreateObject() {
    // The comparison is exact, so slow motion holds creation back just as a pause does.
    if (time().timeScale != 1 || stopCreating || stopCreatingSortByWorld) return;
    engine::Transform* owner = Owner.get();
    // An empty list has nothing to copy, and a pool needs one copy made before it can recycle.
    if (!owner || AllObjects->empty()) return;
    // Keeps the chain from running too far from the owner. FromPlayer is exempt because it
    // measures from the owner and never uses the cursor.
    if (currentSelection != ReferencePoint::FromPlayer &&
        engine::Vec3::distance(cursor().position(), owner->position()) > DistanceToStopCreating)
        return;
    engine::Object* obj =
        SelectedGenType == Generationtype::NewObjectEveryTime ? GetObject() : GetObjectFromPool();
    if (!obj) return;
    obj->setActive(true);
    const engine::Vec3 offset{OffsetPosition_X, OffsetPosition_Y, OffsetPosition_Z};
    switch (currentSelection) {
        // Evenly spaced chain: from z 0 with a z offset of 30, copies land at 30, 60 and 90.
        case ReferencePoint::lastObjectPostion:
            TargetPoint = cursor().position() + offset;
            ++lastObjectCount;
            obj->transform().setPosition(TargetPoint);
            cursor().setPosition(TargetPoint);
            break;
        case ReferencePoint::EndObjectPosition: {
            TargetPoint = cursor().position() + GetRandomizeValues();
            // The copy must be placed before its "End" child is read, since that child's position
            // moves with it and becomes the joint for the next copy. Without the child the cursor
            // stays where it was.
            obj->transform().setPosition(TargetPoint);
            if (engine::Transform* end = obj->transform().find("End"))
                cursor().setPosition(end->position());
            else
                engine::log::error("ObjectCreatorOnScene '" + name() + "': '" + obj->name() +
                                   "' has no child 'End'");
            break;
        }
        case ReferencePoint::FromPlayer: {
            const engine::Vec3 p = owner->position() + offset + GetRandomizeValues();
            TargetPoint = {p.x, 0, p.z};
            // Pushes a spot less than 10 beyond the previous one further ahead. After a copy at z
            // 200, a new z of 205 becomes 305, while 210 is kept.
            if (TargetPoint.z < lastCreatePos.z + 10) TargetPoint.z += 100;
            lastCreatePos = TargetPoint;
            obj->transform().setPosition(TargetPoint);
            if (TargetPoint.y > 0) engine::log::error("non zero value is achived");
            // Two more copies flank the first at 90 to either side in x. They come from GetObject
            // whatever the generation type, so they count towards DestroyCountLimit. obj ends up
            // as the last copy made, and that one gets the numbered name below.
            if (engine::Object* second = GetObject()) {
                second->transform().setPosition(TargetPoint + engine::Vec3{90, 0, 0});
                obj = second;
            }
            if (engine::Object* third = GetObject()) {
                third->transform().setPosition(TargetPoint + engine::Vec3{-90, 0, 0});
                obj = third;
            }
            break;
        }
    }
    ++CreatedObjCount;
    obj->setName(name() + "_" + std::to_string(CreatedObjCount));
}

// Fills the pool first and then recycles it. With six templates, the first five calls copy entries
// 0 to 4 and the sixth reuses the oldest copy. The index advances even past an unusable template,
// so one bad entry cannot block the rest.
engine::Object* ObjectCreatorOnScene::GetObjectFromPool() {
    engine::Object* obj = nullptr;
    if (instantiationCount < static_cast<int>(AllObjects->size()) - 1) {
        obj = copyOf((*AllObjects)[static_cast<size_t>(instantiationCount)]);
        if (obj) poolList.emplace_back(obj);
        ++instantiationCount;
    } else {
        // Oldest first; copies destroyed by others drop out of the pool.
        while (!poolList.empty() && !poolList.front()) poolList.erase(poolList.begin());
        if (poolList.empty()) return nullptr;
        // Moving the front copy to the back keeps the list ordered from least to most recently
        // used.
        engine::Handle<engine::Object> h = poolList.front();
        poolList.erase(poolList.begin());
        poolList.push_back(h);
        obj = h.get();
    }
    // Sent for new and recycled copies alike, before CreateObject moves them, so a receiver cannot
    // rely on the new position yet.
    if (obj) obj->broadcastMessage("REBUILD");
    return obj;
}

// Walks the list in a circle: with six entries the index runs 0 to 5 and then starts again at 0.
engine::Object* ObjectCreatorOnScene::GetObject() {
    if (AllObjects->empty()) return nullptr;
    if (instantiationCount >= static_cast<int>(AllObjects->size())) instantiationCount = 0;
    engine::Object* obj = copyOf((*AllObjects)[static_cast<size_t>(instantiationCount)]);
    ++instantiationCount;
    if (instantiationCount > static_cast<int>(AllObjects->size()) - 1) instantiationCount = 0;
    if (!obj) return nullptr;
    DestroyList.emplace_back(obj);
    // With a limit of 3, the fourth copy schedules the first for destruction after
    // DestroyDelayTime. Its entry leaves the list at once, so it is scheduled only once.
    if (static_cast<int>(DestroyList.size()) > DestroyCountLimit) {
        if (engine::Object* old = DestroyList.front().get()) world().destroy(old, DestroyDelayTime);
        DestroyList.erase(DestroyList.begin());
    }
    return obj;
}

// Each axis is drawn separately and then scaled: bounds of -2 and 3 with a multiplier of 10 spread
// over -20 to 30. A multiplier of 0 pins that axis to 0.
engine::Vec3 ObjectCreatorOnScene::GetRandomizeValues() {
    engine::Random& r = engine::random();
    const float x = r.range(RandomizeLastValueForX_negative, RandomizeLastValueForX_positive);
    const float y = r.range(RandomizeLastValueForY_negative, RandomizeLastValueForY_positive);
    const float z = r.range(RandomizeLastValueForZ_negative, RandomizeLastValueForZ_positive);
    return {x * static_cast<float>(X_multipler), y * static_cast<float>(Y_multipler),
            z * static_cast<float>(Z_multipler)};
}

void ObjectCreatorOnScene::switchToHard() {
    engine::log::detail("Switched to Hard objects");
    AllObjects = &HardObjects;
    AllObjects->insert(AllObjects->end(), EasyObjects.begin(), EasyObjects.end());
    VelkHelper::randomizeList(*AllObjects);
    instantiationCount = 0;
    EasyObjects.clear();
}

// The names follow the order of the enumerators in the header; keep the two in step.
VELK_ENUM(Generationtype, "poolBased", "NewObjectEveryTime")
VELK_ENUM(ReferencePoint, "lastObjectPostion", "FromPlayer", "EndObjectPosition")

VELK_REFLECT(ObjectCreatorOnScene, engine::Behaviour) {
    using C = ObjectCreatorOnScene;
    // CreateObject is also registered as an operation, under the same string that StopCreating
    // hands to cancelInvoke.
    t.field("EasyObjects", &C::EasyObjects)
        .field("HardObjects", &C::HardObjects)
        .field("SwitchObjectTime", &C::SwitchObjectTime)
        .field("SelectedGenType", &C::SelectedGenType)
        .field("OwerTag", &C::OwerTag)
        .field("ObjectName", &C::ObjectName)
        .field("currentSelection", &C::currentSelection)
        .field("TargetPoint", &C::TargetPoint)
        .field("DistanceToCreate", &C::DistanceToCreate)
        .field("DistanceToStopCreating", &C::DistanceToStopCreating)
        .field("startAtCreationTime", &C::startAtCreationTime)
        .field("TimeDifferenceBetweenEachCreation", &C::TimeDifferenceBetweenEachCreation)
        .field("RandomizeLastValueForX_negative", &C::RandomizeLastValueForX_negative)
        .field("RandomizeLastValueForX_positive", &C::RandomizeLastValueForX_positive)
        .field("X_multipler", &C::X_multipler)
        .field("RandomizeLastValueForY_negative", &C::RandomizeLastValueForY_negative)
        .field("RandomizeLastValueForY_positive", &C::RandomizeLastValueForY_positive)
        .field("Y_multipler", &C::Y_multipler)
        .field("RandomizeLastValueForZ_negative", &C::RandomizeLastValueForZ_negative)
        .field("RandomizeLastValueForZ_positive", &C::RandomizeLastValueForZ_positive)
        .field("Z_multipler", &C::Z_multipler)
        .field("CanStartCreatingObjectsAtStart", &C::CanStartCreatingObjectsAtStart)
        .field("CreateObjectsOnStartCount", &C::CreateObjectsOnStartCount)
        .field("stopCreatingSortByWorld", &C::stopCreatingSortByWorld)
        .field("OffsetPosition_X", &C::OffsetPosition_X)
        .field("OffsetPosition_Y", &C::OffsetPosition_Y)
        .field("OffsetPosition_Z", &C::OffsetPosition_Z)
        .field("CreatedObjCount", &C::CreatedObjCount)
        .field("poolList", &C::poolList)
        .field("DestroyList", &C::DestroyList)
        .field("DestroyCountLimit", &C::DestroyCountLimit)
        .field("DestroyDelayTime", &C::DestroyDelayTime)
        .op("CreateObject", &C::CreateObject)
        .op("StartCreatingObjects", &C::StartCreatingObjects)
        .op("StopCreating", &C::StopCreating);
}

}  // namespace game
