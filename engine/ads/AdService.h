#pragma once
// A simulated advertising SDK. Placements become ready a while after initialisation and again after
// each showing; showing one puts a full-screen overlay in the world (a persistent canvas, built from the
// templates "AdInterstitial" and "AdRewarded") until the player closes it, the script answers it or its
// time runs out. The banner ("AdBanner") is a persistent strip that stays across scene loads until
// hidden. The timers run on real time: the game's time scale neither stops nor speeds an ad.
#include <random>
#include <string>
#include <vector>

#include "engine/core/DumpJson.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"
#include "engine/platform/AdSettings.h"

namespace engine {

class World;

class Engine;
class Object;

enum class AdResult { Failed, Skipped, Finished };
enum class BannerPosition { TopCenter, BottomCenter };

// What the SDK tells the game; every callback comes on the main thread, inside a frame or a call.
class AdListener {
  public:
    virtual ~AdListener() = default;
    virtual void onAdReady(const std::string& placement) = 0;
    virtual void onAdStarted(const std::string& placement) = 0;
    virtual void onAdError(const std::string& message) = 0;
    virtual void onAdFinished(const std::string& placement, AdResult result) = 0;
};

class AdService : public FrameSystem {
  public:
    // The kind of each placement the service knows.
    enum class Kind { Interstitial, Rewarded, Banner };
    struct Placement {
        std::string name;
        Kind kind;
    };
    static constexpr float kInterstitialSeconds = 5;
    static constexpr float kSkipAfterSeconds = 2;
    static constexpr float kRewardedSeconds = 10;

    // Joins the engine's frame and becomes the world's advert service.
    AdService(Engine& engine, AdSettings settings, std::vector<Placement> placements = defaultPlacements());
    ~AdService() override;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;
    static std::vector<Placement> defaultPlacements();

    // The SDK's operations.
    void initialize(const std::string& gameId);
    void addListener(AdListener* listener);
    void removeListener(AdListener* listener);
    bool isReady(const std::string& placement) const;
    void show(const std::string& placement);
    void setBannerPosition(BannerPosition position) { bannerPosition_ = position; }
    void showBanner(const std::string& placement);
    // With destroy false the strip is only hidden and the same one comes back on the next show.
    void hideBanner(bool destroy);

    // Ends the ad on screen with this outcome: "finish", "skip" or "fail" (the script's answer). False when
    // no ad is showing or the answer is not one of those.
    bool answer(const std::string& how);

    bool initialized() const { return initialized_; }
    // The placement on screen, or "".
    const std::string& showing() const { return showing_; }
    bool bannerUp() const { return bannerUp_; }
    std::vector<std::string> readyPlacements() const;
    // The state dump's "ads" entry: {"ready": [...], "showing": name or null, "banner": bool}.
    void fillDump(DumpJson& dump, World& world) const;

    void deliverUiEvents(World& world) override;

  private:
    struct Slot {
        Placement placement;
        bool ready = false;
        double attemptAt = -1;  // real time of the next fill attempt; < 0: none pending
    };
    Slot* slot(const std::string& name);
    const Slot* slot(const std::string& name) const;
    double now() const;
    void finish(AdResult result);
    void updateOverlay(double elapsed);
    Object* buildFromTemplate(const std::string& name);
    template <class F>
    void notify(F&& f);

    Engine& engine_;
    World& world_;
    AdSettings settings_;
    std::vector<Slot> slots_;
    std::vector<AdListener*> listeners_;
    bool initialized_ = false;
    std::string showing_;
    Kind showingKind_ = Kind::Interstitial;
    double shownAt_ = 0;
    Handle<Object> overlay_;
    Handle<Object> banner_;
    bool bannerUp_ = false;
    BannerPosition bannerPosition_ = BannerPosition::TopCenter;
    // The service's own draws, so that ads never shift the game's seeded random sequence.
    std::mt19937 fill_{0xad5eedu};
};

}  // namespace engine
