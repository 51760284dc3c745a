#pragma once
// Splits the sun's shadow casters into those standing still for a few frames and those that moved,
// and says when the map of the still ones must be drawn again: the light's window moved, or a caster
// started or stopped moving, came or went. A level's buildings are then drawn into the shadow map once,
// and only the bike, its rider and whatever else moves are drawn every frame.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/SceneDrawList.h"

namespace engine::render {

class ShadowCasterSplit {
  public:
    // `window` names the light's window (ShadowFit::window); `casters` are all the scene's casters and
    // `inWindow` says which of them the window holds. Fills `still` and `moving` with those it holds;
    // true when the still casters' map no longer shows what `still` now is.
    bool update(std::uint64_t window, const std::vector<const DrawItem*>& casters,
                const std::vector<bool>& inWindow, std::vector<const DrawItem*>& still,
                std::vector<const DrawItem*>& moving);
    // The still map was lost (a new target, another level): the next update asks for it again.
    void invalidate() { baked_ = false; }

    // The same mesh at the same place gives the same key, whatever its material.
    static std::uint64_t key(const DrawItem& item);
    // Frames a caster must keep its place before it joins the still map, so a body that rocks on the
    // ground now and then does not have the map redrawn each time.
    static constexpr int kStillFrames = 8;

  private:
    std::unordered_map<std::uint64_t, int> previous_, current_;  // key: frames seen there in a row
    bool baked_ = false;
    std::uint64_t bakedWindow_ = 0, bakedSum_ = 0, bakedMix_ = 0;
    std::size_t bakedCount_ = 0;
};

}  // namespace engine::render
