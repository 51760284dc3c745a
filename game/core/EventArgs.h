#pragma once

namespace game {

// The argument record every hub handler receives. It carries nothing: the payload travels in the Sender.
struct EventArgs {};

}  // namespace game
