#include "game/Game.h"

#include "game/ads/AdsManager.h"
#include "game/audio/BgMusicHandler.h"
#include "game/audio/SoundController.h"
#include "game/controls/CameraShake.h"
#include "game/controls/CurveController.h"
#include "game/controls/INGameUI.h"
#include "game/controls/InputController.h"
#include "game/controls/JoystickController.h"
#include "game/controls/TouchPadsSwitch.h"
#include "game/core/Velk.h"
#include "game/core/VelkEvents.h"
#include "game/device/AutoQuality.h"
#include "game/device/VelkResolutionManager.h"
#include "game/editor/EditorSession.h"
#include "game/ghost/GhostFiles.h"
#include "game/ghost/GhostRace.h"
#include "game/menus/Menus.h"
#include "game/pickups/CoinPickup.h"
#include "game/progression/Medals.h"
#include "game/progression/TotalCurrency.h"
#include "game/replays/ReplayDump.h"
#include "game/ride/GameController.h"
#include "game/ride/RideDump.h"
#include "game/settings/PlayerSettings.h"

namespace game {

void resetStatics() {
    VelkEvents::clearAll();
    VelkEvents::isEffectsEnabled = true;
    VelkEvents::isVideoAvailableToShow = false;
    Velk::GameRestart = false;
    Velk::PlayerHealth = 0;
    Velk::Reverse = false;
    Velk::BounsCoins = 0;
    Velk::RetryCountLeft = 0;
    Velk::TotalRetryCount = 5;
    Velk::PlayerTrans = {};
    Menus::currentMenu = MenuStates::mainMenu;
    Menus::previousMenu = MenuStates::mainMenu;
    TotalCurrency::Static = {};
    BgMusicHandler::reset();
    SoundController::engineSound = {};
    CameraShake::shake = 0;
    InputController::Static = {};
    TouchPadsSwitch::touchSeen = false;
    JoystickController::axis = {0, 0};
    CurveController::Static = {};
    INGameUI::currentRaceTime = 0;
    GameController::Static = {};
    GameController::isGameEnd = false;
    VelkResolutionManager::OnlyOnce = false;
    AutoQuality::reset();
    AdsManager::instacne = {};
    GhostFiles::setFolder({});
    Medals::reset();
    EditorSession::reset();
}

void fillDump(engine::DumpJson& dump, engine::World& world) {
    fillRideDump(dump, world);
    fillReplayDump(dump, world);
    fillMenuDump(dump, world);
    CoinPickup::fillDump(dump, world);
    GhostRace::fillDump(dump, world);
    PlayerSettings::fillDump(dump);
    AutoQuality::fillDump(dump, world);
}

}  // namespace game
