#pragma once
// Every reflected type has a small number, so looking a component up by type compares integers instead of
// walking type trees the way a dynamic_cast does.
#include <atomic>
#include <typeinfo>

namespace engine {

// The id of a registered type, or -1 when the type is not registered (an interface, a test's own class).
int registeredTypeId(const std::type_info& type);
// Changes whenever a type registers, so that an index built on an older registry is built again.
unsigned registryGeneration();

template <class T>
int typeIdOf() {
    static std::atomic<int> id{-1};
    int v = id.load(std::memory_order_relaxed);
    if (v < 0 && (v = registeredTypeId(typeid(T))) >= 0) id.store(v, std::memory_order_relaxed);
    return v;
}

}  // namespace engine
