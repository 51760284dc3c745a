/*
 * Gives a component access to its object's data and its registered type, and applies enabling and
 * disabling. The accessors that go through object_ need an attached component.
 */
#include "engine/core/Component.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}
const std::string& Component::name() const {
    return object_->name();
}
const TypeInfo* Component::typeInfo() const {
    return Registry::instance().typeOf(*this);
}

// Returns a reference, so the fallback for an unregistered type is static and outlives the call.
const std::string& Component::typeName() const {
    static const std::string unknown = "Component";
    auto* t = typeInfo();
    return t ? t->name : unknown;
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Set before the world is told, so isActiveAndEnabled() already gives the new state there.
    // Without a live world only the flag changes.
    enabled_ = on;
    if (!object_ || !object_->world().isLive() || destroyed_) return;
    if (on)
        object_->world().enableComponent(this);
    else
        object_->world().disableComponent(this);
}

}  // namespace engine
