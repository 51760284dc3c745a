#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "engine/time/Time.h"

namespace engine {

// The set of live objects of the running game (the active scene plus the objects kept across loads),
// with its clocks and scheduler. A world that is not live (a template's store) runs no hooks.
class World {
  public:
    explicit World(bool live = true);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    bool isLive() const { return live_; }

    // A new active object at the root, or under `parent`. Hooks of its components run as they are added.
    Object* createObject(const std::string& name, Object* parent = nullptr);

    // Copies an object tree (from this or another world) with its components' field values;
    // references into the copied tree point into the copy. Hooks run top-down once the copy is complete.
    Object* instantiate(const Object& source, Object* parent = nullptr);
    Object* instantiate(const Object& source, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);
    // While a construction scope is open, components added get no hooks; closing the outermost scope
    // runs the hooks of the given root's tree top-down. Scene loading builds whole trees this way.
    void beginConstruction() { ++activationDepth_; }
    void endConstruction(Object* root) {
        if (--activationDepth_ == 0 && root) activateTree(root);
    }

    // Destroys at the end of this frame, or after `delay` seconds of game time.
    void destroy(Object* obj, float delay = 0);
    void destroy(Component* c, float delay = 0);
    // Destroys now: deactivation hooks, then destruction hooks, children with their parent.
    void destroyImmediate(Object* obj);
    void destroyImmediate(Component* c);
    // Applies the destruction queue (end of frame).
    void flushDestroyed();

    // Objects kept across scene loads.
    void dontDestroyOnLoad(Object* obj);
    bool isPersistent(const Object* obj) const;
    // Deactivates, then destroys every object that is not persistent (a scene change).
    void clearScene();

    std::vector<Object*> roots() const;
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

    // Searches among active objects.
    Object* find(const std::string& name) const;  // by name, or "a/b/c" path from a root
    Object* findWithTag(const std::string& tag) const;
    std::vector<Object*> findAllWithTag(const std::string& tag) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        if constexpr (std::is_base_of_v<Component, T>) {
            if (const int id = typeIdOf<T>(); id >= 0) {
                for (Component* c : componentsOfType(id))
                    if (found(*c, includeInactive)) return static_cast<T*>(c);
                return nullptr;
            }
        }
        for (auto& o : objects_)
            if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
                if (auto* c = o->getComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        if constexpr (std::is_base_of_v<Component, T>) {
            if (const int id = typeIdOf<T>(); id >= 0) {
                for (Component* c : componentsOfType(id))
                    if (found(*c, includeInactive)) out.push_back(static_cast<T*>(c));
                return out;
            }
        }
        for (auto& o : objects_)
            if (!o->destroyed_ && (includeInactive || o->activeInHierarchy()))
                for (auto* c : o->getComponents<T>()) out.push_back(c);
        return out;
    }
    // Every component of a registered type (or of one derived from it) on the world's objects, in object
    // order, then in component order; destroyed and inactive ones included.
    const std::vector<Component*>& componentsOfType(int typeId) const;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Scheduler& scheduler() { return scheduler_; }

    // The behaviours of this world in creation order; null entries are destroyed ones awaiting compaction.
    const std::vector<Behaviour*>& behaviours() const { return behaviours_; }
    void compactBehaviours();

    // Engine systems a component may ask for (the physics world, the audio system, ...).
    template <class T>
    void setService(T* s) {
        services_[typeid(T)] = s;
    }
    template <class T>
    T* service() const {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // The name of the scene whose objects this world holds (set by the scene manager).
    std::string sceneName;
    int sceneBuildIndex = -1;

  private:
    friend class Object;
    friend class Component;
    Object* newObject(const std::string& name, Object* parent);
    void componentAttached(Component* c);
    void activateTree(Object* root);
    void setActiveRecursive(Object* obj, bool parentActive, bool wasActive);
    void enableComponent(Component* c);
    void disableComponent(Component* c);
    void destroyNow(Object* obj);
    void destroyComponentNow(Component* c);
    void unlinkObject(Object* obj);
    static bool found(const Component& c, bool includeInactive) {
        return !c.destroyed_ && !c.object_->destroyed_ && (includeInactive || c.object_->activeInHierarchy());
    }
    // Objects or components were added or removed: the lists by type are built again when next asked for.
    void structureChanged() { ++structureVersion_; }

    bool live_;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Behaviour*> behaviours_;
    std::vector<Handle<Object>> destroyQueue_;
    std::vector<Handle<Component>> destroyComponentQueue_;
    template <class T>
    struct Delayed {
        Handle<T> target;
        double due;
    };
    std::vector<Delayed<Object>> delayed_;
    std::vector<Delayed<Component>> delayedComponents_;
    std::vector<std::unique_ptr<Object>> graveyard_;
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    std::unordered_map<std::type_index, void*> services_;
    Time time_;
    Scheduler scheduler_;
    unsigned nextSerial_ = 1;
    unsigned structureVersion_ = 1;
    struct TypeList {
        std::vector<Component*> components;
        unsigned structureVersion = 0;
        unsigned registryGeneration = 0;
    };
    mutable std::vector<TypeList> byType_;
    int activationDepth_ = 0;
};

}  // namespace engine
