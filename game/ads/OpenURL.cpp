#include "game/ads/OpenURL.h"

#include "engine/core/Reflection.h"
#include "engine/platform/LinkOpener.h"

namespace game {

void OpenURL::openURL(const std::string& url) {
    // The opener takes only web and store links, and never through a shell.
    engine::LinkOpener::open(url);
}

VELK_REFLECT(OpenURL, engine::Behaviour) {
    t.op("openURL", &OpenURL::openURL);
}

}  // namespace game
