// Writes the game's icon from its own bike paint: OUT/<N>x<N>/apps/velkmoto.png for the desktop's sizes and
// OUT/scalable/apps/velkmoto.svg. Usage: velk_icongen CONTENT_DIR OUT_DIR
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/AppIcon.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: velk_icongen CONTENT_DIR OUT_DIR\n";
        return 2;
    }
    std::string error;
    auto colours = velk::IconColours::fromContent(argv[1], error);
    if (!colours) {
        std::cerr << "velk_icongen: " << error << "\n";
        return 1;
    }
    const velk::AppIcon icon(*colours);
    const std::filesystem::path out = argv[2];
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const auto dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir);
        const auto px = icon.pixels(size);
        if (!stbi_write_png((dir / "velkmoto.png").c_str(), size, size, 4, px.data(), size * 4)) {
            std::cerr << "velk_icongen: cannot write " << (dir / "velkmoto.png") << "\n";
            return 1;
        }
    }
    std::filesystem::create_directories(out / "scalable" / "apps");
    std::ofstream svg(out / "scalable" / "apps" / "velkmoto.svg");
    svg << icon.svg();
    if (!svg.flush()) {
        std::cerr << "velk_icongen: cannot write the SVG\n";
        return 1;
    }
    return 0;
}
