#pragma once
#include "game/core/VelkEvent.h"

namespace game {

// The game-wide message board. Static members only, in their declared order; they live for the whole
// run and survive scene loads. Several events are raised with no listener, and some are never raised:
// a service that wants to answer them subscribes like any other behaviour.
class VelkEvents {
  public:
    VelkEvents() = delete;

    // The device may run the costly visual effects.
    static inline bool isEffectsEnabled = true;
    static constinit inline VelkEvent OnGameStart;
    static constinit inline VelkEvent OnGameEnd;
    static constinit inline VelkEvent OnGamePause;
    static constinit inline VelkEvent OnGameResume;
    static constinit inline VelkEvent OnGameExit;
    static constinit inline VelkEvent OnGameComplete;
    static constinit inline VelkEvent VelkActionCall;  // sender: a script identifier
    static constinit inline VelkEvent VelkTweenCall;   // sender: a tween name
    static constinit inline VelkEvent PlayMenuTween;   // sender: a menu tween group name
    static constinit inline VelkEvent OnBackButtonPress;
    static constinit inline VelkEvent OnPlayerRespawn;
    static constinit inline VelkEvent OnPlayerDead;
    // A crash into an obstacle or a fall, as it happens (the respawn comes later, if at all).
    static constinit inline VelkEvent OnPlayerCrash;
    static constinit inline VelkEvent OnPlayerHealthPickup;
    static constinit inline VelkEvent OnPlayerCoinPickup;
    static constinit inline VelkEvent OnPlayerShieldPickup;
    static constinit inline VelkEvent OnPlayerMagnetPickup;
    static constinit inline VelkEvent OnPlayerTimerPickup;
    static constinit inline VelkEvent OnPlayerMultiplerPickup;
    static constinit inline VelkEvent OnPlayerBoostPickup;
    static constinit inline VelkEvent OnSwipeRight;
    static constinit inline VelkEvent OnSwipeLeft;
    static constinit inline VelkEvent OnSwipeUp;
    static constinit inline VelkEvent OnSwipeDown;
    static constinit inline VelkEvent AddScore;  // sender: a whole number
    static constinit inline VelkEvent AddCoins;  // sender: a whole number
    static constinit inline VelkEvent AddDistance;
    static constinit inline VelkEvent AddMutiplier;
    static constinit inline VelkEvent DecreaseHealth;
    static constinit inline VelkEvent playSound;
    static constinit inline VelkEvent MuteSound;
    static constinit inline VelkEvent PlaySingleShotSound;  // sender: a sound name
    static constinit inline VelkEvent PlayLoopSound;        // sender: a loop name
    static constinit inline VelkEvent StopLoopSound;        // sender: a loop name
    static constinit inline VelkEvent OpenReview;
    static constinit inline VelkEvent OpenMoreGames;
    static constinit inline VelkEvent StartADs;
    static constinit inline VelkEvent showAdd;                // sender: the raising object's name, or nothing
    static constinit inline VelkEvent showVideo;              // sender: the raising object's name, or nothing
    static constinit inline VelkEvent CheckIfVideoAvailable;  // sender: the asking behaviour, or nothing
    // The answer to CheckIfVideoAvailable for askers that pass no sender.
    static inline bool isVideoAvailableToShow = false;
    static constinit inline VelkEvent silentScoreSubmit;  // sender: the score, a whole number
    static constinit inline VelkEvent displayLeaderBoard;

    // Every event above; a new event joins this list in VelkEvents.cpp too.
    static void clearAll();
};

}  // namespace game
