#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/physics/Collision.h"

class btDispatcher;

namespace engine {

class Behaviour;
class Collider;
class Object;
class PhysicsWorld;

// Turns Bullet's contact manifolds into begin, continue and end of touching collider pairs, and delivers
// them to the behaviours after a step. A pair whose collider leaves the world is dropped without an end.
class ContactTracker {
  public:
    // Reads the touching pairs after a step.
    void collect(const PhysicsWorld& pw, btDispatcher& dispatcher);
    // Compares them with the previous step's and calls the behaviours.
    void deliver();
    // Forgets the pairs of a collider that left the world.
    void forget(const Collider* c);
    void clear();

  private:
    struct Point {
        std::uint64_t key;
        Collider* a;  // lower id
        Collider* b;
        Vec3 position;
        Vec3 normal;  // from b towards a
        float distance;
        float impulse;
    };
    struct Pair {
        std::uint64_t key;
        Collider* a;
        Collider* b;
        bool trigger;
        int first;  // into points_
        int count;
    };
    enum class Kind { Enter, Stay, Exit };

    // An object's behaviours, looked up once per delivery (again if its components changed meanwhile).
    struct Listeners {
        Object* object;
        size_t components;
        size_t first, count;  // into listenerPool_
    };
    void send(Kind kind, const Pair& pair, const std::vector<Point>& points);
    const Listeners& listenersOf(Object* o);
    static Object* receiver(const Collider* c);
    static Vec3 velocityBefore(const Collider* c);

    std::vector<Point> scratch_;
    std::vector<Point> points_;
    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    std::vector<Point> previousPoints_;
    std::vector<Listeners> listeners_;
    std::vector<Behaviour*> listenerPool_;
    std::vector<Behaviour*> calling_;  // of the object being called; callbacks may change the cache
    Collision collision_;
};

}  // namespace engine
