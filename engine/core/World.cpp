#include "engine/core/World.h"

#include <algorithm>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace engine {

World::World(bool live) : live_(live) {}

World::~World() {
    // Tear down without hooks: the process or test is done with this world.
    live_ = false;
    behaviours_.clear();
    objects_.clear();
}

Object* World::newObject(const std::string& name, Object* parent) {
    objects_.push_back(std::make_unique<Object>(*this, name));
    Object* o = objects_.back().get();
    o->serial_ = nextSerial_++;
    structureChanged();
    if (parent) o->transform().setParent(&parent->transform(), false);
    return o;
}

Object* World::createObject(const std::string& name, Object* parent) {
    return newObject(name, parent);
}

const std::vector<Component*>& World::componentsOfType(int typeId) const {
    if (typeId >= static_cast<int>(byType_.size())) byType_.resize(static_cast<size_t>(typeId) + 1);
    TypeList& list = byType_[static_cast<size_t>(typeId)];
    const unsigned generation = registryGeneration();
    if (list.structureVersion != structureVersion_ || list.registryGeneration != generation) {
        list.components.clear();
        for (auto& o : objects_)
            for (Component* c : o->componentsOfType(typeId)) list.components.push_back(c);
        list.structureVersion = structureVersion_;
        list.registryGeneration = generation;
    }
    return list.components;
}

void World::componentAttached(Component* c) {
    structureChanged();
    if (auto* b = dynamic_cast<Behaviour*>(c)) behaviours_.push_back(b);
    if (live_ && activationDepth_ == 0 && c->object_->activeInHierarchy()) {
        c->created_ = true;
        c->onCreate();
        if (c->enabled_ && !c->destroyed_ && c->object_->activeInHierarchy() && !c->activeCalled_) {
            c->activeCalled_ = true;
            c->onEnable();
        }
    }
}

// activeCalled_ pairs the hooks: onEnable runs while it is false and onDisable while it is true,
// so repeated calls fire nothing. Inside a construction scope enabled_ is left for activateTree to
// act on.
void World::enableComponent(Component* c) {
    if (!c->object_->activeInHierarchy() || c->activeCalled_ || activationDepth_ > 0) return;
    if (!c->created_) {
        c->created_ = true;
        c->onCreate();
        if (!c->enabled_ || c->destroyed_ || !c->object_->activeInHierarchy()) return;
    }
    c->activeCalled_ = true;
    c->onEnable();
}

void World::disableComponent(Component* c) {
    if (!c->activeCalled_) return;
    c->activeCalled_ = false;
    c->onDisable();
}

// Calling this on an active tree fires nothing twice, because created_ and activeCalled_ record
// what has run. The root's components go before its children, and the handles allow for hooks that
// add, remove or destroy.
void World::activateTree(Object* root) {
    if (!live_ || root->destroyed_ || !root->activeInHierarchy()) return;
    Handle<Object> h(root);
    std::vector<Handle<Component>> comps;
    for (auto& c : root->components_) comps.emplace_back(c.get());
    for (auto& hc : comps) {
        Component* c = hc.get();
        if (!c || !h || !root->activeInHierarchy()) break;
        if (!c->created_) {
            c->created_ = true;
            c->onCreate();
        }
        if (hc && h && c->enabled_ && !c->activeCalled_ && root->activeInHierarchy()) {
            c->activeCalled_ = true;
            c->onEnable();
        }
    }
    if (!h) return;
    std::vector<Handle<Object>> kids;
    for (auto* ch : root->transform().children()) kids.emplace_back(ch->object());
    for (auto& k : kids)
        if (k && k->activeSelf_) activateTree(k.get());
}

