/*
 * Offers a level in exchange for a video and records the result in the preferences. Activation
 * copies the stored level name into nextLevel and writes it into the info text; deactivation
 * searches the text for that same name to restore the placeholder. For that reason OnVideoWatched
 * advances only the stored name and leaves nextLevel alone: the menu closes right after, and the
 * old name must still be found in the text.
 */
#include "game/ads/videoUnlockLevel.h"

#include <charconv>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiText.h"
#include "game/core/PrefKeys.h"

namespace game {

namespace {
constexpr int kStarsForVideo = 3;

// An empty text names no level (and could not be put back into the info text): the first offer stands.
std::string storedNextLevel() {
    std::string s = engine::prefs().getString(PrefKeys::NextLevel, PrefKeys::DefaultNextLevel);
    return s.empty() ? std::string(PrefKeys::DefaultNextLevel) : s;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // An empty pattern would match everywhere and never end.
    if (from.empty()) return;
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}
}  // namespace

void videoUnlockLevel::onEnable() {
    Velk::onEnable();
    // Availability is asked once per activation; a video that becomes ready later does not change
    // the label until the next one.
    if (engine::UiText* b = buttonText.get())
        b->text = IsVideoAdAvailable() ? "Watch Video " : "Not Available NOW";
    nextLevel = storedNextLevel();
    if (engine::UiText* info = infoText.get()) replaceAll(info->text, Placeholder, nextLevel);
}

void videoUnlockLevel::onDisable() {
    Velk::onDisable();
    if (engine::UiText* info = infoText.get()) replaceAll(info->text, nextLevel, Placeholder);
}

void videoUnlockLevel::OnButtonClick(const Sender& sender, const EventArgs&) {
    const std::string name = sender.text();
    if (name.find("watchVideo") != std::string::npos) ShowVideoReWard();
    if (name.find("backToLevelSelection") != std::string::npos) backToLevelSelection();
}

void videoUnlockLevel::backToLevelSelection() {
    if (engine::Object* levels = LevelSelMenu.get()) levels->setActive(true);
    object()->setActive(false);
}

void videoUnlockLevel::OnVideoWatched() {
    auto& p = engine::prefs();
    // Covers a call that comes before the first activation, when no name has been read yet.
    if (nextLevel.empty()) nextLevel = storedNextLevel();
    // The level's name is itself the key its stars are stored under.
    p.setInt(nextLevel, kStarsForVideo);
    // The number is the part between the first "_" and the next one.
    const std::size_t cut = nextLevel.find('_');
    // For "Level_12_b", cut is 5 and end is 8, which gives "12"; for "Level_7" there is no second
    // "_", so the rest of the text, "7", is taken. Without any "_" the number stays empty and is
    // rejected below.
    const std::size_t end = cut == std::string::npos ? cut : nextLevel.find('_', cut + 1);
    const std::string number =
        cut == std::string::npos ? ""
                                 : nextLevel.substr(cut + 1, end == std::string::npos ? end : end - cut - 1);
    int n = 0;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), n);
    // The whole part must be a number, so "7a" fails although its 7 parses. The largest int is
    // refused because n + 1 would overflow.
    if (number.empty() || parsed.ec != std::errc{} || parsed.ptr != number.data() + number.size() ||
        n == std::numeric_limits<int>::max()) {
        // A damaged "nextLevel" is left as it is rather than turned into some other level.
        engine::log::error("videoUnlockLevel: \"" + std::string(PrefKeys::NextLevel) + "\" holds '" +
                           nextLevel + "', not Level_ and a number; the offer stays on it");
    } else {
        p.setString(PrefKeys::NextLevel, std::string(PrefKeys::LevelPrefix) + std::to_string(n + 1));
    }
    backToLevelSelection();
}

VELK_REFLECT(videoUnlockLevel, Velk) {
    t.field("infoText", &videoUnlockLevel::infoText)
        .field("buttonText", &videoUnlockLevel::buttonText)
        .field("LevelSelMenu", &videoUnlockLevel::LevelSelMenu)
        .op("OnVideoWatched", &videoUnlockLevel::OnVideoWatched);
}

}  // namespace game
