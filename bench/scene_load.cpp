// Loading a level-sized scene: 300 objects in sections, with behaviours that hold numbers, vectors
// and references, and 40 template instances (each a small tree). Parse alone (what the background
// thread does) and the whole load (parse, checks, replacing the old scene, building, hooks).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneParser.h"

namespace {

// A component with one field of each sort the loader has to convert: numbers, a vector, a
// reference and a list. The hook does next to nothing, so the load time shows the cost of calling
// it and not of its body.
class SceneBenchPiece : public engine::Behaviour {
  public:
    float speed = 1;
    int count = 0;
    engine::Vec3 offset;
    engine::Handle<engine::Object> target;
    std::vector<float> curve;
    int created = 0;
    void onCreate() override { ++created; }
};

VELK_REGISTER_AT_START(SceneBenchPiece)
VELK_REFLECT(SceneBenchPiece, engine::Behaviour) {
    // These names are the keys used in the JSON below, so renaming one means changing levelText()
    // and kCoin as well. The created counter is not registered because it is run-time state, not
    // scene data.
    t.field("speed", &SceneBenchPiece::speed)
        .field("count", &SceneBenchPiece::count)
        .field("offset", &SceneBenchPiece::offset)
        .field("target", &SceneBenchPiece::target)
        .field("curve", &SceneBenchPiece::curve);
}

constexpr int kSections = 10;
constexpr int kPiecesPerSection = 25;
constexpr int kCoinsPerSection = 4;  // each coin is 1 + 2 objects: 10 * (1 + 25 + 4 * 3) = 380 objects

// Writes the scene as JSON by hand, with sections 50 units apart. Each piece refers to the next
// one in its section and the modulo closes the ring: Piece0 points to Piece1, Piece24 back to
// Piece0. Most references thus name an object that comes later in the text.
std::string levelText() {
    std::string s = R"({"name": "BenchLevel", "objects": [)";
    for (int sec = 0; sec < kSections; ++sec) {
        std::string name = "Section" + std::to_string(sec);
        s += (sec ? ",\n" : "\n") + std::string(R"({"name": ")") + name +
             R"(", "transform": {"position": [)" + std::to_string(sec * 50) + R"(, 0, 0]}, "children": [)";
        for (int i = 0; i < kPiecesPerSection; ++i) {
            s +=
                (i ? ", " : "") + std::string(R"({"name": "Piece)") + std::to_string(i) +
                R"(", "tag": "Obstacle", "transform": {"position": [)" + std::to_string(i * 2) +
                R"(, 1.5, 0], "rotation": [0, 0, 15], "scale": [1, 2, 1]}, "components": [{"type": "SceneBenchPiece", "speed": 2.5, "count": 3, "offset": [0.5, 1, 0], "curve": [0, 0.25, 1], "target": {"ref": ")" +
                name + "/Piece" + std::to_string((i + 1) % kPiecesPerSection) + R"("}}]})";
        }
        // Each coin opens with a comma, which is valid only because at least one piece precedes it
        // in the children list. The override gives speed 4 where the template leaves the default
        // of 1.
        for (int c = 0; c < kCoinsPerSection; ++c)
            s +=
                R"(, {"template": "BenchCoin", "name": "Coin)" + std::to_string(c) +
                R"(", "transform": {"position": [)" + std::to_string(c * 10) +
                R"(, 3, 0]}, "overrides": [{"component": "SceneBenchPiece", "field": "speed", "value": 4}]})";
        s += "]}";
    }
    return s + "\n]}";
}

// Three objects, two of them with a SceneBenchPiece. A section therefore holds 25 + 4 * 2 = 33
// such components and the level 330. The reference from Coin to its own child makes each instance
// resolve a target inside itself.
const char* kCoin =
    R"({"name": "Coin", "components": [{"type": "SceneBenchPiece", "target": {"ref": "Coin/Spark"}}],
  "children": [{"name": "Spark", "components": [{"type": "SceneBenchPiece"}]}, {"name": "Glow"}]})";

// The files a SceneManager reads, in a temporary directory that lives as long as this object. The
// process id in the name keeps runs at the same time apart.
struct Content {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("velk-scene-bench-" + std::to_string(getpid()));
    std::string level = levelText();
    Content() {
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // completely written when the constructor returns.
        std::ofstream(dir / "build.json") << R"({"scenes": ["BenchLevel"]})";
        std::ofstream(dir / "scenes" / "BenchLevel.json") << level;
        std::ofstream(dir / "templates" / "BenchCoin.json") << kCoin;
    }
    ~Content() { std::filesystem::remove_all(dir); }
};

// Parses from the string in memory, so no file access is timed.
void BM_SceneParse(benchmark::State& state) {
    Content content;
    for (auto _ : state) {
        auto desc = engine::SceneParser::parseScene(content.level, "BenchLevel.json", "BenchLevel");
        benchmark::DoNotOptimize(desc.objects.data());
    }
    // Lets the report show throughput in bytes per second, which stays comparable when the level
    // size changes.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * content.level.size()));
}
BENCHMARK(BM_SceneParse)->Unit(benchmark::kMillisecond);

void BM_SceneLoad(benchmark::State& state) {
    // Declared first so that it is destroyed last: the directory goes only after the manager that
    // reads from it.
    Content content;
    engine::log::setStderr(false);  // a line per load would drown the table
    engine::registerTypes();
    engine::Engine engine;
    engine::SceneManager scenes(engine, content.dir);
    engine.addSystem(&scenes);
    // From the second iteration on, a load also replaces the scene left by the one before, so that
    // cost is part of the result.
    for (auto _ : state)
        if (!scenes.loadSceneNow("BenchLevel")) state.SkipWithError(scenes.lastError().c_str());
    // Read once after the last load, so it is the size of the world and not a sum over iterations.
    state.counters["objects"] = static_cast<double>(engine.world().objects().size());
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace
