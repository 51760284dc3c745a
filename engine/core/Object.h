#pragma once
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeId.h"
#include "engine/core/Value.h"

namespace engine {

class World;

// An object in a world: name, tag, active flag, a transform and ordered components.
// Objects are owned by their world; refer to them through Handle<Object>.
class Object : public Trackable {
  public:
    Object(World& world, std::string name);
    ~Object() override;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const std::string& t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs top-down through the newly active subtree; deactivation ends its calls and routines.
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    Object* parent() const;
    // Slash-separated path from the root, for error messages and references.
    std::string path() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> c) { return attach(std::move(c)); }

    template <class T>
    T* getComponent() const {
        if constexpr (std::is_base_of_v<Component, T>) {
            if (const int id = typeIdOf<T>(); id >= 0) {
                for (Component* c : componentsOfType(id))
                    if (!c->destroyed_) return static_cast<T*>(c);
                return nullptr;
            }
        }
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        if constexpr (std::is_base_of_v<Component, T>) {
            if (const int id = typeIdOf<T>(); id >= 0) {
                for (Component* c : componentsOfType(id))
                    if (!c->destroyed_) out.push_back(static_cast<T*>(c));
                return out;
            }
        }
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // The components of a registered type (or of a type derived from it), destroyed ones included, in order.
    std::span<Component* const> componentsOfType(int typeId) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (auto* t = getComponent<T>()) return t;
        for (auto* ch : transform_->children())
            if (auto* t = ch->object()->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent())
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls a named operation on every component of this object that has it (active objects only).
    bool sendMessage(const std::string& op, const Value& arg = {});
    // The same on this object and all its descendants, parent before children.
    void broadcastMessage(const std::string& op, const Value& arg = {});

    // Set when the object's destruction has been requested or done.
    bool isDestroyed() const { return destroyed_; }

  private:
    friend class World;
    friend class Component;
    friend class Transform;
    Component* attach(std::unique_ptr<Component> c);
    // Recomputes activeInHierarchy here and below after this object's flag or parent changed.
    void refreshActiveInHierarchy();
    void indexChanged() { indexGeneration_ = 0; }
    void buildIndex() const;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy())
            for (auto* t : getComponents<T>()) out.push_back(t);
        for (auto* ch : transform_->children()) ch->object()->collectInChildren<T>(out, includeInactive);
    }

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    unsigned serial_ = 0;  // creation order, for stable iteration
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // Components by type id: for each component, one entry per registered type it is, sorted by type and
    // then in component order. Built when first asked for after a change.
    mutable std::vector<int> indexTypes_;
    mutable std::vector<Component*> indexComponents_;
    mutable unsigned indexGeneration_ = 0;
};

template <class T>
T* Component::getComponent() const {
    return object_ ? object_->getComponent<T>() : nullptr;
}

}  // namespace engine
