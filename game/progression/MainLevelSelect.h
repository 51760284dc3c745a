#pragma once
// The world list: each world button slides the list away and brings that world's level list forward.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Velk.h"

namespace game {

struct WorldInfo;

class MainLevelSelect : public Velk {
  public:
    engine::Handle<engine::Object> AirportMenu;
    engine::Handle<engine::Object> JungleMenu;
    engine::Handle<engine::Object> WaterLevels;
    engine::Handle<engine::Object> SkyLevels;

    void OnButtonClick(const Sender& sender, const EventArgs& args) override;
    void LoadAirportLevels();
    void LoadJungleLevels();
    void LoadWaterLevels();
    void LoadSkyLevels();

  private:
    void openWorld(const WorldInfo& world, engine::Object* panel);
};

}  // namespace game
