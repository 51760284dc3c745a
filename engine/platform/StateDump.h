#pragma once
// The state dump: one JSON object per line, for tests, bots and level authors.
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class World;

class StateDump {
  public:
    using Json = nlohmann::ordered_json;
    // A contributor adds or fills in entries (the ride adds the player's state, the menus their state).
    using Contributor = std::function<void(Json& dump, World& world)>;

    StateDump();
    ~StateDump();
    StateDump(const StateDump&) = delete;
    StateDump& operator=(const StateDump&) = delete;

    void addContributor(Contributor c) { contributors_.push_back(std::move(c)); }
    // The dump of this moment; takes the log lines written since the previous one.
    Json capture(World& world);

    // Contributors every dump gets, registered by the systems at start-up.
    static std::vector<Contributor>& globalContributors();

  private:
    std::vector<Contributor> contributors_;
    std::mutex logMutex_;  // lines may come from the background loader's thread
    std::vector<std::string> pendingLog_;
    int sink_;
};

}  // namespace engine
