#pragma once
// The five background-music loops and the main-menu bed, as sequencer songs.
#include <vector>

#include "tools/soundgen/Sequencer.h"

namespace soundgen {

std::vector<Song> musicSongs();  // BG_Music1 … BG_Music5, in order
Song mainMenuSong();

}  // namespace soundgen