// Compares effective states, so wasActive must be the state before the change. With parentActive
// false, activeSelf_ true and wasActive false, nowActive is false and nothing happens.
void World::setActiveRecursive(Object* obj, bool parentActive, bool wasActive) {
    bool nowActive = parentActive && obj->activeSelf_;
    if (nowActive == wasActive) return;
    if (nowActive) {
        // Inside a construction scope the hooks wait for endConstruction, like those of added components.
        if (activationDepth_ == 0) activateTree(obj);
        return;
    }
    // Deactivation, top-down: hooks, then the scheduled calls and routines of its behaviours end.
    std::vector<Handle<Object>> order;
    // The list is complete before the first hook runs, parents ahead of children. A child with
    // activeSelf_ false is left out with its subtree, since it was inactive already.
    std::function<void(Object*)> collect = [&](Object* o) {
        order.emplace_back(o);
        for (auto* ch : o->transform().children())
            if (ch->object()->activeSelf_) collect(ch->object());
    };
    collect(obj);
    for (auto& ho : order) {
        if (!ho) continue;
        std::vector<Handle<Component>> comps;
        for (auto& c : ho->components_) comps.emplace_back(c.get());
        for (auto& hc : comps) {
            if (!hc) continue;
            disableComponent(hc.get());
            if (auto* b = dynamic_cast<Behaviour*>(hc.get())) scheduler_.stopAll(*b);
        }
    }
}

namespace {

struct CopyMap {
    std::map<const Object*, Object*> objects;
    std::map<const Component*, Component*> components;
};

// Handles into the copied tree are swapped for handles to the copies, also inside nested lists and
// records. A null handle or one to an outside object is not in the maps and stays as it is.
void remap(Value& v, const CopyMap& m) {
    if (auto* o = v.as<Handle<Object>>()) {
        auto it = m.objects.find(o->get());
        if (it != m.objects.end()) v = Value(Handle<Object>(it->second));
    } else if (auto* c = v.as<Handle<Component>>()) {
        auto it = m.components.find(c->get());
        if (it != m.components.end()) v = Value(Handle<Component>(it->second));
    } else if (auto* l = v.as<ValueList>()) {
        for (auto& e : *l) remap(e, m);
    } else if (auto* r = v.as<ValueRecord>()) {
        for (auto& [k, e] : *r) remap(e, m);
    }
}

}  // namespace

Object* World::instantiate(const Object& source, Object* parent) {
    ++activationDepth_;
    CopyMap map;
    std::function<Object*(const Object&, Object*)> cloneTree = [&](const Object& src, Object* dstParent) {
        Object* dst = newObject(src.name(), nullptr);
        dst->tag_ = src.tag_;
        dst->activeSelf_ = src.activeSelf_;
        dst->refreshActiveInHierarchy();
        if (dstParent) dst->transform().setParent(&dstParent->transform(), false);
        Transform& st = src.transform();
        Transform& dt = dst->transform();
        dt.localPosition_ = st.localPosition_;
        dt.localRotation_ = st.localRotation_;
        dt.localScale_ = st.localScale_;
        map.objects[&src] = dst;
        map.components[&st] = &dt;
        for (auto& c : src.components_) {
            if (c.get() == &st || c->destroyed_) continue;
            const TypeInfo* ti = c->typeInfo();
            if (!ti || !ti->create) {
                log::error("cannot copy component of unregistered type on '" + src.path() + "'");
                continue;
            }
            auto copy = ti->create();
            copy->enabled_ = c->enabled_;
            map.components[c.get()] = dst->attach(std::move(copy));
        }
        for (auto* ch : st.children()) cloneTree(*ch->object(), dst);
        return dst;
    };
    Object* root = cloneTree(source, parent);
    for (auto& [src, dst] : map.components) {
        const TypeInfo* ti = src->typeInfo();
        if (!ti || dynamic_cast<const Transform*>(src)) continue;
        for (auto* fi : ti->fields()) {
            Value v = fi->get(src);
            remap(v, map);
            std::string err = fi->set(dst, v);
            if (!err.empty()) log::error("copying field " + fi->name + " of " + ti->name + ": " + err);
        }
    }
    for (auto& [src, dst] : map.components) dst->onFieldsCopied();
    --activationDepth_;
    if (activationDepth_ == 0) activateTree(root);
    return root;
}

