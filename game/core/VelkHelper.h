#pragma once
// Shuffles, random picks, box sampling and a delayed callback, on the engine's shared generator.
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec.h"

namespace engine {
class BoxCollider;
class Collider;
}  // namespace engine

namespace game {

class VelkHelper {
  public:
    VelkHelper() = delete;

    // In place; every order is equally likely.
    template <class T>
    static void randomizeList(std::vector<T>& AllObjects) {
        const int n = static_cast<int>(AllObjects.size());
        for (int i = 0; i < n; ++i) {
            const int j = engine::random().range(i, n);
            std::swap(AllObjects[i], AllObjects[j]);
        }
    }

    // The draw's upper bound is n - 1 and excluded, so the last entry is never picked: with one or
    // two entries the pick is always the first. The container must not be empty.
    template <class T>
    static const T& GetOneFromArray(std::span<const T> array) {
        return array[static_cast<size_t>(engine::random().range(0, static_cast<int>(array.size()) - 1))];
    }
    template <class T>
    static const T& GetOneFromArray(const std::vector<T>& array) {
        return GetOneFromArray(std::span<const T>(array));
    }
    template <class T>
    static const T& GetOneFromList(const std::vector<T>& array) {
        return GetOneFromArray(std::span<const T>(array));
    }

    // A point in the axis-aligned box of the scaled size around the scaled centre: the box's own local
    // scale counts, its rotation and its parents' scales do not.
    static engine::Vec3 GetRandomPointInBoxCollider(const engine::BoxCollider& box);
    // The same for a box given by its transform, and centre and size in that transform's units.
    static engine::Vec3 GetRandomPointInBoxCollider(const engine::Transform& box, const engine::Vec3& center,
                                                    const engine::Vec3& size);

    // Waits `time` seconds of game time (paused time does not count), then calls back once. Start it on
    // the calling behaviour: it is dropped without calling back if that behaviour's object goes inactive.
    static engine::Routine waitThenCallback(float time, std::function<void()> callback);

    // Whether the collider is the player's: the bike's colliders sit on untagged children of the tagged
    // body, so the tag read is that of the body's object when the collider is attached to one.
    static bool isPlayer(const engine::Collider& collider);
};

}  // namespace game
