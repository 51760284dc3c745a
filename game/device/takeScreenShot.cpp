#include "game/device/takeScreenShot.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ScreenshotService.h"
#include "game/core/PrefKeys.h"

namespace game {

namespace {
constexpr char kNormal[] = "_ScreenShot-";
constexpr char kHigh[] = "_HIGH_ScreenShot-";

// A list of what may stay, so separators and control characters fall out without being named.
bool keep(unsigned char c) {
    // Bytes of multi-byte UTF-8 characters are never '/' or '.', so accented names survive.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ' ' || c >= 0x80;
}
}  // namespace

std::filesystem::path takeScreenShot::folder() {
    return folderIn(engine::Application::saveDir());
}

std::filesystem::path takeScreenShot::folderIn(const std::filesystem::path& saveDir) {
    return (saveDir.empty() ? std::filesystem::path(".") : saveDir) / "screenshots";
}

std::string takeScreenShot::safeFileName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    // Replacing byte for byte keeps the length: "A/B" becomes "A_B".
    for (char c : name) out += keep(static_cast<unsigned char>(c)) ? c : '_';
    // Only dots (or nothing) would name the folder itself or its parent.
    if (out.find_first_not_of('.') == std::string::npos) out.insert(out.begin(), '_');
    return out;
}

void takeScreenShot::onCreate() {
    // The app sets it from content/settings.json before the first scene loads.
    productName_ = engine::Application::productName();
}

void takeScreenShot::onUpdate() {
    const engine::Input* in = world().service<engine::Input>();
    if (!in) return;
    // Two separate tests, so pressing both keys in one frame asks for two pictures, each with its
    // own number.
    if (in->getKeyDown(engine::Key::G)) save(kNormal, 1);
    if (in->getKeyDown(engine::Key::H)) save(kHigh, kHighScale);
}

std::string takeScreenShot::save(std::string_view kind, int scale) {
    auto* shots = world().service<engine::ScreenshotService>();
    if (!shots) {
        engine::log::error("takeScreenShot: this run cannot take screenshots");
        return {};
    }
    const std::filesystem::path dir = folder();
    // A folder that already exists is not an error here, so this can run for every picture.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        engine::log::error("takeScreenShot: cannot make '" + dir.string() + "': " + ec.message());
        return {};
    }
    // This is the screen size before scaling, so a picture taken at scale 5 still carries the
    // plain size in its name.
    resolution = std::to_string(engine::Screen::width()) + "X" + std::to_string(engine::Screen::height());
    auto& store = engine::prefs();
    const int number = store.getInt(PrefKeys::ScreenshotNumber, PrefKeys::DefaultScreenshotNumber);
    // The joined name is cleaned as a whole, so a slash in the product name cannot add a folder
    // level.
    const std::string name =
        safeFileName(productName_ + std::string(kind) + resolution + "-" + std::to_string(number) + ".png");
    const std::string path = (dir / name).string();
    shots->requestScreenshot(path, scale);
    // The number moves on only after a request was made, so the early returns above use none up.
    // At the largest int it stays put instead of wrapping to a negative.
    store.setInt(PrefKeys::ScreenshotNumber, engine::mathf::saturatingAdd(number, 1));
    return path;
}

VELK_REFLECT(takeScreenShot, engine::Behaviour) {}

}  // namespace game