Object* World::instantiate(const Object& source, const Vec3& position, const Quat& rotation, Object* parent) {
    // The extra scope holds back the hooks: from 0 the depth goes to 1, to 2 inside the inner call
    // and back to 1, so that call skips activateTree. Position and rotation are set before the
    // depth returns to 0, and onCreate already sees them.
    ++activationDepth_;
    Object* root = instantiate(source, parent);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    --activationDepth_;
    if (activationDepth_ == 0) activateTree(root);
    return root;
}

void World::destroy(Object* obj, float delay) {
    if (!obj || obj->destroyed_) return;
    // A zero or negative delay goes to the end-of-frame queue. With the clock at 10 and a delay of
    // 2.5, the entry falls due at 12.5.
    if (delay > 0) {
        Handle<Object> h(obj);
        // Delayed destruction is a scheduled call owned by nobody: it survives the object's deactivation.
        delayed_.push_back({h, time_.time + delay});
        return;
    }
    destroyQueue_.emplace_back(obj);
}

void World::destroy(Component* c, float delay) {
    if (!c || c->destroyed_ || dynamic_cast<Transform*>(c)) return;
    if (delay > 0) {
        delayedComponents_.push_back({Handle<Component>(c), time_.time + delay});
        return;
    }
    destroyComponentQueue_.emplace_back(c);
}

void World::destroyImmediate(Object* obj) {
    if (obj && !obj->destroyed_) destroyNow(obj);
}

void World::destroyImmediate(Component* c) {
    if (c && !c->destroyed_ && !dynamic_cast<Transform*>(c)) destroyComponentNow(c);
}

void World::destroyNow(Object* obj) {
    Handle<Object> h(obj);
    // Deactivation runs before destruction, so subscriptions made on activation are undone.
    if (obj->activeInHierarchy() && live_) {
        bool parentActive = obj->parent() ? obj->parent()->activeInHierarchy() : true;
        obj->activeSelf_ = false;
        obj->refreshActiveInHierarchy();
        setActiveRecursive(obj, parentActive, true);
    }
    if (!h) return;
    // Children go with their parent.
    std::vector<Object*> subtree;
    std::function<void(Object*)> collect = [&](Object* o) {
        subtree.push_back(o);
        for (auto* ch : o->transform().children()) collect(ch->object());
    };
    collect(obj);
    for (auto* o : subtree) o->destroyed_ = true;
    for (auto* o : subtree)
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) scheduler_.stopAll(*b);
            if (c->created_ && live_) c->onDestroy();
        }
    unlinkObject(obj);
}

void World::unlinkObject(Object* obj) {
    if (obj->transform().parent()) {
        auto& sib = obj->transform().parent()->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj->transform()), sib.end());
        obj->transform().parent_ = nullptr;
        obj->refreshActiveInHierarchy();
    }
    std::vector<Object*> subtree;
    std::function<void(Object*)> collect = [&](Object* o) {
        subtree.push_back(o);
        for (auto* ch : o->transform().children()) collect(ch->object());
    };
    collect(obj);
    for (auto* o : subtree) {
        for (auto& c : o->components_) {
            c->expireHandles();
            auto it = std::find(behaviours_.begin(), behaviours_.end(), c.get());
            if (it != behaviours_.end()) *it = nullptr;
        }
        o->expireHandles();
    }
    structureChanged();
    // Memory is released at the end of the frame: the caller may still be running inside a hook.
    for (auto* o : subtree) {
        auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == o; });
        if (it != objects_.end()) {
            graveyard_.push_back(std::move(*it));
            objects_.erase(it);
        }
    }
}

