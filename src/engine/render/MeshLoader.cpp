// Mesh files: the OBJ and JSON readers.
#include "engine/render/MeshLoader.h"

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/content/JsonFile.h"

namespace eng {

namespace {

// Turns mesh text into a shared Mesh. loadMeshFile opens the file and picks a reader; each reader
// gathers vertices and a flat list of triangle indices, checks each index before using it, and
// moves both into a Mesh named after the source. A JSON document may name a built-in shape
// instead, which is returned as it is. Normals are computed last, because that needs the finished
// index list. Errors leave as exceptions, so a caller never receives a half-built mesh.
[[noreturn]] void fail(const std::string& source, const std::string& what) {
    throw std::runtime_error(source + ": " + what);
}

// Face normals summed into each vertex, for files that give none.
void computeNormals(std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    // A new vertex starts with a normal of +y, which would tilt the sums if it were not cleared
    // first.
    for (auto& v : vertices) v.normal = glm::vec3(0.0f);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        auto& a = vertices[indices[i]];
        auto& b = vertices[indices[i + 1]];
        auto& c = vertices[indices[i + 2]];
        // Left unnormalised on purpose of weight: the length is twice the triangle's area, so
        // large faces pull a shared vertex's normal more than small ones. Corners (0,0,0),
        // (1,0,0), (0,1,0) give (0,0,1).
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    // A vertex that no triangle uses, or whose faces cancel out or have no area, has a sum near
    // zero. Normalising that would divide by zero, so it gets +y instead.
    for (auto& v : vertices)
        v.normal = glm::length(v.normal) > 1e-12f ? glm::normalize(v.normal) : glm::vec3(0, 1, 0);
}

}  // namespace

std::shared_ptr<const Mesh> loadObjMesh(std::istream& in, const std::string& source) {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Maps each position/uv/normal triple to the vertex already made for it, so repeated corners
    // share one index. Corners at the same position with different uvs stay separate vertices, and
    // computed normals are therefore not smoothed across a uv seam.
    std::map<std::tuple<int, int, int>, std::uint32_t> seen;
    // Turns false once a single corner lacks a normal. The normals of the whole mesh are then
    // computed, replacing those the file did give.
    bool anyNormals = true;

    // OBJ indices are 1-based; negative ones count back from the end.
    auto resolve = [&](int index, std::size_t count, int line, const char* what) -> int {
        // With 8 entries read, 1 gives 0 and -1 gives 7, while 0, 9 and -9 throw. The count is
        // what has been read so far, so a face cannot refer to data further down the file.
        int resolved = index < 0 ? static_cast<int>(count) + index : index - 1;
        if (index == 0 || resolved < 0 || resolved >= static_cast<int>(count))
            fail(source, "line " + std::to_string(line) + ": " + what + " index " +
                             std::to_string(index) + " out of range");
        return resolved;
    };

    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        std::istringstream line(text);
        std::string tag;
        // A blank line yields no tag and is skipped. A carriage return left by Windows line
        // endings counts as whitespace, so it never ends up in a tag or corner.
        if (!(line >> tag) || tag[0] == '#') continue;
        auto bad = [&](const std::string& what) {
            fail(source, "line " + std::to_string(lineNo) + ": " + what);
        };
        if (tag == "v" || tag == "vn") {
            glm::vec3 p;
            if (!(line >> p.x >> p.y >> p.z)) bad("expected three numbers after '" + tag + "'");
            (tag == "v" ? positions : normals).push_back(p);
        } else if (tag == "vt") {
            glm::vec2 t;
            if (!(line >> t.x >> t.y)) bad("expected two numbers after 'vt'");
            uvs.push_back(t);
        } else if (tag == "f") {
            std::vector<std::uint32_t> face;
            std::string corner;
            while (line >> corner) {
                int vi = 0, ti = 0, ni = 0;
                char slash = 0;
                std::istringstream c(corner);
                if (!(c >> vi)) bad("bad face corner '" + corner + "'");
                // "5" stops here with ti and ni at 0. "5/2" reads ti and finds no second slash.
                // "5//3" sees the next slash by peeking, leaves ti at 0 and reads ni as 3. A slash
                // with nothing after it is an error.
                if (c >> slash) {
                    if (c.peek() != '/' && !(c >> ti)) bad("bad face corner '" + corner + "'");
                    if (c >> slash && !(c >> ni)) bad("bad face corner '" + corner + "'");
                }
                int p = resolve(vi, positions.size(), lineNo, "position");
                // Zero stands for a part left out; it becomes -1, which no resolved index can be,
                // so the key tells it apart from entry 0.
                int t = ti ? resolve(ti, uvs.size(), lineNo, "uv") : -1;
                int n = ni ? resolve(ni, normals.size(), lineNo, "normal") : -1;
                if (n < 0) anyNormals = false;
                auto key = std::tuple{p, t, n};
                auto it = seen.find(key);
                if (it == seen.end()) {
                    MeshVertex v;
                    v.position = positions[static_cast<std::size_t>(p)];
                    if (t >= 0) v.uv = uvs[static_cast<std::size_t>(t)];
                    if (n >= 0) v.normal = normals[static_cast<std::size_t>(n)];
                    vertices.push_back(v);
                    it = seen.emplace(key, static_cast<std::uint32_t>(vertices.size() - 1)).first;
                }
                face.push_back(it->second);
            }
            if (face.size() < 3) bad("a face needs at least three corners");
            // Corners 0 1 2 3 become triangles 0 1 2 and 0 2 3, which keep the winding of the
            // face.
            for (std::size_t i = 1; i + 1 < face.size(); ++i)
                indices.insert(indices.end(), {face[0], face[i], face[i + 1]});
        }
        // Other statements (o, g, s, usemtl, mtllib) carry nothing we draw.
    }
    if (indices.empty()) fail(source, "no faces");
    if (!anyNormals) computeNormals(vertices, indices);
    return std::make_shared<Mesh>(source, std::move(vertices), std::move(indices));
}

