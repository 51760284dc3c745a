// The game's material files and what scene renderers make of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Engine.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MaterialReader.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

// Real material files from the source tree, small JSON snippets and one broken file are read into
// materials, and renderers are then checked for the material they would draw with.
// MaterialAsset::load finds a named file under a content folder, while MaterialReader::read takes
// JSON that is already parsed. Both report failure through their result and a message in the error
// string, and the tests check that text. The last test moves on to MeshRenderer and how a shared
// asset, an inline colour and an own copy combine.
const std::filesystem::path kContent = std::filesystem::path(VELKMOTO_SOURCE_DIR) / "content";

TEST(RenderMaterialContent, EveryMaterialFileLoadsAndEachWorldHasItsLook) {
    std::set<std::string> names;
    // New material files are picked up without touching the test. Failures here do not stop the
    // loop, so one run reports every bad file.
    for (auto& e : std::filesystem::directory_iterator(kContent / "materials")) {
        if (e.path().extension() != ".json") continue;
        const std::string name = e.path().stem().string();
        std::string error;
        auto asset = MaterialAsset::load(kContent, name, error);
        EXPECT_TRUE(asset) << name << ": " << error;
        // The name is added even when the load failed, so the list below checks for missing files
        // and not for broken ones.
        names.insert(name);
    }
    // Level scenes name these; a rename must not go unnoticed.
    for (const char* n : {"AirportSky", "JungleSky", "WaterSky", "AirportAsphalt", "AirportConcrete",
                          "JungleGrass", "JungleDirt", "Water", "Ground", "Ramp", "Obstacle", "Checkpoint",
                          "Finish", "BikeBody", "BikeTyre", "RiderSuit", "RiderHelmet"})
        EXPECT_TRUE(names.count(n)) << n;

    std::string error;
    for (const char* sky : {"AirportSky", "JungleSky", "WaterSky"}) {
        auto m = MaterialAsset::load(kContent, sky, error);
        // The check must be fatal, because the next line uses the pointer.
        ASSERT_TRUE(m) << error;
        EXPECT_EQ(m->material().shader(), render::ShaderKind::Sky) << sky;
        EXPECT_TRUE(m->material().findFloat("_Rotation")) << sky << " turns by _Rotation";
    }
    auto water = MaterialAsset::load(kContent, "Water", error);
    ASSERT_TRUE(water) << error;
    EXPECT_EQ(water->material().shader(), render::ShaderKind::Water);
    EXPECT_GT(water->material().getFloat("_WaveSpeed"), 0) << "the surface moves";
    // The worlds differ at a glance: grey airport, green jungle.
    Color airport = MaterialAsset::load(kContent, "AirportAsphalt", error)->material().color();
    Color jungle = MaterialAsset::load(kContent, "JungleGrass", error)->material().color();
    // Red and green within 0.05 of each other count as grey here; blue is not looked at.
    EXPECT_NEAR(airport.r, airport.g, 0.05f);
    EXPECT_GT(jungle.g, jungle.r + 0.2f);
}

