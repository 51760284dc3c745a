#include "engine/render/ProgramBinaryCache.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace engine::render {

namespace {

constexpr char kMagic[4] = {'V', 'M', 'P', 'B'};
constexpr std::uint32_t kVersion = 1;
// 64 MiB, that is 67108864 bytes. store() writes nothing larger and load() rejects a header that
// claims more.
constexpr std::size_t kMaxBinary = 64u << 20;

struct State {
    std::filesystem::path folder;
    ProgramBinaryCache::Counts counts;
};

State& state() {
    static State s;
    return s;
}

// FNV-1a over the bytes. `h` is the starting state, so passing an earlier result continues that
// hash over further text.
std::uint64_t fnv(const std::string& text, std::uint64_t h = 0xcbf29ce484222325ULL) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

// glGetString returns null on an error; the "?" keeps a null out of std::string.
std::string glString(GLenum what) {
    const char* s = reinterpret_cast<const char*>(glGetString(what));
    return s ? s : "?";
}

// The driver, as exactly as it tells: a new version of it may not take the old binaries.
std::string driver() {
    return glString(GL_VENDOR) + "|" + glString(GL_RENDERER) + "|" + glString(GL_VERSION);
}

// The zero byte between the sources marks where one ends, so "ab" + "c" and "a" + "bc" feed
// different bytes to the hash.
std::uint64_t sourceHash(const std::string& vs, const std::string& fs) {
    return fnv(fs, fnv(std::string(1, '\0'), fnv(vs)));
}

// Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Reverses put32. The caller must have checked that `at + 4` bytes exist. The step through
// unsigned char stops bytes of 0x80 and above from being sign-extended into the higher bits.
std::uint32_t get32(const std::string& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

// False for anything but a regular file read to its end, and for one too large to be ours: measured
// before reading, so a huge file costs nothing.
bool readAll(const std::filesystem::path& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBinary + 4096) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

std::filesystem::path ProgramBinaryCache::defaultFolder() {
    // Relative base folders are ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / "velkmoto";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::filesystem::path(home) / ".cache" / "velkmoto";
    return {};
}

void ProgramBinaryCache::setFolder(std::filesystem::path folder) {
    state().folder = std::move(folder);
}

const std::filesystem::path& ProgramBinaryCache::folder() {
    return state().folder;
}

ProgramBinaryCache::Counts ProgramBinaryCache::counts() {
    return state().counts;
}

void ProgramBinaryCache::resetCounts() {
    state().counts = {};
}

bool ProgramBinaryCache::supported() {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // Drains the error queue, so a context that doesn't know this query leaves no error behind for
    // a later check; `formats` then stays 0.
    while (glGetError() != GL_NO_ERROR) {
    }
    return formats > 0;
}

std::filesystem::path ProgramBinaryCache::fileFor(const std::string& vertexSource,
                                                  const std::string& fragmentSource) {
    char name[32];
    // The driver text continues the source hash, so a driver change gives another file name.
    // Sixteen hex digits, ".bin" and the terminator take 21 of the 32 bytes.
    std::snprintf(name, sizeof name, "%016llx.bin",
                  static_cast<unsigned long long>(fnv(driver(), sourceHash(vertexSource, fragmentSource))));
    return folder() / name;
}

GLuint ProgramBinaryCache::load(const std::string& vertexSource, const std::string& fragmentSource) {
    if (folder().empty() || !supported()) return 0;
    const auto path = fileFor(vertexSource, fragmentSource);
    std::error_code ec;
    // A file that doesn't exist is a plain miss and isn't counted as passed over.
    if (!std::filesystem::exists(path, ec)) return 0;
    std::string bytes;
    if (!readAll(path, bytes)) {
        ++state().counts.passedOver;
        return 0;
    }
    // magic, version, format, source hash (8), driver length, driver, binary length, binary
    const std::string who = driver();
    // 24 bytes up to the driver text. With a driver text of 30 bytes, the binary's length is at
    // offset 54 and the binary starts at 58.
    const std::size_t head = 4 + 4 + 4 + 8 + 4;
    bool fresh =
        bytes.size() >= head && std::memcmp(bytes.data(), kMagic, 4) == 0 && get32(bytes, 4) == kVersion;
    const std::uint64_t hash = sourceHash(vertexSource, fragmentSource);
    // The order of these tests matters: `fresh` already guarantees the 24 header bytes, and the
    // size test covers the driver text and the length field before either is read. The name is
    // only a hash, so the full driver text is compared too.
    fresh = fresh && get32(bytes, 12) == static_cast<std::uint32_t>(hash) &&
            get32(bytes, 16) == static_cast<std::uint32_t>(hash >> 32) && get32(bytes, 20) == who.size() &&
            bytes.size() >= head + who.size() + 4 && bytes.compare(head, who.size(), who) == 0;
    const std::size_t at = head + who.size() + 4;
    // Read only once the checks above have shown that the field lies inside the file.
    const std::size_t length = fresh ? get32(bytes, head + who.size()) : 0;
    // The size must match exactly, so both a cut-off file and one with trailing bytes are turned
    // down.
    fresh = fresh && length > 0 && length <= kMaxBinary && bytes.size() == at + length;
    if (!fresh) {
        ++state().counts.passedOver;
        return 0;
    }
    GLuint program = glCreateProgram();
    glProgramBinary(program, static_cast<GLenum>(get32(bytes, 8)), bytes.data() + at,
                    static_cast<GLsizei>(length));
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A refused format raises a GL error as well as a failed link status; the status decides, and
    // the error is cleared here.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!ok) {
        // A driver update can refuse what it wrote before.
        glDeleteProgram(program);
        ++state().counts.passedOver;
        return 0;
    }
    ++state().counts.loaded;
    return program;
}

void ProgramBinaryCache::store(GLuint program, const std::string& vertexSource,
                               const std::string& fragmentSource) {
    if (folder().empty() || !supported()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<std::size_t>(length) > kMaxBinary) return;
    std::vector<char> binary(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei got = 0;
    glGetProgramBinary(program, length, &got, &format, binary.data());
    while (glGetError() != GL_NO_ERROR) {
    }
    // `got` is the number of bytes the driver really wrote; it, not the queried `length`, goes
    // into the file.
    if (got <= 0) return;
    const std::string who = driver();
    const std::uint64_t hash = sourceHash(vertexSource, fragmentSource);
    std::string out(kMagic, 4);
    put32(out, kVersion);
    put32(out, format);
    put32(out, static_cast<std::uint32_t>(hash));
    put32(out, static_cast<std::uint32_t>(hash >> 32));
    put32(out, static_cast<std::uint32_t>(who.size()));
    out += who;
    put32(out, static_cast<std::uint32_t>(got));
    out.append(binary.data(), static_cast<std::size_t>(got));
    std::error_code ec;
    // A failure here isn't checked, because opening the file below then fails and ends the store.
    std::filesystem::create_directories(folder(), ec);
    // Written aside and renamed, so a run that dies half-way leaves no torn file for the next.
    const auto file = fileFor(vertexSource, fragmentSource);
    auto temp = file;
    // The process id keeps two runs storing the same program from writing to one temporary file.
    // It sits beside the target, so the rename stays within one directory.
    temp += ".tmp" + std::to_string(::getpid());
    {
        // The inner scope closes the stream before the rename.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f) {
            f.close();
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return;
    }
    ++state().counts.stored;
}

}  // namespace engine::render
