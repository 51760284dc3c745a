/*
 * Builds an object around its transform and answers questions about the hierarchy by following
 * transform links, since an object stores no parent pointer itself. Attached components and
 * activation changes are passed on to the world. Named calls go through the registry and walk
 * snapshots of handles, so a target destroyed on the way is skipped.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

// The transform is stored directly instead of through attach(), so componentAttached is not called
// for it and created_ is set by hand.
Object::Object(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->object_ = this;
    t->created_ = true;
    components_.push_back(std::move(t));
}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent())
        if (!o->activeSelf_) return false;
    return true;
}

Object* Object::parent() const {
    Transform* p = transform_->parent();
    return p ? p->object() : nullptr;
}

std::string Object::path() const {
    return parent() ? parent()->path() + "/" + name_ : name_;
}

Component* Object::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    components_.push_back(std::move(c));
    world_->componentAttached(raw);
    return raw;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    bool parentActive = parent() ? parent()->activeInHierarchy() : true;
    // Taken before the flag changes; under an inactive parent it is false whatever this object's
    // own flag was.
    bool wasActive = parentActive && activeSelf_;
    activeSelf_ = active;
    if (world_->isLive()) world_->setActiveRecursive(this, parentActive, wasActive);
}

bool Object::sendMessage(const std::string& op, const Value& arg) {
    if (!activeInHierarchy()) return false;
    bool any = false;
    Handle<Object> self(this);
    // A call may add or destroy components: walk a snapshot of handles.
    std::vector<Handle<Component>> snapshot;
    for (auto& c : components_) snapshot.emplace_back(c.get());
    for (auto& h : snapshot)
        if (h && self) any |= Registry::instance().invoke(*h, op, arg);
    return any;
}

void Object::broadcastMessage(const std::string& op, const Value& arg) {
    Handle<Object> self(this);
    sendMessage(op, arg);
    if (!self) return;
    std::vector<Handle<Object>> kids;
    // Read after this object's own call, so children which that call added are included.
    for (auto* ch : transform_->children()) kids.emplace_back(ch->object());
    for (auto& k : kids)
        if (k) k->broadcastMessage(op, arg);
}

}  // namespace engine
