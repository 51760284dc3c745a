#pragma once
#include <string>

#include "engine/core/Handle.h"

namespace engine {

class Object;
class Transform;
class World;
struct TypeInfo;

// Something attached to an object. Lifecycle: creation, activation, deactivation, destruction.
class Component : public Trackable {
  public:
    Component() = default;
    virtual ~Component() = default;

    Object* object() const { return object_; }
    Transform& transform() const;
    World& world() const;
    const std::string& name() const;  // the object's name
    const TypeInfo* typeInfo() const;
    const std::string& typeName() const;

    bool enabled() const { return enabled_; }
    // A disabled component gets no activation hooks; re-enabling runs them again.
    void setEnabled(bool on);
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    // Lifecycle hooks the engine calls.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Called after a copy's fields were set (before its hooks), so a copy can rebuild run-time state.
    virtual void onFieldsCopied() {}

  private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool activeCalled_ = false;  // onEnable was called and onDisable not yet
    bool destroyed_ = false;
};

}  // namespace engine
