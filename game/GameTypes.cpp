#include "game/Game.h"

// Every VELK_ENUM, VELK_RECORD and VELK_REFLECT of game/, by the name it was given: a new type adds its
// line here (the registry test fails for one that is missing).
#define VELK_GAME_ENUMS(X) \
    X(ActionState)         \
    X(ActionType)          \
    X(AxisOption)          \
    X(ButtonType)          \
    X(Ease)                \
    X(FadeType)            \
    X(followplayerState)   \
    X(Generationtype)      \
    X(OtherObject)         \
    X(PlayerStates)        \
    X(ReferencePoint)      \
    X(scorecardstates)     \
    X(Space)               \
    X(TargetFindMedhtod)   \
    X(TaskType)            \
    X(TweenerType)

#define VELK_GAME_RECORDS(X) \
    X(InAppDataLayout)       \
    X(JointData)             \
    X(MenuDialog)            \
    X(MenuTween)             \
    X(MotionVector)          \
    X(players)               \
    X(SoundsAndName)

#define VELK_GAME_TYPES(X)        \
    X(AdHelper)                   \
    X(AdsManager)                 \
    X(AllLevelsUnlock)            \
    X(AutoMoveAndRotate)          \
    X(BgMusicHandler)             \
    X(bikeController)             \
    X(blinkingText)               \
    X(CameraController)           \
    X(CameraShake)                \
    X(CoinPickup)                 \
    X(CoinsUiPunch)               \
    X(ControllerSelection)        \
    X(ControlsPanel)              \
    X(CreditScene)                \
    X(cullFixer)                  \
    X(CurveController)            \
    X(EditorRide)                 \
    X(EditorStartMenu)            \
    X(EditorView)                 \
    X(ExitScript)                 \
    X(FPSCounter)                 \
    X(GameController)             \
    X(GameEnd)                    \
    X(GameManager)                \
    X(GameOverScript)             \
    X(GhostRace)                  \
    X(Gradient)                   \
    X(IKControl)                  \
    X(InAppDesigner)              \
    X(INGameUI)                   \
    X(InputController)            \
    X(JoystickController)         \
    X(lerping)                    \
    X(LevelButtonCreator)         \
    X(LevelButtonRecord)          \
    X(LevelSelector)              \
    X(LevelSelectScript)          \
    X(LevelStatsRecorder)         \
    X(LevelUnLocker)              \
    X(Loading)                    \
    X(MainLevelSelect)            \
    X(MainMenu)                   \
    X(MaterialRandomChanger)      \
    X(MedalBadge)                 \
    X(MenuBackButton)             \
    X(Menus)                      \
    X(MenusTweenHolder)           \
    X(MeterialcolorChange)        \
    X(MyLevelsList)               \
    X(ObjectCreatorOnScene)       \
    X(ObjectRotate)               \
    X(OpenURL)                    \
    X(pingPongRotate)             \
    X(PlayerSelectionMenu)        \
    X(PoolManager)                \
    X(QualityManager)             \
    X(RagDollDataCopier)          \
    X(RagDollEnabler)             \
    X(ReflectionSetiings)         \
    X(ReflectionTargetToParse)    \
    X(ReplayList)                 \
    X(RestartLevel)               \
    X(RideUpgrades)               \
    X(SaveReplayButton)           \
    X(ScoreCardMedal)             \
    X(SetRandomTextureToMaterial) \
    X(SettingsPage)               \
    X(ShowAdsButton)              \
    X(ShowRewardedAds)            \
    X(SkyRotate)                  \
    X(SmoothFollow)               \
    X(smoothRandomNoise)          \
    X(SoundController)            \
    X(SoundOnOffScript)           \
    X(Splash)                     \
    X(SplashScreen)               \
    X(StoreMenuScript)            \
    X(StoreUpgradeHandler)        \
    X(takeScreenShot)             \
    X(ThrowBall)                  \
    X(Thrower)                    \
    X(TotalCurrency)              \
    X(TouchPadsSwitch)            \
    X(TrignometricMovement)       \
    X(TrignometricScale)          \
    X(Tutorial)                   \
    X(UnlockLevel)                \
    X(Velk)                       \
    X(VelkAction)                 \
    X(VelkButton)                 \
    X(VelkResolutionManager)      \
    X(VelkTimer)                  \
    X(VelkTweener)                \
    X(VelkUIFadeOutNIn)           \
    X(videoUnlockLevel)           \
    X(WatchVideoToContinueGame)   \
    X(WatchVideoToGetCoins)

namespace game {

// X(Ease) turns into void velkRegister_Ease();. The declarations must stay outside the unnamed
// namespace below: inside it they would name functions local to this source file, and the
// definitions elsewhere would not match them.
#define VELK_DECLARE(Type) void velkRegister_##Type();
VELK_GAME_ENUMS(VELK_DECLARE)
VELK_GAME_RECORDS(VELK_DECLARE)
VELK_GAME_TYPES(VELK_DECLARE)
#undef VELK_DECLARE

namespace {

// Explicit calls give one fixed order, which static initialisers spread over several source files
// would not have. They also refer to each type's registration function, so a linker that takes the
// game from a static library cannot leave out the object files that define them.
void registerAll() {
#define VELK_CALL(Type) velkRegister_##Type();
    VELK_GAME_ENUMS(VELK_CALL)
    VELK_GAME_RECORDS(VELK_CALL)
    VELK_GAME_TYPES(VELK_CALL)
#undef VELK_CALL
}

}  // namespace

// The static's initialiser runs on the first call, and a second thread arriving meanwhile waits
// for it to finish. The comma expression gives the void call a value to store. Should registerAll
// throw, the static stays uninitialised and the next call runs the whole list again.
void registerTypes() {
    // Registering twice would replace type records that loaded scenes still point to.
    [[maybe_unused]] static const bool done = (registerAll(), true);
}

}  // namespace game
