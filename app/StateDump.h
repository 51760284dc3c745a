#pragma once
// The state dump: one JSON object per line, for tests, bots and level authors.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/DumpJson.h"

namespace engine {
class World;
}

namespace velk {

class StateDump {
  public:
    using Json = engine::DumpJson;
    // A contributor adds or fills in entries (the ride adds the player's state, the menus their state);
    // the app wiring adds those of the systems it creates.
    using Contributor = std::function<void(Json& dump, engine::World& world)>;

    StateDump();
    ~StateDump();
    StateDump(const StateDump&) = delete;
    StateDump& operator=(const StateDump&) = delete;

    void addContributor(Contributor c) { contributors_.push_back(std::move(c)); }
    // The dump of this moment; takes the log lines written since the previous one.
    Json capture(engine::World& world);
    // One line of JSON. Bytes that are not UTF-8 (a key name in a script, a saved text) become U+FFFD,
    // so a dump always writes and always parses.
    static std::string text(const Json& dump);

  private:
    std::vector<Contributor> contributors_;
    std::mutex logMutex_;  // lines may come from the background loader's thread
    std::vector<std::string> pendingLog_;
    int sink_;
};

}  // namespace velk
