// Mesh files: Wavefront OBJ (v, vt, vn, f with polygons fanned into triangles) and a small JSON
// form. Errors throw std::runtime_error naming the file and the line or field at fault.
//
// JSON: {"primitive": "box"} for a built-in shape, or
//       {"positions": [x,y,z,...], "indices": [...], "normals": [...], "uvs": [u,v,...]}
// where normals and uvs are optional (normals are then computed from the faces).
#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Mesh.h"

namespace eng {

std::shared_ptr<const Mesh> loadObjMesh(std::istream& in, const std::string& source);
std::shared_ptr<const Mesh> loadJsonMesh(std::string_view text, const std::string& source);
// By extension (.obj, or .mesh for our JSON form).
std::shared_ptr<const Mesh> loadMeshFile(const std::filesystem::path& path);

}  // namespace eng
