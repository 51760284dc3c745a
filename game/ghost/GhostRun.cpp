/*
 * Stores a ride as one flat array of poses, a row of tracks per sample, and converts it to and
 * from a compact byte string. Encoding writes a header, then for each sample two bit masks and the
 * poses that changed, and ends with a checksum of all that came before. Decoding verifies the
 * checksum first, then reads the same fields in the same order, so a change to one side needs the
 * same change to the other and a new version number. Any failed read gives up the whole run with a
 * reason.
 */
#include "game/ghost/GhostRun.h"

#include <array>
#include <bit>
#include <cmath>

#include "engine/time/Time.h"

namespace game {

namespace {

constexpr std::string_view kMagic = "VELKGHST";

// Little-endian whatever the host, so a ghost moves between machines.
class Writer {
  public:
    void u8(std::uint8_t v) { out.push_back(static_cast<char>(v)); }
    // The low byte goes first, and `u32` builds on this: 0x12345678 is written as 78 56 34 12.
    void u16(std::uint16_t v) { u8(v & 0xff), u8(v >> 8); }
    void u32(std::uint32_t v) { u16(v & 0xffff), u16(v >> 16); }
    void f32(float v) { u32(std::bit_cast<std::uint32_t>(v)); }
    void text(const std::string& s) {
        // The length takes one byte and no terminator follows, so a name must have at most 255
        // bytes to read back whole.
        u8(static_cast<std::uint8_t>(s.size()));
        out += s;
    }
    std::string out;
};

class Reader {
  public:
    // Holds a view, not a copy, so the bytes must outlive the reader. A read returns false when
    // too few bytes are left, and its output must not be used then.
    explicit Reader(std::string_view b) : bytes(b) {}
    bool u8(std::uint8_t& v) {
        if (at >= bytes.size()) return false;
        v = static_cast<std::uint8_t>(bytes[at++]);
        return true;
    }
    bool u16(std::uint16_t& v) {
        std::uint8_t a, b;
        if (!u8(a) || !u8(b)) return false;
        v = static_cast<std::uint16_t>(a | (b << 8));
        return true;
    }
    bool u32(std::uint32_t& v) {
        std::uint16_t a, b;
        if (!u16(a) || !u16(b)) return false;
        v = a | (static_cast<std::uint32_t>(b) << 16);
        return true;
    }
    bool f32(float& v) {
        std::uint32_t u;
        if (!u32(u)) return false;
        v = std::bit_cast<float>(u);
        // NaN and infinities are refused here, so they cannot reach a decoded pose.
        return std::isfinite(v);
    }
    bool text(std::string& s) {
        std::uint8_t n;
        // `at` does not pass the end, so the subtraction cannot wrap round.
        if (!u8(n) || bytes.size() - at < n) return false;
        s.assign(bytes.substr(at, n));
        at += n;
        return s.find('\0') == std::string::npos;
    }
    std::string_view bytes;
    size_t at = 0;
};

// Track 10 is bit 2 of byte 1.
bool bit(const std::vector<std::uint8_t>& mask, int i) {
    return (mask[static_cast<size_t>(i) / 8] >> (i % 8)) & 1;
}

void setBit(std::vector<std::uint8_t>& mask, int i) {
    mask[static_cast<size_t>(i) / 8] |= static_cast<std::uint8_t>(1 << (i % 8));
}

}  // namespace

// Table-driven, a byte at a time with the lowest bit first. The table is built on the first call
// and shared by later ones.
std::uint32_t ghostChecksum(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (char ch : bytes) c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

float GhostRun::duration() const {
    // The first sample is at time zero, so three samples span two steps.
    return sampleCount() > 0 ? static_cast<float>(sampleCount() - 1) * engine::Time::kFixedStep : 0.0f;
}

void GhostRun::addSample(const std::vector<GhostPose>& poses, const std::vector<bool>& shown) {
    // Short input is filled with default, hidden entries, so each call adds exactly one row.
    // `index` and `sampleCount` divide the arrays by the track count, so `tracks` must be set
    // before the first sample and keep its size afterwards.
    for (size_t i = 0; i < tracks.size(); ++i) {
        poses_.push_back(i < poses.size() ? poses[i] : GhostPose{});
        shown_.push_back(i < shown.size() && shown[i] ? 1 : 0);
    }
}

// Each sample stores only the tracks that moved since the one before: a wheel spins every step, a hidden
// ragdoll never moves.
std::string GhostRun::encode() const {
    Writer w;
    w.out += kMagic;
    w.u16(kVersion);
    w.u16(0);
    // Stored so that `decode` can refuse a run made at another step length.
    w.f32(engine::Time::kFixedStep);
    w.text(level);
    w.text(rider);
    w.u16(static_cast<std::uint16_t>(tracks.size()));
    for (const std::string& t : tracks) w.text(t);
    const int samples = sampleCount();
    w.u32(static_cast<std::uint32_t>(samples));
    const size_t maskBytes = (tracks.size() + 7) / 8;
    for (int s = 0; s < samples; ++s) {
        std::vector<std::uint8_t> moved(maskBytes, 0), visible(maskBytes, 0);
        for (int t = 0; t < trackCount(); ++t) {
            // Sample 0 marks each track as moved, which gives the decoder a full set of poses to
            // build on.
            if (s == 0 || !(pose(s, t) == pose(s - 1, t))) setBit(moved, t);
            if (shown(s, t)) setBit(visible, t);
        }
        // The masks come before the poses because they tell the reader which ones follow. With 10
        // tracks each mask takes 2 bytes and a moved track 28, so a sample with 3 moved tracks
        // takes 88 bytes.
        for (auto b : moved) w.u8(b);
        for (auto b : visible) w.u8(b);
        for (int t = 0; t < trackCount(); ++t) {
            if (!bit(moved, t)) continue;
            const GhostPose& p = pose(s, t);
            for (float f : {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                            p.rotation.z, p.rotation.w})
                w.f32(f);
        }
    }
    // The sum is worked out before its own four bytes are added, so it covers everything but
    // itself.
    w.u32(ghostChecksum(w.out));
    return w.out;
}

std::optional<GhostRun> GhostRun::decode(std::string_view bytes, std::string& error) {
    // The length test comes first and also makes the cuts of the last four bytes below valid.
    if (bytes.size() < kMagic.size() + 4 || bytes.substr(0, kMagic.size()) != kMagic) {
        error = "not a ghost file";
        return std::nullopt;
    }
    const std::string_view body = bytes.substr(0, bytes.size() - 4);
    Reader tail(bytes.substr(bytes.size() - 4));
    std::uint32_t check = 0;
    tail.u32(check);
    if (check != ghostChecksum(body)) {
        error = "its check does not match (cut short or changed)";
        return std::nullopt;
    }
    Reader r(body);
    r.at = kMagic.size();
    GhostRun run;
    std::uint16_t version = 0, flags = 0, trackCount = 0;
    float step = 0;
    if (!r.u16(version) || !r.u16(flags)) {
        error = "its header is cut short";
        return std::nullopt;
    }
    // Checked before the later fields, whose layout belongs to this version.
    if (version != kVersion) {
        error = "version " + std::to_string(version) + ", this game reads " + std::to_string(kVersion);
        return std::nullopt;
    }
    // Playback advances one sample per physics step, so a run made at another step would play at
    // the wrong speed.
    if (!r.f32(step) || step != engine::Time::kFixedStep) {
        error = "it was not recorded at this game's physics step";
        return std::nullopt;
    }
    if (!r.text(run.level) || !r.text(run.rider) || !r.u16(trackCount) || trackCount == 0 ||
        trackCount > kMaxTracks) {
        error = "its header is damaged";
        return std::nullopt;
    }
    run.tracks.resize(trackCount);
    for (auto& t : run.tracks)
        if (!r.text(t)) {
            error = "its track names are damaged";
            return std::nullopt;
        }
    std::uint32_t samples = 0;
    // The count is limited before it drives the loop below.
    if (!r.u32(samples) || samples == 0 || samples > static_cast<std::uint32_t>(kMaxSamples)) {
        error = "its sample count is damaged";
        return std::nullopt;
    }
    const size_t maskBytes = (trackCount + 7u) / 8u;
    // Kept across samples on purpose: a track whose moved bit is clear retains the pose it had in
    // the sample before.
    std::vector<GhostPose> poses(trackCount);
    std::vector<bool> shown(trackCount);
    std::vector<std::uint8_t> moved(maskBytes), visible(maskBytes);
    for (std::uint32_t s = 0; s < samples; ++s) {
        bool masks = true;
        // After one failed read the `&&` skips the rest.
        for (auto& b : moved) masks = masks && r.u8(b);
        for (auto& b : visible) masks = masks && r.u8(b);
        if (!masks) {
            error = "sample " + std::to_string(s) + " is cut short";
            return std::nullopt;
        }
        for (int t = 0; t < trackCount; ++t) {
            // Visibility is stored in full for each sample, so it is set even for a track that did
            // not move.
            shown[t] = bit(visible, t);
            if (!bit(moved, t)) {
                // There is no earlier pose to carry over yet.
                if (s == 0) {
                    error = "its first sample is incomplete";
                    return std::nullopt;
                }
                continue;
            }
            GhostPose& p = poses[t];
            if (!r.f32(p.position.x) || !r.f32(p.position.y) || !r.f32(p.position.z) ||
                !r.f32(p.rotation.x) || !r.f32(p.rotation.y) || !r.f32(p.rotation.z) ||
                !r.f32(p.rotation.w)) {
                error = "sample " + std::to_string(s) + " is cut short or not a number";
                return std::nullopt;
            }
        }
        run.addSample(poses, shown);
    }
    if (r.at != body.size()) {
        error = "it has bytes past its last sample";
        return std::nullopt;
    }
    return run;
}

}  // namespace game
