/*
 * Looks names, tags and objects up through the stored pointers; only the ray hit's lookup accepts
 * a null collider.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

const std::string& Collision::name() const {
    return object->name();
}
const std::string& Collision::tag() const {
    return object->tag();
}

Object* RaycastHit::object() const {
    return collider ? collider->object() : nullptr;
}

}  // namespace engine
