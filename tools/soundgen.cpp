// Synthesises every sound the game plays and writes them as 16-bit WAV files:
//   velk_soundgen OUTPUT_DIR
// The output depends on nothing but this code, so every build makes the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/soundgen/Ambience.h"
#include "tools/soundgen/Effects.h"
#include "tools/soundgen/Songs.h"

namespace {

// One output file: name is the stem that main extends with .wav, and make builds the signal only
// when called, so main holds one finished sound at a time.
struct Entry {
    std::string name;
    std::function<soundgen::Signal()> make;
};

std::vector<Entry> catalogue() {
    using namespace soundgen;
    std::vector<Entry> all = {
        {"EngineSound", engineLoop},
        {"Click", click},
        {"Coin", coin},
        {"ObstacleHit", obstacleHit},
        {"PlayerDeath", playerDeath},
        {"GameComplete", gameComplete},
        {"GameOver", gameOver},
        {"GameEnd", gameEnd},
        {"AirportLevel", airportAmbience},
        {"ForestLevel", forestAmbience},
        {"WaterLevel", waterAmbience},
        {"MainMenuBG", [] { return renderSong(mainMenuSong()); }},
    };
    // Capturing song by value gives the entry its own copy, so make can still run after this
    // function has returned and the loop's reference is gone.
    for (const Song& song : musicSongs()) all.push_back({song.name, [song] { return renderSong(song); }});
    return all;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: velk_soundgen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // The error_code overload reports failure through ec instead of throwing, which matters
    // because this call stands outside the try block. A directory that already exists leaves ec
    // clear.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "velk_soundgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    try {
        std::size_t totalBytes = 0;
        // Files are written in catalogue order, and the first failure ends the run with status 1,
        // leaving the earlier files in place.
        for (const Entry& e : catalogue()) {
            const soundgen::Signal s = e.make();
            const std::string path = (dir / (e.name + ".wav")).string();
            std::string error;
            if (!soundgen::writeWav(path, s, &error)) {
                std::fprintf(stderr, "velk_soundgen: %s\n", error.c_str());
                return 1;
            }
            // A 44-byte header plus two bytes per 16-bit sample, so 1000 samples count as 2044
            // bytes.
            totalBytes += 44 + s.samples.size() * 2;
            std::printf("%-13s %6.2f s %s\n", e.name.c_str(), double(s.frames()) / soundgen::kRate,
                        s.channels == 1 ? "mono" : "stereo");
        }
        std::printf("%.1f MB in %s\n", double(totalBytes) / 1e6, dir.c_str());
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "velk_soundgen: %s\n", ex.what());
        return 1;
    }
    return 0;
}
