#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace engine {

void Transform::touch() {
    ++version_;
    // A parent's change moves its descendants in the world too, so their versions must rise as
    // well.
    for (auto* c : children_) c->touch();
}

void Transform::setParent(Transform* p, bool worldPositionStays) {
    if (p == parent_ || p == this || (p && p->isChildOf(this))) return;
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = p;
    if (p) p->children_.push_back(this);
    if (Object* o = object()) o->refreshActiveInHierarchy();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = p ? p->lossyScale() : Vec3::one();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    touch();
}

Transform* Transform::child(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

Transform* Transform::find(const std::string& name) const {
    auto slash = name.find('/');
    std::string head = name.substr(0, slash);
    for (auto* c : children_)
        if (c->object()->name() == head) {
            if (slash == std::string::npos) return c;
            // A failed deeper search goes on to the next sibling of the same name: for "a/b" with
            // two children "a", the second is tried if the first has no "b".
            if (auto* r = c->find(name.substr(slash + 1))) return r;
        }
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the size is the last valid slot: among 4 siblings, index 9
    // becomes 3.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

bool Transform::isChildOf(const Transform* a) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == a) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    touch();
}
void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = q.normalized();
    touch();
}
void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    touch();
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    Vec3 p = position();
    // Scale, then rotate, then move. Without rotation, local (1, 0, 0) at scale 2 and position (5,
    // 0, 0) gives (7, 0, 0).
    return p + rotation() * Vec3::scale(lossyScale(), local);
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    // Undoes transformPoint() in reverse order: move, rotate, then scale.
    Vec3 d = rotation().inverse() * (world - position());
    Vec3 s = lossyScale();
    // An axis scaled to zero has no inverse, so its coordinate becomes 0.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::setPosition(const Vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    touch();
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quat& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = (parent_ ? parent_->rotation().inverse() * q : q).normalized();
    touch();
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    Vec3 d = target - position();
    // A target at this very position gives no direction, so the rotation is left alone.
    if (d.sqrLength() > 0) setRotation(Quat::lookRotation(d, up));
}

}  // namespace engine
