#include "engine/render/GraphicsDevice.h"

namespace engine {

bool GraphicsDevice::isSoftwareRasterizer(std::string_view renderer) {
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

}  // namespace engine
