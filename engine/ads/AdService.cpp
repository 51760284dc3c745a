/*
 * Simulates adverts on the world's real clock. Each placement has a slot that becomes ready
 * through a random draw, and a ready full-screen slot can be shown while no other is on screen.
 * initialize() must succeed first, because it sets the times of the first draws. After that
 * deliverUiEvents() fills the slots that are due, refreshes the overlay and ends an ad whose time
 * is up. show() opens the overlay; finish(), reached through answer() or the clock, closes it and
 * schedules the next draws. Listeners hear of readiness, start, error and end.
 */
#include "engine/ads/AdService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/Template.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

// Compares with '0' and '9' directly, so the locale has no say and characters with negative codes
// are simply rejected. "1234567" passes; "123456" and "12345a7" do not.
bool sevenDigits(const std::string& id) {
    return id.size() == 7 && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Depth-first search that tests the root itself before its children and returns the first match. A
// null root gives null, so callers can pass on a template that failed to build.
Object* findBelow(Object* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (auto* child : root->transform().children())
        if (Object* found = findBelow(child->object(), name)) return found;
    return nullptr;
}

}  // namespace

// Lookups compare these names exactly, so callers must use the same spelling, "baner" included.
std::vector<AdService::Placement> AdService::defaultPlacements() {
    return {{"bikeint1", Kind::Interstitial}, {"rewardedVideo", Kind::Rewarded}, {"baner", Kind::Banner}};
}

AdService::AdService(Engine& engine, AdSettings settings, std::vector<Placement> placements)
    : engine_(engine), world_(engine.world()), settings_(std::move(settings)) {
    // Each slot starts not ready and with no attempt pending, so nothing fills until initialize()
    // sets the times.
    for (auto& p : placements) slots_.push_back({std::move(p)});
    world_.setService<AdService>(this);
}

AdService::~AdService() {
    engine_.removeSystem(this);  // whoever added it, the frame never calls a destroyed system
    // Clears the entry only if it still points here, so a service registered later is not
    // unregistered by the end of an older one.
    if (world_.service<AdService>() == this) world_.setService<AdService>(nullptr);
}

double AdService::now() const {
    return world_.time().realTime;
}

// The pointer stays valid for the life of the service, because slots_ grows only in the
// constructor. With duplicate names the first one wins.
AdService::Slot* AdService::slot(const std::string& name) {
    for (auto& s : slots_)
        if (s.placement.name == name) return &s;
    return nullptr;
}

// The cast is harmless: the other overload changes nothing, and the result is handed out as const.
const AdService::Slot* AdService::slot(const std::string& name) const {
    return const_cast<AdService*>(this)->slot(name);
}

// Walks a copy, so changes to the list cannot invalidate the iteration, and checks each entry
// against the live list, so one removed meanwhile is skipped. A listener added during the round
// first hears the next event.
template <class F>
void AdService::notify(F&& f) {
    // A listener may remove itself (or another) from inside its callback.
    std::vector<AdListener*> snapshot = listeners_;
    for (AdListener* l : snapshot)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) f(*l);
}

void AdService::addListener(AdListener* listener) {
    // Null and repeated registrations are ignored, so a listener gets each event once.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void AdService::removeListener(AdListener* listener) {
    std::erase(listeners_, listener);
}

// A second call after success does nothing and leaves the running timers alone. A rejected id
// leaves the service uninitialised, so a later call with a valid one still works.
void AdService::initialize(const std::string& gameId) {
    if (initialized_) return;
    if (!sevenDigits(gameId)) {
        log::warning("adverts: the game id '" + gameId +
                     "' is not seven decimal digits; no adverts this run");
        notify([&](AdListener& l) { l.onAdError("invalid game id"); });
        return;
    }
    initialized_ = true;
    // The times are absolute: at 3 s with a delay of 2 s, the first draw is due at 5 s.
    for (auto& s : slots_)
        s.attemptAt = now() + (s.placement.kind == Kind::Banner ? settings_.bannerReadyDelay
                                                                : settings_.firstReadyDelay);
}

// False for an unknown name. A banner on screen still counts as ready, since showBanner() does not
// clear the flag.
bool AdService::isReady(const std::string& placement) const {
    const Slot* s = slot(placement);
    return s && s->ready && showing_ != placement;
}