TEST(RenderMaterialContent, BadDescriptionsNameTheKey) {
    // Pairs a description with a piece of the message it must cause, where the key is written as a
    // dotted path such as textures._MainTex.kind.
    struct Case {
        const char* json;
        const char* key;
    } cases[] = {
        {R"({"shdr": "Lit"})", "shdr: unknown key"},
        {R"({"shader": "Glass"})", "shader: expected one of"},
        {R"({"color": [1, 0]})", "color: expected a colour"},
        {R"({"color": "#12345g"})", "color: expected a colour"},
        {R"({"floats": {"_Glossiness": "high"}})", "floats._Glossiness: expected a number"},
        {R"({"textures": {"_MainTex": {"kind": "marble"}}})", "textures._MainTex.kind: expected one of"},
        {R"({"textures": {"_MainTex": {"kind": "noise", "size": 0}}})",
         "textures._MainTex.size: expected a whole"},
        {R"({"textures": {"_MainTex": "Planks"}})", "textures._MainTex: texture assets cannot be named here"},
        {R"({"floats": {"_Glossiness": 1e39}})", "floats._Glossiness: a number beyond the range of a float"},
        {R"({"color": [1, 1e39, 0]})", "color: expected a colour"},
    };
    // Each snippet is valid JSON, so the refusal has to come from the reader and not the parser.
    // The value 1e39 parses as a double but is past the largest float, about 3.4e38. The material
    // and the error are new for each case, so no message carries over.
    for (const Case& c : cases) {
        render::Material m;
        std::string error;
        EXPECT_FALSE(render::MaterialReader::read(nlohmann::json::parse(c.json), m, error)) << c.json;
        EXPECT_NE(error.find(c.key), std::string::npos) << c.json << " gave: " << error;
    }
    std::string error;
    EXPECT_FALSE(MaterialAsset::load(kContent, "NoSuchMaterial", error));
    EXPECT_NE(error.find("NoSuchMaterial.json"), std::string::npos) << error;
    // A name with parent steps is refused with its own message, not reported as a missing file.
    EXPECT_FALSE(MaterialAsset::load(kContent, "../scenes/Sandbox", error));
    EXPECT_NE(error.find("climbs out of the content folder"), std::string::npos) << error;
}

TEST(RenderMaterialContent, MalformedFileGivesLineAndColumn) {
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/velk-material-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir = tmpl;
    std::filesystem::create_directories(dir / "materials");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the load reads it.
    std::ofstream(dir / "materials" / "Torn.json")
        << "{\n  \"shader\": \"Lit\",\n  \"color\": [1, 2,, 3]\n}\n";
    std::string error;
    EXPECT_FALSE(MaterialAsset::load(dir, "Torn", error));
    EXPECT_NE(error.find("materials/Torn.json:3:18: field 'color': malformed JSON"), std::string::npos)
        << error;
    std::filesystem::remove_all(dir);
}

TEST(RenderMaterialContent, TilingBecomesTheTextureScaleParameter) {
    render::Material m;
    std::string error;
    ASSERT_TRUE(render::MaterialReader::read(
        nlohmann::json::parse(
            R"({"textures": {"_MainTex": {"kind": "checker", "tiling": [8, 2], "offset": [0.5, 0]}}})"),
        m, error))
        << error;
    ASSERT_TRUE(m.findTexture("_MainTex"));
    // Tiling and offset share one colour value: tiling goes to r and g, and the x offset to b, so
    // [8, 2] and [0.5, 0] give 8, 2, 0.5.
    const Color* st = m.findColor("_MainTex_ST");
    ASSERT_TRUE(st);
    EXPECT_EQ(st->r, 8);
    EXPECT_EQ(st->g, 2);
    EXPECT_EQ(st->b, 0.5f);
}

// A renderer draws the shared material, with an inline colour over it only when it sets one; its own copy
// is for code that repaints one object.
TEST(RenderMaterialContent, RenderersShareAMaterialUntilTheyTakeTheirOwn) {
    Engine engine;
    auto shared =
        std::make_shared<MaterialAsset>(render::Material(render::ShaderKind::Lit, Color(0.2f, 0.3f, 0.4f)));
    shared->material().setFloat("_Glossiness", 0.7f);
    auto* a = engine.world().createObject("A")->addComponent<MeshRenderer>();
    auto* b = engine.world().createObject("B")->addComponent<MeshRenderer>();
    a->setSharedMaterial(shared);
    b->setSharedMaterial(shared);
    // Equal addresses show that a renderer without changes of its own draws the asset itself, not
    // a copy of it.
    EXPECT_EQ(&a->drawMaterial(), &shared->material());

    b->setColor(Color(1, 0, 0));
    EXPECT_EQ(b->drawMaterial().color(), Color(1, 0, 0));
    EXPECT_EQ(b->drawMaterial().getFloat("_Glossiness"), 0.7f) << "the rest still comes from the asset";

    // This change comes after b got its inline colour. Seeing it through b shows that the inline
    // colour is laid over the live asset and not over a snapshot.
    shared->material().setFloat("_Rotation", 40);  // a sky turned by game code shows everywhere
    EXPECT_EQ(a->drawMaterial().getFloat("_Rotation"), 40);
    EXPECT_EQ(b->drawMaterial().getFloat("_Rotation"), 40);

    // Asking a renderer for material() gives it its own copy, so this has to follow the checks
    // that need a to be sharing.
    a->material().setColor(Color(0, 1, 0));
    EXPECT_EQ(a->drawMaterial().color(), Color(0, 1, 0));
    EXPECT_EQ(shared->material().color(), Color(0.2f, 0.3f, 0.4f)) << "the own copy leaves the asset alone";

    // The clone must carry b's inline colour and the fact that it overrides.
    auto* copy = engine.world().instantiate(*b->object())->getComponent<MeshRenderer>();
    EXPECT_EQ(copy->drawMaterial().color(), Color(1, 0, 0));
    EXPECT_TRUE(copy->overridesColor());
    // A, B and the clone make three. Deactivating B's object drops it from the list although its
    // component was not disabled.
    EXPECT_EQ(MeshRenderer::enabledIn(engine.world()).size(), 3u);
    b->object()->setActive(false);
    EXPECT_EQ(MeshRenderer::enabledIn(engine.world()).size(), 2u);
}

}  // namespace
}  // namespace engine
