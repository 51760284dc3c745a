/*
 * Sorts shadow casters into still and moving ones by how many updates in a row each has kept its
 * key, and tells when the still casters' map must be drawn anew. previous_ carries the ages
 * between calls.
 */
#include "engine/render/ShadowCasterSplit.h"

#include <algorithm>
#include <cstring>

namespace engine::render {

namespace {

std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebULL;
    return h ^ (h >> 31);
}

}  // namespace

// Built from the mesh and the exact bits of the matrix, so the smallest move gives a new key and
// age 1. The material plays no part.
std::uint64_t ShadowCasterSplit::key(const DrawItem& item) {
    // The + 1 keeps zero out, which mix() would return as zero.
    std::uint64_t h = mix(static_cast<std::uint64_t>(item.mesh) + 1);
    h = mix(h ^ reinterpret_cast<std::uintptr_t>(item.custom.get()));
    const float* m = item.model.data();
    for (int i = 0; i < 16; i += 2) {
        std::uint32_t a, b;
        std::memcpy(&a, m + i, sizeof a);
        std::memcpy(&b, m + i + 1, sizeof b);
        h = mix(h ^ (static_cast<std::uint64_t>(a) << 32 | b));
    }
    return h;
}

bool ShadowCasterSplit::update(std::uint64_t window, const std::vector<const DrawItem*>& casters,
                               const std::vector<bool>& inWindow, std::vector<const DrawItem*>& still,
                               std::vector<const DrawItem*>& moving) {
    still.clear();
    moving.clear();
    current_.clear();
    // The still set is compared by an order-free summary: a sum and a sum of remixed keys.
    std::uint64_t sum = 0, mixed = 0;
    for (std::size_t i = 0; i < casters.size(); ++i) {
        // Every caster ages, in the window or not, so one that the window reaches is known at once.
        std::uint64_t k = key(*casters[i]);
        auto before = previous_.find(k);
        // Looked up in previous_, so two casters with equal keys age once per update, not twice.
        int age = before == previous_.end() ? 1 : std::min(before->second + 1, kStillFrames);
        current_[k] = age;
        if (!inWindow[i]) continue;
        if (age >= kStillFrames) {
            still.push_back(casters[i]);
            sum += k;
            mixed += mix(k ^ 0x9e3779b97f4a7c15ULL);
        } else {
            moving.push_back(casters[i]);
        }
    }
    // Keys not seen this time drop out here.
    previous_.swap(current_);
    const bool rebake = !baked_ || window != bakedWindow_ || still.size() != bakedCount_ ||
                        sum != bakedSum_ || mixed != bakedMix_;
    baked_ = true;
    bakedWindow_ = window;
    bakedCount_ = still.size();
    bakedSum_ = sum;
    bakedMix_ = mixed;
    return rebake;
}

}  // namespace engine::render
