#pragma once
// One entry of a hub event's handler list: a receiver and one of its methods.
#include <cstring>
#include <type_traits>

#include "engine/core/Handle.h"
#include "game/core/EventArgs.h"
#include "game/core/Sender.h"

namespace game {

// The one handler shape of the hub.
template <class C>
using Handler = void (C::*)(const Sender&, const EventArgs&);

class EventBinding {
  public:
    // The receiver must be something a handle can watch (a component, an object), so a binding
    // whose receiver was destroyed is skipped instead of called through a dangling pointer.
    template <class R, class C>
    static EventBinding make(R* receiver, Handler<C> method) {
        static_assert(std::is_base_of_v<engine::Trackable, R>, "a hub receiver must be an engine Trackable");
        static_assert(std::is_base_of_v<C, R>, "the method must belong to the receiver's class");
        static_assert(sizeof(Handler<C>) <= kMethodBytes, "member function pointer larger than expected");
        EventBinding b;
        b.life_ = engine::Handle<engine::Trackable>(receiver);
        b.target_ = static_cast<C*>(receiver);
        std::memcpy(b.method_, &method, sizeof method);
        b.ops_ = &Ops<C>::table;
        return b;
    }

    bool alive() const { return life_.get() != nullptr; }
    // Same receiver and same method; a binding whose receiver is gone matches nothing.
    bool sameAs(const EventBinding& o) const {
        return ops_ == o.ops_ && alive() && life_.get() == o.life_.get() && ops_->same(method_, o.method_);
    }
    // Calls the method if the receiver still exists; a virtual method dispatches to the most derived
    // override.
    void call(const Sender& sender, const EventArgs& args) const {
        if (alive()) ops_->call(target_, method_, sender, args);
    }

  private:
    static constexpr std::size_t kMethodBytes = 2 * sizeof(void*);

    // What a binding needs to know about its method's class, one table per class.
    struct OpsTable {
        void (*call)(void* target, const unsigned char* method, const Sender&, const EventArgs&);
        bool (*same)(const unsigned char* a, const unsigned char* b);
    };
    template <class C>
    struct Ops {
        static Handler<C> load(const unsigned char* bytes) {
            Handler<C> m;
            std::memcpy(&m, bytes, sizeof m);
            return m;
        }
        static void call(void* target, const unsigned char* method, const Sender& s, const EventArgs& a) {
            (static_cast<C*>(target)->*load(method))(s, a);
        }
        static bool same(const unsigned char* a, const unsigned char* b) { return load(a) == load(b); }
        static constexpr OpsTable table{&call, &same};
    };

    engine::Handle<engine::Trackable> life_;
    void* target_ = nullptr;  // the receiver as the method's class
    alignas(void*) unsigned char method_[kMethodBytes] = {};
    const OpsTable* ops_ = nullptr;
};

}  // namespace game
