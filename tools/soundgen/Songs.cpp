/*
 * Describes the music as data: the functions fill in tempo, mix settings and tracks, and the
 * sequencer later turns them into sound. Patterns are text, written out or assembled from chord
 * names by two small helpers, and must fill the song a whole number of times. Track values are
 * positional: instrument, pattern, beats per step, gain, pan, reverb send, echo send. Fixed seeds
 * give a song the same random details on each render.
 */
#include "tools/soundgen/Songs.h"

#include <initializer_list>
#include <string>

namespace soundgen {
namespace {

namespace in = instruments;

std::string repeat(const std::string& bar, int times) {
    std::string out;
    // The spaces round the bar mark matter, since the pattern is later split on whitespace. Zero
    // repeats give an empty string, which the sequencer rejects as a pattern.
    for (int i = 0; i < times; ++i) out += bar + " | ";
    return out;
}

// One bar per chord, each bar `bar` with "R" replaced by the chord's token.
std::string perChord(std::initializer_list<const char*> chords, const std::string& bar) {
    std::string out;
    for (const char* chord : chords) {
        std::string b = bar;
        // The search resumes after the inserted text, so an R inside a chord would not be replaced
        // again. For "R R" and "A2", the first replacement gives "A2 R", `at` moves to 1 and the
        // next match is at 3.
        for (std::size_t at = b.find('R'); at != std::string::npos; at = b.find('R', at + 1)) {
            b.replace(at, 1, chord);
            at += std::string(chord).size() - 1;
        }
        out += b + " | ";
    }
    return out;
}

// Chip-tune ride in A minor, bright and quick.
Song chipRide() {
    Song s;
    s.name = "BG_Music1";
    s.bpm = 150;
    s.bars = 8;
    s.seed = 11;
    s.rmsDb = -15.5f;
    s.echoBeats = 0.75;
    const auto chords = {"A2", "F2", "C3", "G2", "A2", "F2", "G2", "E2"};
    std::string bass;
    for (const char* root : chords) {
        std::string up = root;
        // Raises the root an octave by bumping its last character, "A2" to "A3". This relies on
        // the name ending in a single octave digit below 9.
        up.back() = static_cast<char>(up.back() + 1);
        // Two half-beat steps repeated four times make one 4-beat bar, so the eight roots fill the
        // eight bars.
        bass += repeat(std::string(root) + " " + up, 4);
    }
    s.tracks.push_back({in::chipBass, bass, 0.5, 0.9f, 0.0f, 0.05f, 0.0f});
    // The entries are four-note runs, not chords: the notes are separated by spaces and play in
    // turn. Four runs of quarter-beat steps fill a bar.
    const std::string arp = perChord({"A4 C5 E5 C5", "F4 A4 C5 A4", "C5 E5 G5 E5", "G4 B4 D5 B4",
                                      "A4 C5 E5 C5", "F4 A4 C5 A4", "G4 B4 D5 B4", "E4 G#4 B4 G#4"},
                                     "R R R R");
    s.tracks.push_back({in::chipLead, arp, 0.25, 0.28f, -0.45f, 0.15f, 0.0f});
    // Eight bars of eight half-beat steps, 32 beats in all, so the tune plays once per loop. A
    // changed bar must keep its eight tokens.
    const std::string lead =
        "A4 . C5 . E5 - D5 C5 | C5 - A4 - F4 . A4 C5 | E5 . G5 . E5 - D5 C5 | D5 - - - B4 . G4 . | "
        "A4 . C5 . E5 - A5 - | G5 F5 E5 D5 C5 - A4 - | B4 . D5 . G5 - F5 D5 | E5 - - - G#4 - B4 - |";
    s.tracks.push_back({in::chipLead, lead, 0.5, 0.7f, 0.3f, 0.2f, 0.35f});
    // The drum patterns are one bar of sixteen quarter-beat steps and repeat eight times.
    s.tracks.push_back({in::kick, "x . . . . . x . x . . . . . . .", 0.25, 0.9f, 0.0f, 0.0f, 0.0f});
    s.tracks.push_back({in::snare, ". . . . x . . . . . . . x . . o", 0.25, 0.55f, 0.05f, 0.2f, 0.0f});
    s.tracks.push_back({in::hat, "x . o . x . o . x . o . x . o x", 0.25, 0.4f, 0.25f, 0.0f, 0.0f});
    return s;
}

// Slow, swung and warm: electric piano on falling seventh chords.
Song lazyAfternoon() {
    Song s;
    s.name = "BG_Music2";
    s.bpm = 100;
    s.bars = 4;
    // Swing is a fraction of the track's own step, so at this tempo the half-beat parts lag by 66
    // ms on odd steps and the quarter-beat drums by 33 ms.
    s.swing = 0.22f;
    s.seed = 22;
    s.roomSize = 0.75f;
    s.rmsDb = -17.0f;
    // The chord sounds twice a bar, held for three half-beat steps each time, and the last two
    // steps rest.
    const std::string keys =
        perChord({"F3+A3+C4+E4", "E3+G3+B3+D4", "D3+F3+A3+C4", "C3+E3+G3+B3"}, "R - - R - - . .");
    s.tracks.push_back({in::electricPiano, keys, 0.5, 0.75f, -0.2f, 0.35f, 0.0f});
    const std::string bass = perChord({"F2", "E2", "D2", "C2"}, "R - - . . R R -");
    s.tracks.push_back({in::subBass, bass, 0.5, 0.35f, 0.0f, 0.0f, 0.0f});
    const std::string melody =
        "C5 - A4 - . . G4 A4 | B4 - - - . . . . | A4 - F4 - . . E4 F4 | G4 - - - E4 - - - |";
    s.tracks.push_back({in::flute, melody, 0.5, 0.6f, 0.25f, 0.4f, 0.25f});
    s.tracks.push_back({in::kick, "x . . . . . . . . . x . . . . .", 0.25, 0.55f, 0.0f, 0.0f, 0.0f});
    s.tracks.push_back({in::snare, ". . . . x . . . . . . . x . . .", 0.25, 0.3f, 0.0f, 0.35f, 0.0f});
    s.tracks.push_back({in::hat, "x . o . x . o . x . o . x . o o", 0.25, 0.3f, 0.3f, 0.05f, 0.0f});
    return s;
}

// Plucked strings over G D Em C with a whistled tune, outdoors.
Song campfire() {
    Song s;
    s.name = "BG_Music3";
    s.bpm = 96;
    s.bars = 4;
    s.seed = 33;
    s.rmsDb = -17.0f;
    // The chord entries are eight-note runs up and down the strings. Played twice at a quarter
    // beat per note, a run fills its bar.
    const std::string arp = perChord({"G3 B3 D4 G4 B4 G4 D4 B3", "D3 F#3 A3 D4 F#4 D4 A3 F#3",
                                      "E3 G3 B3 E4 G4 E4 B3 G3", "C3 E3 G3 C4 E4 C4 G3 E3"},
                                     "R R");
    s.tracks.push_back({in::pluck, arp, 0.25, 0.75f, -0.35f, 0.3f, 0.0f});
    // The root on the last half beat leads into the next bar, and in the final bar it leads back
    // to the loop's start.
    const std::string bass = perChord({"G2", "D2", "E2", "C2"}, "R - - - R - . R");
    s.tracks.push_back({in::subBass, bass, 0.5, 0.3f, 0.1f, 0.0f, 0.0f});
    const std::string whistle =
        "D5 - B4 - G4 - A4 B4 | A4 - - - F#4 - - - | G4 - B4 - E5 - D5 B4 | C5 - B4 - A4 - - - |";
    s.tracks.push_back({in::flute, whistle, 0.5, 0.5f, 0.3f, 0.35f, 0.2f});
    s.tracks.push_back({in::shaker, "x o o o x o o o x o o o x o x o", 0.25, 0.35f, 0.4f, 0.1f, 0.0f});
    s.tracks.push_back({in::kick, "x . . . . . . . x . . . . . . .", 0.25, 0.4f, 0.0f, 0.0f, 0.0f});
    s.tracks.push_back({in::rim, ". . . . x . . . . . . . x . . .", 0.25, 0.35f, -0.15f, 0.2f, 0.0f});
    return s;
}

// Night drive: pulsing bass, wide pad, singing saw lead, four on the floor.
Song nightDrive() {
    Song s;
    s.name = "BG_Music4";
    s.bpm = 160;
    s.bars = 8;
    s.seed = 44;
    s.roomSize = 0.8f;
    // The echo comes a beat and a half later, 0.5625 s at this tempo.
    s.echoBeats = 1.5;
    s.rmsDb = -15.5f;
    std::string bass;
    for (const char* root : {"E2", "E2", "C2", "C2", "G2", "G2", "D2", "D2"}) {
        std::string up = root;
        up.back() = static_cast<char>(up.back() + 1);
        // Eight half-beat steps with the octave on the third and seventh, which puts the jumps on
        // beats two and four.
        bass += std::string(root) + " " + root + " " + up + " " + root + " " + root + " " + root + " " + up +
                " " + root + " | ";
    }
    s.tracks.push_back({in::synthBass, bass, 0.5, 0.5f, 0.0f, 0.0f, 0.0f});
    std::string pad;
    // A chord lasts two bars of one-beat steps. The hold carries across the bar mark because the
    // parser skips those marks, so the chord sounds as one note of eight steps and not two of
    // four.
    for (const char* chord : {"E3+G3+B3+E4", "C3+E3+G3+C4", "G3+B3+D4+G4", "D3+F#3+A3+D4"})
        pad += std::string(chord) + " - - - | - - - - | ";
    s.tracks.push_back({in::pad, pad, 1.0, 0.55f, 0.0f, 0.4f, 0.0f});
    const std::string lead =
        "B4 - - - G4 - E4 - | F#4 - G4 - A4 - B4 - | C5 - - - B4 - G4 - | E4 - - - - - . . | "
        "D5 - - - B4 - G4 - | A4 - B4 - D5 - E5 - | F#5 - - - E5 - D5 - | A4 - - - - - . . |";
    s.tracks.push_back({in::sawLead, lead, 0.5, 0.55f, 0.15f, 0.3f, 0.4f});
    s.tracks.push_back({in::kick, "x . . . x . . . x . . . x . . .", 0.25, 0.85f, 0.0f, 0.0f, 0.0f});
    s.tracks.push_back({in::snare, ". . . . X . . . . . . . X . . .", 0.25, 0.5f, 0.0f, 0.45f, 0.0f});
    // The hits fall halfway between the kicks, on the half beats.
    s.tracks.push_back({in::openHat, ". . x . . . x . . . x . . . x .", 0.25, 0.25f, -0.3f, 0.1f, 0.0f});
    return s;
}

// Rolling marimba and off-beat keys on a sunny shore.
Song islandHop() {
    Song s;
    s.name = "BG_Music5";
    s.bpm = 90;
    s.bars = 4;
    s.seed = 55;
    s.rmsDb = -16.5f;
    // The run keeps half-beat steps without a rest, 32 in four bars, and its notes overlap because
    // a marimba note rings for a second whatever its step length.
    const std::string marimba =
        "C5 E5 G5 E5 A5 G5 E5 C5 | A4 C5 E5 C5 G5 E5 C5 A4 | F4 A4 C5 F5 E5 C5 A4 F4 | G4 B4 D5 G5 F5 D5 B4 "
        "G4 |";
    s.tracks.push_back({in::marimba, marimba, 0.5, 0.75f, -0.25f, 0.25f, 0.0f});
    const std::string bells = "E6 . . . . . . . | C6 . . . . . . . | A5 . . . . . . . | B5 . . . D6 . . . |";
    s.tracks.push_back({in::bell, bells, 0.5, 0.35f, 0.45f, 0.4f, 0.3f});
    // The chords fall on the second half of the beats, leaving the beats themselves to other
    // parts.
    const std::string skank = perChord({"C4+E4+G4", "A3+C4+E4", "F3+A3+C4", "G3+B3+D4"}, ". R . R . R . R");
    s.tracks.push_back({in::electricPiano, skank, 0.5, 0.3f, 0.3f, 0.2f, 0.0f});
    const std::string bass = perChord({"C3", "A2", "F2", "G2"}, "R - . R . . R -");
    s.tracks.push_back({in::subBass, bass, 0.5, 0.35f, 0.0f, 0.0f, 0.0f});
    s.tracks.push_back({in::shaker, "x o x o x o x o x o x o x o x o", 0.25, 0.3f, -0.4f, 0.1f, 0.0f});
    // The kick and the rim below share a single hit on beat three; the bass and shaker mark the
    // start of the bar.
    s.tracks.push_back({in::kick, ". . . . . . . . x . . . . . . .", 0.25, 0.5f, 0.0f, 0.0f, 0.0f});
    s.tracks.push_back({in::rim, ". . . . . . . . x . . . . . . .", 0.25, 0.4f, 0.1f, 0.25f, 0.0f});
    return s;
}

}  // namespace

// Builds the songs anew on each call, in the order of the numbers in their names.
std::vector<Song> musicSongs() {
    return {chipRide(), lazyAfternoon(), campfire(), nightDrive(), islandHop()};
}

// A slow pad with a few bell notes: the menu's quiet bed.
Song mainMenuSong() {
    Song s;
    s.name = "MainMenuBG";
    s.bpm = 120;
    s.bars = 4;
    s.seed = 66;
    s.roomSize = 0.85f;
    s.rmsDb = -21.0f;
    // The tracks are still mixed in stereo and then averaged, so pan affects level: the bell at
    // 0.3 comes out about 3 % quieter than if centred.
    s.mono = true;
    std::string pad;
    // Wide four-note voicings, one per bar of one-beat steps. The pad's long release carries a
    // chord into the next, and the last one's tail wraps into the first.
    for (const char* chord : {"C3+G3+B3+E4", "A2+E3+G3+C4", "F2+C3+E3+A3", "G2+D3+F3+B3"})
        pad += std::string(chord) + " - - - | ";
    s.tracks.push_back({in::pad, pad, 1.0, 0.6f, 0.0f, 0.5f, 0.0f});
    // One-beat steps with many rests; the bell rings two seconds, a whole bar here, so the notes
    // overlap despite the gaps.
    const std::string bells = "E5 . G5 . | . . C6 . | A5 . . . | . G5 . D5 |";
    s.tracks.push_back({in::bell, bells, 1.0, 0.25f, 0.3f, 0.6f, 0.3f});
    return s;
}

}  // namespace soundgen
