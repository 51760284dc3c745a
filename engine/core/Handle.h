#pragma once
// Long-lived references to engine objects. A handle reads as empty once its target is destroyed,
// so nothing keeps a raw pointer across frames.
#include <memory>

namespace engine {

// Base of everything a handle can point at: owns the liveness token that handles watch.
class Trackable {
  public:
    Trackable() : token_(std::make_shared<char>(0)) {}
    Trackable(const Trackable&) : token_(std::make_shared<char>(0)) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;
    bool isAlive() const { return token_ != nullptr; }
    const std::shared_ptr<char>& lifeToken() const { return token_; }

  protected:
    // Called when the target is destroyed (its memory may live a little longer).
    void expireHandles() { token_.reset(); }

  private:
    std::shared_ptr<char> token_;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) : ptr_(p) {
        if (p) token_ = p->lifeToken();
    }
    template <class U>
    Handle(const Handle<U>& o) : ptr_(o.get()) {
        if (ptr_) token_ = ptr_->lifeToken();
    }

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() {
        ptr_ = nullptr;
        token_.reset();
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