void World::destroyComponentNow(Component* c) {
    c->destroyed_ = true;
    if (live_) disableComponent(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) scheduler_.stopAll(*b);
    if (c->created_ && live_) c->onDestroy();
    c->expireHandles();
    auto it = std::find(behaviours_.begin(), behaviours_.end(), c);
    if (it != behaviours_.end()) *it = nullptr;
    Object* o = c->object_;
    auto ci =
        std::find_if(o->components_.begin(), o->components_.end(), [&](auto& p) { return p.get() == c; });
    if (ci != o->components_.end()) {
        graveyardComponents_.push_back(std::move(*ci));
        o->components_.erase(ci);
        o->indexChanged();
        structureChanged();
    }
}

// Frees memory at the end, so it must not be called from inside a hook of something being
// destroyed.
void World::flushDestroyed() {
    for (auto& d : delayed_)
        if (d.target && d.due <= time_.time + 1e-9) destroyQueue_.push_back(d.target);
    // The test repeats the one above, so the entries just queued leave the list along with those
    // whose target is gone. The slack of 1e-9 accepts a due time that rounding left slightly above
    // the clock.
    std::erase_if(delayed_, [&](auto& d) { return !d.target || d.due <= time_.time + 1e-9; });
    for (auto& d : delayedComponents_)
        if (d.target && d.due <= time_.time + 1e-9) destroyComponentQueue_.push_back(d.target);
    std::erase_if(delayedComponents_, [&](auto& d) { return !d.target || d.due <= time_.time + 1e-9; });

    // Destruction hooks may queue more destruction; loop until quiet.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        // Hooks push into the member queue, so the loop runs over a list moved out of it. A
        // component whose object was just destroyed has a null handle by the time its turn comes
        // and is skipped.
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : objs)
            if (h && !h->destroyed_) destroyNow(h.get());
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (auto& h : comps)
            if (h && !h->destroyed_) destroyComponentNow(h.get());
    }
    graveyard_.clear();
    graveyardComponents_.clear();
    compactBehaviours();
}

void World::compactBehaviours() {
    std::erase(behaviours_, nullptr);
}

void World::dontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    // Only roots can be kept; a child is kept with its root.
    Transform* r = obj->transform().root();
    r->object()->persistent_ = true;
}

// Reads the flag from the current root, so a child moved out of a kept tree is no longer kept.
bool World::isPersistent(const Object* obj) const {
    return obj && const_cast<Object*>(obj)->transform().root()->object()->persistent_;
}

void World::clearScene() {
    std::vector<Handle<Object>> doomed;
    for (auto* r : roots())
        if (!r->persistent_) doomed.emplace_back(r);
    // Deactivate everything first, so no binding of the old scene survives into destruction hooks.
    for (auto& h : doomed)
        if (h && h->activeSelf_) {
            h->setActive(false);
            h->activeSelf_ = true;
            h->refreshActiveInHierarchy();
        }
    for (auto& h : doomed)
        if (h) destroyNow(h.get());
    destroyQueue_.clear();
    delayed_.clear();
    graveyard_.clear();
    graveyardComponents_.clear();
    compactBehaviours();
}

std::vector<Object*> World::roots() const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (!o->transform().parent() && !o->destroyed_) out.push_back(o.get());
    return out;
}

// For "a/b/c" the root "a" is looked up and "b/c" is searched below it; another active root of
// that name is tried if the first has no match. A name without a slash matches at any depth, and
// the object created first wins.
Object* World::find(const std::string& name) const {
    auto slash = name.find('/');
    if (slash != std::string::npos) {
        std::string head = name.substr(0, slash);
        for (auto* r : roots())
            if (r->name() == head && r->activeInHierarchy())
                if (auto* t = r->transform().find(name.substr(slash + 1));
                    t && t->object()->activeInHierarchy())
                    return t->object();
        return nullptr;
    }
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

Object* World::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<Object*> World::findAllWithTag(const std::string& tag) const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

}  // namespace engine
