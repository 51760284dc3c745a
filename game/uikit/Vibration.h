#pragma once
// The buttons' short buzz, through the platform's vibrator stand-in.
namespace game {

class Vibration {
  public:
    Vibration() = delete;
    static void Vibrate(long milliseconds);
    static void Cancel();
};

}  // namespace game
