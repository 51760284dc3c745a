#include "engine/core/Object.h"

#include <algorithm>
#include <utility>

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

void Object::refreshActiveInHierarchy() {
    const Object* p = parent();
    const bool now = activeSelf_ && (!p || p->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the children's values rest on this one alone
    activeInHierarchy_ = now;
    for (auto* ch : transform_->children()) ch->object()->refreshActiveInHierarchy();
}

std::span<Component* const> Object::componentsOfType(int typeId) const {
    if (indexGeneration_ != registryGeneration()) buildIndex();
    const auto lo = std::lower_bound(indexTypes_.begin(), indexTypes_.end(), typeId);
    const auto hi = std::upper_bound(lo, indexTypes_.end(), typeId);
    return {indexComponents_.data() + (lo - indexTypes_.begin()), static_cast<size_t>(hi - lo)};
}

void Object::buildIndex() const {
    std::vector<std::pair<int, Component*>> entries;
    for (auto& c : components_)
        for (int type : Registry::instance().kindsOf(*c)) entries.emplace_back(type, c.get());
    // Stable: within a type the components keep their order on the object.
    std::stable_sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.first < b.first; });
    indexTypes_.clear();
    indexComponents_.clear();
    for (auto& [type, c] : entries) {
        indexTypes_.push_back(type);
        indexComponents_.push_back(c);
    }
    indexGeneration_ = registryGeneration();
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
    indexChanged();
    world_->componentAttached(raw);
    return raw;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    bool parentActive = parent() ? parent()->activeInHierarchy() : true;
    bool wasActive = parentActive && activeSelf_;
    activeSelf_ = active;
    refreshActiveInHierarchy();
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
