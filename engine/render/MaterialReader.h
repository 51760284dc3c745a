#pragma once
// Reads material and texture descriptions from JSON (content/materials/<name>.json,
// content/textures/<name>.json).
//
// Material:
//   { "shader": "Lit" | "Unlit" | "Sky" | "Water",          default Lit
//     "color": [r, g, b] | [r, g, b, a] | "#rrggbb" | "#rrggbbaa",
//     "blend": "Opaque" | "Transparent" | "Additive",        default Opaque
//     "doubleSided": false, "castShadows": true,
//     "floats":   { "_Glossiness": 0.5, ... },
//     "colors":   { "_TintColor": [1, 0.9, 0.8], ... },
//     "textures": { "_MainTex": <texture> or "name of a texture asset", ... } }
// Texture:
//   { "kind": "checker" | "stripes" | "noise" | "gradient",
//     "size": 64, "cells": 8, "axis": "u" | "v", "seed": 1,
//     "colors": [colour a, colour b], "filter": "linear" | "nearest", "wrap": "repeat" | "clamp",
//     "tiling": [u, v], "offset": [u, v] }          tiling and offset set "<name>_ST" on the material
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/ProceduralTexture.h"

namespace engine::render {

class MaterialReader {
  public:
    // Finds a texture asset by name for "textures" entries given as text; null with `error` set if it fails.
    using TextureLookup = std::function<TexturePtr(const std::string& name, std::string& error)>;

    // False with `error` naming the key ("textures._MainTex.kind: ...") when the description is wrong.
    static bool read(const nlohmann::json& j, Material& out, std::string& error,
                     const TextureLookup& textures = {});
    static bool readTexture(const nlohmann::json& j, TextureRecipe& out, std::string& error);
    // A colour as [r, g, b], [r, g, b, a] or "#rrggbb[aa]".
    static bool readColor(const nlohmann::json& j, Color& out, std::string& error);
};

}  // namespace engine::render
