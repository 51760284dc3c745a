/*
 * Turns a press on a world button into the switch from the world list to that world's level list.
 * The sender's text picks one of four load methods, each pairing a row of the world table with a
 * panel, and openWorld stores the row's area before it moves the menus and their shared state.
 */
#include "game/progression/MainLevelSelect.h"

#include "engine/core/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "game/core/PrefKeys.h"
#include "game/menus/Menus.h"
#include "game/progression/Worlds.h"

namespace game {

namespace {
// Rows are taken by position without a range check: 0 Airport, 1 Jungle, 2 Water, 3 Sky. The order
// of the table must therefore agree with the load methods below.
const WorldInfo& worldRow(int i) {
    int n;
    return Worlds::all(n)[i];
}
}  // namespace

void MainLevelSelect::OnButtonClick(const Sender& sender, const EventArgs&) {
    const std::string* name = sender.textValue();
    // A sender without text is ignored, and so is a text that matches none of the worlds.
    if (!name) return;
    if (*name == "Airport")
        LoadAirportLevels();
    else if (*name == "Jungle")
        LoadJungleLevels();
    else if (*name == "Water")
        LoadWaterLevels();
    else if (*name == "Sky")
        LoadSkyLevels();
}

void MainLevelSelect::LoadAirportLevels() {
    openWorld(worldRow(0), AirportMenu.get());
}
void MainLevelSelect::LoadJungleLevels() {
    openWorld(worldRow(1), JungleMenu.get());
}
void MainLevelSelect::LoadWaterLevels() {
    openWorld(worldRow(2), WaterLevels.get());
}
void MainLevelSelect::LoadSkyLevels() {
    openWorld(worldRow(3), SkyLevels.get());
}

void MainLevelSelect::openWorld(const WorldInfo& w, engine::Object* panel) {
    engine::prefs().setInt(PrefKeys::Area, w.area);
    Menus::playMenuTween("LevelSelection");
    Menus::openPanel(panel, w.group);
    Menus::currentMenu = w.state;
    Menus::previousMenu = MenuStates::LevelSelection;
}

VELK_REFLECT(MainLevelSelect, Velk) {
    t.field("AirportMenu", &MainLevelSelect::AirportMenu)
        .field("JungleMenu", &MainLevelSelect::JungleMenu)
        .field("WaterLevels", &MainLevelSelect::WaterLevels)
        .field("SkyLevels", &MainLevelSelect::SkyLevels)
        .op("LoadAirportLevels", &MainLevelSelect::LoadAirportLevels)
        .op("LoadJungleLevels", &MainLevelSelect::LoadJungleLevels)
        .op("LoadWaterLevels", &MainLevelSelect::LoadWaterLevels)
        .op("LoadSkyLevels", &MainLevelSelect::LoadSkyLevels);
}

}  // namespace game