std::vector<std::string> AdService::readyPlacements() const {
    std::vector<std::string> out;
    for (auto& s : slots_)
        if (isReady(s.placement.name)) out.push_back(s.placement.name);
    return out;
}

// Gives null when there is no scene manager, template or root, and callers must cope with that.
// The instance is marked to survive scene loads, so whoever asked for it also has to destroy it.
Object* AdService::buildFromTemplate(const std::string& name) {
    auto* scenes = world_.service<SceneManager>();
    std::shared_ptr<Template> t = scenes ? scenes->loadTemplate(name) : nullptr;
    if (!t || !t->root()) return nullptr;
    Object* o = world_.instantiate(*t->root());
    world_.dontDestroyOnLoad(o);
    return o;
}

void AdService::show(const std::string& placement) {
    Slot* s = slot(placement);
    // The order matters: the test for a missing slot must come before those that dereference it,
    // and the first reason that applies is the one reported.
    const char* why = !initialized_                       ? "the service is not initialised"
                      : !s                                ? "no such placement"
                      : s->placement.kind == Kind::Banner ? "a banner is shown with showBanner"
                      : !showing_.empty()                 ? "another advert is on screen"
                      : !s->ready                         ? "the placement is not ready"
                                                          : nullptr;
    if (why) {
        std::string message = "advert '" + placement + "' not shown: " + why;
        log::warning("adverts: " + message);
        // A refusal sends both an error and a Failed finish, so a game waiting for the end of the
        // ad is not left waiting. onAdStarted is not sent.
        notify([&](AdListener& l) { l.onAdError(message); });
        notify([&](AdListener& l) { l.onAdFinished(placement, AdResult::Failed); });
        return;
    }
    s->ready = false;
    showing_ = placement;
    showingKind_ = s->placement.kind;
    shownAt_ = now();
    // Without a template the overlay stays empty, but the ad still counts as showing and ends by
    // answer() or by the clock.
    Object* o = buildFromTemplate(showingKind_ == Kind::Rewarded ? "AdRewarded" : "AdInterstitial");
    overlay_ = Handle<Object>(o);
    // Both buttons give the same answer, so closing an ad early is reported as Skipped.
    for (const char* button : {"AdSkip", "AdClose"})
        if (auto* b = findBelow(o, button) ? findBelow(o, button)->getComponent<UiButton>() : nullptr)
            b->clickHandlers.add([this] { answer("skip"); });
    // Sets the texts at once and hides the skip button, so the first visible frame does not show
    // the template's placeholder state.
    updateOverlay(0);
    log::info("adverts: showing '" + placement + "'");
    // Comes last, when all state is set, because a listener may call back into the service.
    notify([&](AdListener& l) { l.onAdStarted(placement); });
}

void AdService::updateOverlay(double elapsed) {
    Object* o = overlay_.get();
    if (!o) return;
    const bool rewarded = showingKind_ == Kind::Rewarded;
    const double total = rewarded ? kRewardedSeconds : kInterstitialSeconds;
    // Rounds up, so the number reaches 0 only at the end: 5 s total with 3.2 s elapsed shows 2.
    // The small subtraction keeps a rounding error such as 3.0000000001 from showing as 4.
    const int left = static_cast<int>(std::ceil(std::max(0.0, total - elapsed) - 1e-9));
    if (Object* c = findBelow(o, "AdCountdown"))
        if (auto* t = c->getComponent<UiText>())
            t->text =
                rewarded ? "Reward in " + std::to_string(left) + " s" : "Closes in " + std::to_string(left);
    if (Object* p = findBelow(o, "AdProgressFill"))
        if (auto* im = p->getComponent<UiImage>())
            im->setFillAmount(static_cast<float>(std::clamp(elapsed / total, 0.0, 1.0)));
    if (Object* skip = findBelow(o, "AdSkip")) skip->setActive(elapsed >= kSkipAfterSeconds);
}

// An unknown word returns false without a log line and leaves the ad on screen.
bool AdService::answer(const std::string& how) {
    if (showing_.empty()) {
        log::warning("adverts: no advert on screen to answer '" + how + "'");
        return false;
    }
    if (how == "finish")
        finish(AdResult::Finished);
    else if (how == "skip")
        finish(AdResult::Skipped);
    else if (how == "fail")
        finish(AdResult::Failed);
    else
        return false;
    return true;
}

