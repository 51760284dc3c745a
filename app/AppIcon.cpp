#include "app/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace velk {

namespace {

struct Point {
    float x, y;
};

// One filled shape in a unit square, y down: a rounded rectangle, a circle or a polygon.
struct Shape {
    enum Kind { RoundedRect, Circle, Polygon } kind;
    const float* colour;
    std::vector<Point> points;  // rect: two corners; circle: the centre; polygon: its corners
    float radius = 0;
};

std::vector<Shape> shapes(const IconColours& c) {
    using P = std::vector<Point>;
    return {
        {Shape::RoundedRect, c.background, P{{0.04f, 0.04f}, {0.96f, 0.96f}}, 0.2f},
        // wheels: tyre, then hub
        {Shape::Circle, c.tyre, P{{0.28f, 0.68f}}, 0.17f},
        {Shape::Circle, c.trim, P{{0.28f, 0.68f}}, 0.065f},
        {Shape::Circle, c.tyre, P{{0.74f, 0.68f}}, 0.17f},
        {Shape::Circle, c.trim, P{{0.74f, 0.68f}}, 0.065f},
        // fork, frame and tank
        {Shape::Polygon, c.trim, P{{0.72f, 0.69f}, {0.76f, 0.69f}, {0.80f, 0.33f}, {0.76f, 0.32f}}},
        {Shape::Polygon, c.paint,
         P{{0.24f, 0.63f},
           {0.40f, 0.46f},
           {0.66f, 0.43f},
           {0.76f, 0.31f},
           {0.83f, 0.34f},
           {0.70f, 0.52f},
           {0.52f, 0.63f}}},
        // rider: leg, back and arm, helmet
        {Shape::Polygon, c.trim, P{{0.43f, 0.47f}, {0.55f, 0.45f}, {0.60f, 0.58f}, {0.53f, 0.60f}}},
        {Shape::Polygon, c.trim, P{{0.41f, 0.47f}, {0.50f, 0.24f}, {0.60f, 0.27f}, {0.53f, 0.47f}}},
        {Shape::Polygon, c.trim, P{{0.53f, 0.28f}, {0.78f, 0.31f}, {0.77f, 0.36f}, {0.52f, 0.35f}}},
        {Shape::Circle, c.paint, P{{0.57f, 0.17f}}, 0.085f},
    };
}

bool inside(const Shape& s, float x, float y) {
    switch (s.kind) {
        case Shape::RoundedRect: {
            const Point a = s.points[0], b = s.points[1];
            if (x < a.x || x > b.x || y < a.y || y > b.y) return false;
            const float cx = std::clamp(x, a.x + s.radius, b.x - s.radius);
            const float cy = std::clamp(y, a.y + s.radius, b.y - s.radius);
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= s.radius * s.radius;
        }
        case Shape::Circle: {
            const float dx = x - s.points[0].x, dy = y - s.points[0].y;
            return dx * dx + dy * dy <= s.radius * s.radius;
        }
        case Shape::Polygon: {
            bool in = false;
            for (size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
                const Point p = s.points[i], q = s.points[j];
                if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) in = !in;
            }
            return in;
        }
    }
    return false;
}

bool readPaint(const std::filesystem::path& file, int index, float out[3], std::string& error) {
    std::ifstream in(file);
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.contains("colors") ||
        json["colors"].size() <= static_cast<size_t>(index) || json["colors"][index].size() != 3) {
        error = "cannot read the colour of " + file.string();
        return false;
    }
    for (int k = 0; k < 3; ++k) out[k] = json["colors"][index][k].get<float>();
    return true;
}

std::string hex(const float* c) {
    char buf[8];
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", byte(c[0]), byte(c[1]), byte(c[2]));
    return buf;
}

}  // namespace

std::optional<IconColours> IconColours::fromContent(const std::filesystem::path& contentDir,
                                                    std::string& error) {
    IconColours c{};
    const auto textures = contentDir / "textures";
    if (!readPaint(textures / "HullBlue.json", 0, c.background, error) ||
        !readPaint(textures / "HullRed.json", 0, c.paint, error) ||
        !readPaint(textures / "HullWhite.json", 1, c.trim, error))
        return std::nullopt;
    // A night-blue ground under the bike, and tyres nearly black.
    for (float& v : c.background) v *= 0.35f;
    for (int k = 0; k < 3; ++k) c.tyre[k] = c.trim[k] * 0.12f;
    return c;
}

std::vector<std::uint8_t> AppIcon::pixels(int size) const {
    // 4 x 4 samples a pixel smooth the edges at every size.
    constexpr int kSamples = 4;
    const auto list = shapes(colours_);
    std::vector<std::uint8_t> out(static_cast<size_t>(size) * size * 4, 0);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float rgb[3] = {0, 0, 0}, alpha = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (px + (sx + 0.5f) / kSamples) / size;
                    const float y = (py + (sy + 0.5f) / kSamples) / size;
                    const float* colour = nullptr;
                    for (const Shape& s : list)
                        if (inside(s, x, y)) colour = s.colour;
                    if (!colour) continue;
                    for (int k = 0; k < 3; ++k) rgb[k] += colour[k];
                    alpha += 1;
                }
            std::uint8_t* p = &out[(static_cast<size_t>(py) * size + px) * 4];
            if (alpha == 0) continue;
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::lround(rgb[k] / alpha * 255));
            p[3] = static_cast<std::uint8_t>(std::lround(alpha / (kSamples * kSamples) * 255));
        }
    return out;
}

std::string AppIcon::svg() const {
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 1 1\">\n";
    for (const Shape& sh : shapes(colours_)) {
        const std::string fill = " fill=\"" + hex(sh.colour) + "\"";
        switch (sh.kind) {
            case Shape::RoundedRect:
                s << "  <rect x=\"" << sh.points[0].x << "\" y=\"" << sh.points[0].y << "\" width=\""
                  << sh.points[1].x - sh.points[0].x << "\" height=\"" << sh.points[1].y - sh.points[0].y
                  << "\" rx=\"" << sh.radius << "\"" << fill << "/>\n";
                break;
            case Shape::Circle:
                s << "  <circle cx=\"" << sh.points[0].x << "\" cy=\"" << sh.points[0].y << "\" r=\""
                  << sh.radius << "\"" << fill << "/>\n";
                break;
            case Shape::Polygon:
                s << "  <polygon points=\"";
                for (size_t i = 0; i < sh.points.size(); ++i)
                    s << (i ? " " : "") << sh.points[i].x << "," << sh.points[i].y;
                s << "\"" << fill << "/>\n";
                break;
        }
    }
    s << "</svg>\n";
    return s.str();
}

}  // namespace velk
