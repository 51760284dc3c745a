/*
 * Turns the touching points Bullet reports into Enter, Stay and Exit calls. collect must run once
 * after a step: it moves the former step's pairs and points aside, then stores the new ones sorted
 * by pair key. deliver walks both sorted pair lists side by side, and send calls the behaviours on
 * each side of a pair, reusing one collision record and one listener cache.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

// Ids 3 and 7 give 3 * 2^32 + 7, so sorting by key orders pairs by the first id, then the second.
// Callers must pass the lower id first, or one pair would get two keys.
std::uint64_t pairKey(const Collider* a, const Collider* b) {
    return (static_cast<std::uint64_t>(a->id()) << 32) | b->id();
}

bool live(const Collider* c) {
    return c->isAlive() && c->isActiveAndEnabled();
}

// The dynamic cast was most of a delivery's cost; each concrete component type is asked once.
bool isBehaviour(const Component& c) {
    // Entries are matched by address; a miss costs no more than another cast and another entry.
    static std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info& type = typeid(c);
    for (const auto& [t, yes] : known)
        if (t == &type) return yes;
    bool yes = dynamic_cast<const Behaviour*>(&c) != nullptr;
    known.push_back({&type, yes});
    return yes;
}

}  // namespace

// Uses the velocity saved just before the step, since the current one already contains the bounce.
// A collider without a body counts as standing still.
Vec3 ContactTracker::velocityBefore(const Collider* c) {
    RigidBody* b = c->attachedRigidbody();
    return b ? b->lastVelocity_ : Vec3{};
}

void ContactTracker::clear() {
    current_.clear();
    previous_.clear();
    points_.clear();
    previousPoints_.clear();
}

// Drops pairs but leaves the points alone: the remaining pairs refer to them by index, and erasing
// points would shift those ranges.
void ContactTracker::forget(const Collider* c) {
    auto involves = [c](const Pair& p) { return p.a == c || p.b == c; };
    std::erase_if(current_, involves);
    std::erase_if(previous_, involves);
}

Object* ContactTracker::receiver(const Collider* c) {
    RigidBody* b = c->attachedRigidbody();
    return b ? b->object() : c->object();
}

void ContactTracker::collect(const PhysicsWorld& pw, btDispatcher& dispatcher) {
    scratch_.clear();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Bullet keeps points for surfaces that are merely close; those farther apart than
            // this limit don't count as touching.
            if (p.getDistance() > PhysicsWorld::kContactDistance) continue;
            Collider* a = pw.colliderOf(m->getBody0(), p.m_index0);
            Collider* b = pw.colliderOf(m->getBody1(), p.m_index1);
            if (!a || !b || a == b) continue;
            // A body's own trigger overlapping its own colliders is no event.
            if (a->attachedRigidbody() && a->attachedRigidbody() == b->attachedRigidbody()) continue;
            Vec3 normal = fromBt(p.m_normalWorldOnB);  // from body1 towards body0
            // The lower id always becomes a. Swapping the two also flips the normal, so it still
            // points from b towards a.
            if (a->id() > b->id()) {
                std::swap(a, b);
                normal = -normal;
            }
            Vec3 at = fromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            scratch_.push_back({pairKey(a, b), a, b, at, normal, p.getDistance(), p.getAppliedImpulse()});
        }
    }
    // Brings the points of one pair together even when they come from several manifolds; the
    // grouping below relies on it.
    std::stable_sort(scratch_.begin(), scratch_.end(),
                     [](const Point& x, const Point& y) { return x.key < y.key; });

    // The order of the swaps matters: the last step's pairs and points move aside together, so the
    // indices in previous_ stay valid for previousPoints_.
    previous_.swap(current_);
    previousPoints_.swap(points_);
    current_.clear();
    points_.swap(scratch_);
    // Each run of equal keys becomes one pair: keys K, K, M give ranges (first 0, count 2) and
    // (first 2, count 1).
    for (int i = 0; i < static_cast<int>(points_.size());) {
        int j = i;
        while (j < static_cast<int>(points_.size()) && points_[j].key == points_[i].key) ++j;
        const Point& p = points_[i];
        current_.push_back({p.key, p.a, p.b, p.a->isTrigger() || p.b->isTrigger(), i, j - i});
        i = j;
    }
}

const ContactTracker::Listeners& ContactTracker::listenersOf(Object* o) {
    const size_t n = o->components().size();
    for (auto& l : listeners_)
        if (l.object == o && l.components == n) return l;
    // A changed component count adds a fresh entry instead of altering the old one. The returned
    // reference holds only until the next entry is added.
    Listeners l{o, n, listenerPool_.size(), 0};
    for (auto& c : o->components())
        if (isBehaviour(*c)) {
            listenerPool_.push_back(static_cast<Behaviour*>(c.get()));
            ++l.count;
        }
    listeners_.push_back(l);
    return listeners_.back();
}

// Pairs are walked in key order, so the collider created first hears first.
void ContactTracker::deliver() {
    listeners_.clear();
    listenerPool_.clear();
    size_t i = 0, j = 0;
    while (i < previous_.size() || j < current_.size()) {
        // Previous keys 1, 2 and current keys 2, 3 give Exit for 1, Stay for 2 and Enter for 3.
        // Once one list runs out, the rest of the other is sent without comparing keys.
        if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
            send(Kind::Exit, previous_[i], previousPoints_);
            ++i;
        } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
            send(Kind::Enter, current_[j], points_);
            ++j;
        } else {
            // Trigger pairs get no call while the overlap lasts.
            if (!current_[j].trigger) send(Kind::Stay, current_[j], points_);
            ++i;
            ++j;
        }
    }
}

void ContactTracker::send(Kind kind, const Pair& pair, const std::vector<Point>& points) {
    Collider* a = pair.a;
    Collider* b = pair.b;
    for (int side = 0; side < 2; ++side) {
        // Checked again for the second side, because callbacks on the first may have disabled or
        // destroyed a collider.
        if (!live(a) || !live(b)) return;
        Collider* self = side == 0 ? a : b;
        Collider* other = side == 0 ? b : a;
        const Listeners& heard = listenersOf(receiver(self));
        if (heard.count == 0) continue;
        calling_.assign(listenerPool_.begin() + heard.first,
                        listenerPool_.begin() + heard.first + heard.count);

        if (!pair.trigger) {
            float sign = side == 0 ? 1.0f : -1.0f;  // stored normals point from b towards a
            collision_.collider = other;
            collision_.object = receiver(other);
            collision_.rigidbody = other->attachedRigidbody();
            collision_.thisCollider = self;
            collision_.relativeVelocity = velocityBefore(other) - velocityBefore(self);
            collision_.impulse = Vec3{};
            collision_.contacts.clear();
            // For an Exit these are the points of the last step in which the pair touched, as
            // deliver passes the previous list.
            for (int k = pair.first; k < pair.first + pair.count; ++k) {
                const Point& p = points[static_cast<size_t>(k)];
                collision_.contacts.push_back({p.position, p.normal * sign, p.distance});
                // Only the push along the normal is summed; friction is not part of it.
                collision_.impulse += p.normal * (sign * p.impulse);
            }
        }
        for (auto* beh : calling_) {
            // A collider switched off by an earlier callback hears and causes nothing more this step.
            if (!live(a) || !live(b)) return;
            if (!beh->isAlive() || !beh->isActiveAndEnabled()) continue;
            switch (kind) {
                case Kind::Enter:
                    if (pair.trigger)
                        beh->onTriggerEnter(*other);
                    else
                        beh->onCollisionEnter(collision_);
                    break;
                case Kind::Stay:
                    beh->onCollisionStay(collision_);
                    break;
                case Kind::Exit:
                    if (pair.trigger)
                        beh->onTriggerExit(*other);
                    else
                        beh->onCollisionExit(collision_);
                    break;
            }
        }
    }
}

}  // namespace engine