std::shared_ptr<const Mesh> loadJsonMesh(std::string_view text, const std::string& source) {
    // ContentError naming the file for a repeated key, a number past a double or nesting too deep.
    nlohmann::json doc = parseJsonText(source, std::string(text));
    if (!doc.is_object()) fail(source, "not a JSON object");
    if (doc.contains("primitive")) {
        const auto& p = doc["primitive"];
        // A value that is not a string takes the same error path as an unknown name.
        auto mesh = p.is_string() ? Mesh::primitive(p.get<std::string>()) : nullptr;
        if (!mesh) fail(source, "field 'primitive': unknown shape " + p.dump());
        return mesh;
    }
    // An optional field that is absent comes back empty, and the checks below read empty as "not
    // given"; an empty array in the document has the same effect.
    auto numbers = [&](const char* field, bool required) {
        std::vector<float> out;
        if (!doc.contains(field)) {
            if (required) fail(source, std::string("missing field '") + field + "'");
            return out;
        }
        const auto& a = doc[field];
        if (!a.is_array()) fail(source, std::string("field '") + field + "': expected an array");
        for (const auto& x : a) {
            if (!x.is_number())
                fail(source, std::string("field '") + field + "': expected numbers only");
            out.push_back(x.get<float>());
        }
        return out;
    };
    auto pos = numbers("positions", true);
    auto nrm = numbers("normals", false);
    auto uv = numbers("uvs", false);
    auto idx = numbers("indices", true);
    if (pos.size() % 3 != 0) fail(source, "field 'positions': length is not a multiple of 3");
    std::size_t count = pos.size() / 3;
    if (!nrm.empty() && nrm.size() != count * 3)
        fail(source, "field 'normals': expected " + std::to_string(count * 3) + " numbers");
    if (!uv.empty() && uv.size() != count * 2)
        fail(source, "field 'uvs': expected " + std::to_string(count * 2) + " numbers");
    if (idx.empty() || idx.size() % 3 != 0)
        fail(source, "field 'indices': length is not a positive multiple of 3");
    std::vector<MeshVertex> vertices(count);
    for (std::size_t i = 0; i < count; ++i) {
        vertices[i].position = {pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]};
        if (!nrm.empty()) vertices[i].normal = {nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]};
        if (!uv.empty()) vertices[i].uv = {uv[i * 2], uv[i * 2 + 1]};
    }
    std::vector<std::uint32_t> indices;
    for (float f : idx) {
        // The range test comes first, so only values below the vertex count reach the cast. The
        // cast drops any fraction: 1.5 becomes 1, differs from the original and is rejected. With
        // no positions the count is 0 and every index fails here.
        if (f < 0.0f || f >= static_cast<float>(count) || f != static_cast<float>(static_cast<long>(f)))
            fail(source, "field 'indices': " + std::to_string(f) + " is not a vertex index");
        indices.push_back(static_cast<std::uint32_t>(f));
    }
    if (nrm.empty()) computeNormals(vertices, indices);
    return std::make_shared<Mesh>(source, std::move(vertices), std::move(indices));
}

std::shared_ptr<const Mesh> loadMeshFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path.string(), "cannot be read");
    // The match is exact; any other extension is read as JSON.
    if (path.extension() == ".obj") return loadObjMesh(in, path.string());
    std::stringstream text;
    text << in.rdbuf();
    return loadJsonMesh(text.str(), path.string());
}

}  // namespace eng
