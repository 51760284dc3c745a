#pragma once
// The game's icon: a rider on a bike in the colours of the game's own bike paint (content/textures),
// drawn from one list of shapes as pixels (the window's icon, the installed PNGs) or as SVG (the scalable
// icon), so every size shows the same picture.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velk {

struct IconColours {
    float background[3], paint[3], trim[3], tyre[3];
    // From the bike paints of `contentDir`/textures; none, with the reason, when one cannot be read.
    static std::optional<IconColours> fromContent(const std::filesystem::path& contentDir,
                                                  std::string& error);
};

class AppIcon {
  public:
    explicit AppIcon(const IconColours& colours) : colours_(colours) {}
    // size x size RGBA pixels, rows from the top, edges smoothed.
    std::vector<std::uint8_t> pixels(int size) const;
    std::string svg() const;

  private:
    IconColours colours_;
};

}  // namespace velk