void AdService::finish(AdResult result) {
    // Cleared before the listeners run, so they already see no ad on screen. The name is kept
    // locally for the log and the callback.
    std::string placement = std::exchange(showing_, {});
    if (Object* o = overlay_.get()) world_.destroy(o);
    overlay_.reset();
    // The service refreshes its full-screen ads after every showing: each is announced ready again later.
    for (auto& s : slots_)
        if (s.placement.kind != Kind::Banner) {
            s.ready = false;
            s.attemptAt = now() + settings_.reloadDelay;
        }
    // Indexed by the enum value, so the order must follow AdResult: Failed 0, Skipped 1, Finished
    // 2.
    static const char* names[] = {"failed", "skipped", "finished"};
    log::info("adverts: '" + placement + "' " + names[static_cast<int>(result)]);
    notify([&](AdListener& l) { l.onAdFinished(placement, result); });
}

// Unlike show(), a refusal here is only logged; listeners are not told.
void AdService::showBanner(const std::string& placement) {
    Slot* s = slot(placement);
    if (!initialized_ || !s || s->placement.kind != Kind::Banner || !s->ready) {
        log::warning("adverts: banner '" + placement + "' not shown: it is not ready");
        return;
    }
    // An existing strip is reused. If building failed earlier, the handle is empty and the next
    // call tries again.
    if (!banner_) banner_ = Handle<Object>(buildFromTemplate("AdBanner"));
    if (Object* b = banner_.get()) {
        b->setActive(true);
        if (Object* strip = findBelow(b, "AdBannerStrip"))
            if (auto* r = strip->getComponent<UiRect>()) {
                // Anchors and pivot share one point, 1 for the top edge and 0 for the bottom, so
                // the strip lies against that edge from the inside. The position is read only
                // here, so a change takes effect at the next showBanner().
                float y = bannerPosition_ == BannerPosition::TopCenter ? 1.0f : 0.0f;
                r->anchorMin = r->anchorMax = r->pivot = {0.5f, y};
            }
    }
    bannerUp_ = true;
}

// Without a strip only the flag changes. Resetting the handle after destroying makes the next show
// build a new one.
void AdService::hideBanner(bool destroy) {
    bannerUp_ = false;
    if (Object* b = banner_.get()) {
        if (destroy) {
            world_.destroy(b);
            banner_.reset();
        } else {
            b->setActive(false);
        }
    }
}

void AdService::deliverUiEvents(World&) {
    const double t = now();
    for (auto& s : slots_) {
        // Passes over slots that are already filled, have no attempt pending, are not yet due or
        // are on screen.
        if (s.ready || s.attemptAt < 0 || t < s.attemptAt || s.placement.name == showing_) continue;
        std::uniform_real_distribution<float> draw(0.0f, 1.0f);
        // The draw is not below 0, so a fill rate of 0 never fills a slot; 0.25 fills about one
        // attempt in four.
        if (draw(fill_) < settings_.fillRate) {
            s.ready = true;
            s.attemptAt = -1;
            notify([&](AdListener& l) { l.onAdReady(s.placement.name); });
        } else {
            // At least a tenth of a second, so a reload delay of 0 does not lead to a draw on
            // every frame.
            s.attemptAt = t + std::max(0.1f, settings_.reloadDelay);
        }
    }
    // Tested after the loop because a listener told of a ready slot may have started an ad just
    // now.
    if (showing_.empty()) return;
    const double elapsed = t - shownAt_;
    const double total = showingKind_ == Kind::Rewarded ? kRewardedSeconds : kInterstitialSeconds;
    // With nobody answering, an ad whose time has run out was watched to the end.
    if (elapsed >= total)
        finish(AdResult::Finished);
    else
        updateOverlay(elapsed);
}

void AdService::fillDump(DumpJson& dump, World&) const {
    DumpJson a;
    a["ready"] = readyPlacements();
    // JSON null rather than an empty string marks that nothing is on screen.
    if (!showing().empty())
        a["showing"] = showing();
    else
        a["showing"] = nullptr;
    a["banner"] = bannerUp();
    dump["ads"] = a;
}

}  // namespace engine
