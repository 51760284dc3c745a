/*
 * Empties the handler lists of the game-wide events in one call, so that later raises reach no
 * handler bound before it. The events themselves are static and remain usable, and new handlers
 * can be added straight afterwards.
 */
#include "game/core/VelkEvents.h"

namespace game {

// Only handler lists are dropped: the two flags beside the events keep their values, and the
// button events, which live in another struct, keep their handlers. Owners may still clear their
// own subscriptions later, since removing from an emptied event does nothing.
void VelkEvents::clearAll() {
    // The list holds addresses because events cannot be copied. An event left out of it would
    // compile without complaint and keep its old handlers.
    for (VelkEvent* e : {&OnGameStart,
                         &OnGameEnd,
                         &OnGamePause,
                         &OnGameResume,
                         &OnGameExit,
                         &OnGameComplete,
                         &VelkActionCall,
                         &VelkTweenCall,
                         &PlayMenuTween,
                         &OnBackButtonPress,
                         &OnPlayerRespawn,
                         &OnPlayerDead,
                         &OnPlayerCrash,
                         &OnPlayerHealthPickup,
                         &OnPlayerCoinPickup,
                         &OnPlayerShieldPickup,
                         &OnPlayerMagnetPickup,
                         &OnPlayerTimerPickup,
                         &OnPlayerMultiplerPickup,
                         &OnPlayerBoostPickup,
                         &OnSwipeRight,
                         &OnSwipeLeft,
                         &OnSwipeUp,
                         &OnSwipeDown,
                         &AddScore,
                         &AddCoins,
                         &AddDistance,
                         &AddMutiplier,
                         &DecreaseHealth,
                         &playSound,
                         &MuteSound,
                         &PlaySingleShotSound,
                         &PlayLoopSound,
                         &StopLoopSound,
                         &OpenReview,
                         &OpenMoreGames,
                         &StartADs,
                         &showAdd,
                         &showVideo,
                         &CheckIfVideoAvailable,
                         &silentScoreSubmit,
                         &displayLeaderBoard})
        e->clear();
}

}  // namespace game
