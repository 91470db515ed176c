// GlBackend: shaders, GPU resource caches and submission, over OpenGL 3.3 core / ES 3.0.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/render/GlBackend.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/DrawList.h"
#include "engine/render/Letterbox.h"
#include "engine/render/Overlay.h"

namespace eng {

namespace {

// Shader bodies carry no #version; the header is chosen per context (desktop or ES).
constexpr const char* kDesktopHeader = "#version 330 core\n";
// GLSL ES fragment shaders have no default precision for floats, so a body that declares none
// would fail to compile without this. #version has to come first in a shader, which is why the
// header goes in front of the body.
constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// aModel is a mat4 attribute and takes locations 4 to 7. Worked example for the normal: with scale
// (2, 1, 1) and no rotation, scale2.x is 4, so a normal x of 1 becomes 2 * (1 / 4) = 0.5, which is
// 1 over the scale. The length is put right by normalize() in the fragment stage, and the 1e-12
// floor keeps a zero scale from dividing by zero.
constexpr const char* kSceneVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 aModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The inverse transpose of rotation times scale is rotation over scale: no inverse() needed.
    mat3 m = mat3(aModel);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(scale2, vec3(1e-12)));
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Emission is added after lighting and before fog, so it glows in the dark but still fades with
// distance. Linear fog with start 10 and end 50 keeps (50 - 30) / 40 = 0.5 of the colour at
// distance 30; the clamp covers points nearer than the start or past the end. uLightDirection
// points the way the light travels, hence the minus sign in the diffuse term.
constexpr const char* kSceneFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform int uTextured;
uniform int uDistanceField;
uniform int uAdditive;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, density
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    // Mesh uvs put v = 0 at the image's bottom; images are stored top row first.
    vec2 uv = vec2(vUv.x, 1.0 - vUv.y);
    if (uDistanceField == 1) {
        float d = texture(uTexture, uv).r;
        float w = max(fwidth(d), 1e-4);
        base.a *= smoothstep(0.5 - w, 0.5 + w, d);
    } else if (uTextured == 1) {
        base *= texture(uTexture, uv);
    }
    vec3 rgb = base.rgb;
    if (uLit == 1) {
        float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        rgb = base.rgb * (uAmbient + uLightColor * diffuse);
    }
    rgb += uEmission;
    if (uFogMode > 0) {
        float dist = length(vWorld - uCameraPosition);
        float keep;
        if (uFogMode == 1) keep = (uFog.y - dist) / max(uFog.y - uFog.x, 1e-4);
        else if (uFogMode == 2) keep = exp(-uFog.z * dist);
        else keep = exp(-(uFog.z * dist) * (uFog.z * dist));
        keep = clamp(keep, 0.0, 1.0);
        // Additive light fades to nothing in fog rather than to the fog colour.
        rgb = mix(uAdditive == 1 ? vec3(0.0) : uFogColor, rgb, keep);
    }
    fragColor = vec4(rgb, base.a);
}
)";

// Turns overlay pixels, y down, into clip space, y up. With uSize 800 x 600, the point (400, 150)
// gives x = 0.5 * 2 - 1 = 0 and y = 1 - 0.25 * 2 = 0.5.
constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
layout(location = 4) in float aMode;
layout(location = 5) in float aEdge;
uniform vec2 uSize;
out vec2 vPixel;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
out float vMode;
out float vEdge;
void main() {
    vPixel = aPosition;
    vUv = aUv;
    vColor = aColor;
    vClip = aClip;
    vMode = aMode;
    vEdge = aEdge;
    gl_Position = vec4(aPosition.x / uSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uSize.y * 2.0, 0.0, 1.0);
}
)";

// vClip is x, y, width and height in overlay pixels. vMode is 0 for plain colour, 1 for an image
// and 2 for a distance field; it arrives as an interpolated float, so it is compared at the
// halfway values. The smoothstep fades over about one screen pixel either side of the edge: with
// vEdge 0.5 and w 0.1, alpha is 0 at d = 0.4, half at 0.5 and full at 0.6.
constexpr const char* kOverlayFragment = R"(
in vec2 vPixel;
in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
in float vMode;
in float vEdge;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (vPixel.x < vClip.x || vPixel.y < vClip.y || vPixel.x > vClip.x + vClip.z ||
        vPixel.y > vClip.y + vClip.w)
        discard;
    vec4 c = vColor;
    if (vMode > 1.5) {
        float d = texture(uTexture, vUv).r;
        float w = max(fwidth(d), 1e-4);
        c.a *= smoothstep(vEdge - w, vEdge + w, d);
    } else if (vMode > 0.5) {
        c *= texture(uTexture, vUv);
    }
    fragColor = c;
}
)";

// Returns 0 and fills `error` when the source does not compile; on success `error` is left as it
// was. The caller owns the returned shader.
GLuint compileShader(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    // The null length array means the text is null-terminated. GL copies the source during this
    // call, so the string need not outlive it.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed first, so the message still ends properly when the driver gives no log. A longer
        // log is cut to fit.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Puts the same header before both bodies, since the two stages of a program must agree on the
// GLSL version. Returns 0 with `error` set when a stage or the link fails, having deleted whatever
// it made up to then.
GLuint linkProgram(const char* header, const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, std::string(header) + vertex, error);
    if (!vs) return 0;
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, std::string(header) + fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is just marked here; GL frees it when the program is deleted. Doing it
    // before the link check means both outcomes need no further shader cleanup.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

const void* byteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);  // GL takes buffer offsets as pointers
}

// A vertex attribute of `count` floats, `offset` bytes into each vertex of `stride` bytes.
void floatAttribute(GLuint index, GLint count, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    // Records the buffer bound to GL_ARRAY_BUFFER at this moment into the bound vertex array.
    // Callers must therefore bind both first; filling or binding buffers later does not alter the
    // recorded pointer.
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride), byteOffset(offset));
}

// The GPU copy of one mesh. It holds the source weakly, so the cache does not keep a mesh alive,
// and it has no destructor: release() must be called before the entry is erased or the GL names
// leak.
struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;  // vao: the array the element buffer was filled through
    GLsizei indexCount = 0;
    // One vertex array per region of the instance buffer the mesh is drawn from, so a batch
    // binds one and draws, with no attribute set up of its own.
    struct RegionArray {
        // Counted in instances, not bytes; regionArray() looks entries up by it and multiplies by
        // the matrix size for the offset.
        std::size_t firstInstance;
        GLuint vao;
    };
    std::vector<RegionArray> arrays;
    // Called when regions of the instance buffer move. The vertex and index buffers stay, so
    // regionArray() can rebuild the arrays without uploading the mesh again.
    void dropArrays() {
        for (const RegionArray& a : arrays) glDeleteVertexArrays(1, &a.vao);
        arrays.clear();
    }
    void release() {
        dropArrays();
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

// Uniform values as last set on the scene program, so an unchanged one is not set again.
template <class T>
struct KeptUniform {
    T value{};
    // Makes the first call report a change even when the value equals the default in `value`.
    bool set = false;
    // Records the new value as well as comparing it, so a caller that gets true must set the
    // uniform at once, or the record and the program drift apart.
    bool changes(const T& v) {
        if (set && v == value) return false;
        value = v;
        set = true;
        return true;
    }
};

struct GpuTexture {
    std::weak_ptr<const Texture> source;
    GLuint name = 0;
    // The source's version at the last upload; texture() uploads again when the two differ.
    std::uint64_t version = 0;
};

// Clip, mode and edge are per quad but are repeated in its vertices, so that quads which differ in
// them can still share one draw call.
struct OverlayVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 clip;
    float mode;
    float edge;
};

}  // namespace

struct GlBackend::State {
    // Zero until create() links them. GL ignores the name 0 in its delete calls, so a State that
    // was only partly set up can still be destroyed.
    GLuint sceneProgram = 0, overlayProgram = 0;
    struct {
        GLint viewProjection, color, emission, lit, textured, distanceField, additive, texture,
            lightDirection, lightColor, ambient, cameraPosition, fogMode, fogColor, fog;
    } u{};
    GLint overlaySize = -1, overlayTexture = -1;

    GLuint instanceBuffer = 0;
    // What the instance buffer holds: a copy of this draw list's instances at this build.
    std::uint64_t uploadedList = 0, uploadedLayout = 0;
    long long uploadedBuild = -1;
    // Uniform values belong to the program object and survive a switch to the overlay program, so
    // these records hold from frame to frame. A scene uniform that is set without going through
    // its record here would make later comparisons wrong.
    struct {
        KeptUniform<glm::mat4> viewProjection;
        KeptUniform<glm::vec3> lightDirection, lightColor, ambient, cameraPosition, fogColor, fog, emission;
        KeptUniform<glm::vec4> color;
        KeptUniform<int> fogMode, lit, textured, distanceField, additive;
    } kept;
    GLuint dynamicVao = 0, dynamicBuffer = 0;
    GLuint overlayVao = 0, overlayBuffer = 0;
    // Where the frame's picture sits in the default framebuffer, in GL's rows (bottom up).
    glm::ivec2 pictureOrigin{0}, pictureSize{0};

    // Keyed by the source's id(). Entries are made on first use and leave through sweep() or the
    // destructor.
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    int framesSinceSweep = 0;
    // Kept between frames so that its capacity is reused; drawOverlay() clears and refills it.
    std::vector<OverlayVertex> overlayVertices;

    // Makes GL calls, so the context the names were made in must still be current when the backend
    // is destroyed.
    ~State() {
        for (auto& [id, m] : meshes) m.release();
        for (auto& [id, t] : textures) glDeleteTextures(1, &t.name);
        GLuint buffers[] = {instanceBuffer, dynamicBuffer, overlayBuffer};
        glDeleteBuffers(3, buffers);
        GLuint arrays[] = {dynamicVao, overlayVao};
        glDeleteVertexArrays(2, arrays);
        glDeleteProgram(sceneProgram);
        glDeleteProgram(overlayProgram);
    }

    // Model matrices come from the instance buffer, four vec4 columns at `offset`.
    void pointInstances(std::size_t offset) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // A mat4 attribute is set up as four vec4 attributes, 16 bytes apart within a 64-byte
        // stride. For a region that starts at instance 10, `offset` is 640 and the columns start
        // at 640, 656, 672 and 688.
        for (GLuint c = 0; c < 4; ++c) {
            floatAttribute(4 + c, 4, sizeof(glm::mat4), offset + c * sizeof(glm::vec4));
            // Divisor 1 steps the matrix once per instance; with the default of 0 it would step
            // once per vertex.
            glVertexAttribDivisor(4 + c, 1);
        }
    }

    // Uploads the geometry the first time an id is seen and returns the cached entry after that,
    // without comparing contents. A first use also leaves this mesh's vertex array bound, so
    // callers bind the array they draw with afterwards.
    GpuMesh& mesh(const std::shared_ptr<const Mesh>& source) {
        auto [it, fresh] = meshes.try_emplace(source->id());
        GpuMesh& m = it->second;
        if (!fresh) return m;
        m.source = source;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        // The element buffer binding is stored in the bound vertex array. Without binding this one
        // first, the index buffer below would replace that of whichever array was bound before.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        const auto& v = source->vertices();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(MeshVertex)), v.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        const auto& i = source->indices();
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i.size() * sizeof(std::uint32_t)),
                     i.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(i.size());
        return m;
    }

    // The mesh's vertex array for instances from `firstInstance` on, made when new.
    GLuint regionArray(GpuMesh& m, std::size_t firstInstance) {
        // glDrawElementsInstanced() has no argument for a first instance, so where a region starts
        // has to be built into the attribute pointers; hence one array per start. The search is
        // linear over the mesh's own regions.
        for (const GpuMesh::RegionArray& a : m.arrays)
            if (a.firstInstance == firstInstance) return a.vao;
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        floatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        floatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        floatAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
        // With the array off, the shader reads the constant value of attribute 3, which
        // drawScene() sets to white.
        glDisableVertexAttribArray(3);
        // The element buffer is part of each vertex array's own state, so a new array has to be
        // given it again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        pointInstances(firstInstance * sizeof(glm::mat4));
        m.arrays.push_back({firstInstance, vao});
        return vao;
    }

    // Brings the instance buffer to `list`'s instances, unless it holds them already: the same
    // build, or the one before it in the same layout and this build changed none.
    // NOTE: the buffer is always replaced whole. Rewriting ranges of it in place makes a driver
    // wait for, or copy, a buffer the last frame may still be drawing from (and Mesa's no-op
    // driver, which the benchmark measures with, crashes on it).
    void uploadInstances(const DrawList& list) {
        // The list's id is compared as well as its layout, so another draw list is never taken for
        // the one uploaded last.
        const bool same = uploadedList == list.id() && uploadedLayout == list.layout();
        // If build 7 was seen last, build 8 with instancesChanged false needs no upload. Build 9
        // does, whatever its flag says, because the flag tells nothing about changes made in the
        // skipped build 8.
        const bool held = same && (uploadedBuild == list.buildNumber() ||
                                   (uploadedBuild + 1 == list.buildNumber() && !list.instancesChanged));
        // Recorded even when nothing is uploaded. Otherwise a run of unchanged builds would fall
        // more than one behind and force an upload: after 7, an unchanged 8 has to count as seen
        // for an unchanged 9 to be held too.
        uploadedList = list.id();
        uploadedBuild = list.buildNumber();
        if (held) return;
        // Regions moved: the vertex arrays that pointed into the old ones go.
        if (!same)
            for (auto& [id, m] : meshes) m.dropArrays();
        uploadedLayout = list.layout();
        // glBufferData() gives the same buffer name new storage, so vertex arrays that point into
        // it stay valid as long as the layout is the same.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.instances.size() * sizeof(glm::mat4)),
                     list.instances.data(), GL_STREAM_DRAW);
    }

    // Returns the GL name and leaves the texture bound to the active unit, which is what the
    // callers use it for. They select unit 0 beforehand.
    GLuint texture(const std::shared_ptr<const Texture>& source) {
        auto [it, fresh] = textures.try_emplace(source->id());
        GpuTexture& t = it->second;
        if (fresh) {
            t.source = source;
            glGenTextures(1, &t.name);
        }
        glBindTexture(GL_TEXTURE_2D, t.name);
        if (t.version != source->version()) {
            t.version = source->version();
            const Image& image = source->image();
            GLenum filter = source->linearFilter() ? GL_LINEAR : GL_NEAREST;
            // Rows are tightly packed. With GL's default alignment of 4, a gray image 5 pixels
            // wide would be read as if its rows were 8 bytes long, which skews the picture.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // No mipmaps are uploaded, and GL's default minifying filter needs them; without this
            // the texture would be incomplete and not sample properly.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(filter));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(filter));
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            bool gray = image.channels == 1;
#ifndef __EMSCRIPTEN__
            // A gray image has just a red channel; the swizzle makes it sample as (v, v, v, v).
            // The colour case sets the normal order explicitly, because swizzles stay with the
            // texture and an earlier version of the image may have been gray.
            GLint swizzle = gray ? GL_RED : GL_GREEN;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, gray ? GL_RED : GL_BLUE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, gray ? GL_RED : GL_ALPHA);
#endif
            // Channel counts other than 1 and 3 are taken as RGBA.
            GLenum format = gray ? GL_RED : image.channels == 3 ? GL_RGB : GL_RGBA;
            GLint internal = gray ? GL_R8 : image.channels == 3 ? GL_RGB8 : GL_RGBA8;
            // The signs are checked before the casts, as a negative size would turn into a huge
            // unsigned one. The pixel count is checked because glTexImage2D() reads the full width
            // * height * channels bytes, whatever the vector holds.
            bool valid = image.width > 0 && image.height > 0 &&
                         image.pixels.size() >= static_cast<std::size_t>(image.width) *
                                                    static_cast<std::size_t>(image.height) *
                                                    static_cast<std::size_t>(image.channels);
            const void* pixels = image.pixels.data();
#ifdef __EMSCRIPTEN__
            // WebGL 2 has no texture swizzle: a gray image goes up as RGBA, its value in every channel.
            std::vector<std::uint8_t> rgba;
            if (gray && valid) {
                rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
                // Output bytes 0 to 3 come from pixel 0, bytes 4 to 7 from pixel 1, and so on.
                for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = image.pixels[i / 4];
                format = GL_RGBA;
                internal = GL_RGBA8;
                pixels = rgba.data();
            }
#endif
            // With 255 in all four channels it samples as white under either swizzle set above.
            static const std::uint8_t white[4] = {255, 255, 255, 255};
            if (valid)
                glTexImage2D(GL_TEXTURE_2D, 0, internal, image.width, image.height, 0, format,
                             GL_UNSIGNED_BYTE, pixels);
            else  // An empty image samples as white rather than as undefined memory.
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        }
        return t.name;
    }

    // GPU copies of meshes and textures nobody holds any more.
    void sweep() {
        // Runs from beginFrame(), so the maps are walked on one frame in 120, about every two
        // seconds at 60 frames per second. Until then the GPU copy of a dropped mesh or texture
        // stays in memory.
        if (++framesSinceSweep < 120) return;
        framesSinceSweep = 0;
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.source.expired()) {
                // Has to come before the erase, which drops the GL names without deleting them.
                it->second.release();
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.source.expired()) {
                glDeleteTextures(1, &it->second.name);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Sets blending alone; depth writes are the caller's business. For Opaque the blend function
    // is left as it was, since GL ignores it while blending is off.
    void setBlend(Material::Blend blend) {
        if (blend == Material::Blend::Opaque) {
            glDisable(GL_BLEND);
            return;
        }
        glEnable(GL_BLEND);
        // Additive adds the source colour times its alpha and leaves the stored alpha alone. Alpha
        // blending uses separate factors so that coverage builds up properly: 0.5 over 0.5 gives
        // 0.5 + 0.5 * 0.5 = 0.75, where using the source alpha factor for alpha too would give
        // 0.5.
        if (blend == Material::Blend::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    // `kept` must be the record that belongs to `location`, and the scene program must be in use,
    // since glUniform acts on the current program.
    static void setInt(GLint location, KeptUniform<int>& kept, int value) {
        if (kept.changes(value)) glUniform1i(location, value);
    }
    static void setVec3(GLint location, KeptUniform<glm::vec3>& kept, const glm::vec3& value) {
        if (kept.changes(value)) glUniform3fv(location, 1, glm::value_ptr(value));
    }

    // Material uniforms; `textureOverride` stands in for the material's own (font atlases).
    void setMaterial(const Material* material, bool lit, const std::shared_ptr<const Texture>& textureOverride,
                     bool distanceField, Material::Blend blend) {
        // A null material, which effects may have, draws as plain white with no emission.
        glm::vec4 color = material ? material->color() : glm::vec4(1.0f);
        glm::vec3 emission = material ? material->emission() : glm::vec3(0.0f);
        const auto& tex = textureOverride ? textureOverride
                                          : (material ? material->mainTexture() : textureOverride);
        if (kept.color.changes(color)) glUniform4fv(u.color, 1, glm::value_ptr(color));
        if (kept.emission.changes(emission)) glUniform3fv(u.emission, 1, glm::value_ptr(emission));
        setInt(u.lit, kept.lit, lit ? 1 : 0);
        setInt(u.textured, kept.textured, tex ? 1 : 0);
        // Without a texture there is no field to sample, so the flag is dropped and the draw falls
        // back to plain colour.
        setInt(u.distanceField, kept.distanceField, distanceField && tex ? 1 : 0);
        setInt(u.additive, kept.additive, blend == Material::Blend::Additive ? 1 : 0);
        // When there is no texture the previous one stays bound, which is harmless to the result
        // because both sampling flags are then 0.
        if (tex) {
            glActiveTexture(GL_TEXTURE0);
            texture(tex);
        }
    }
};

// Joins the same header and body that create() compiles, so the text matches the scene program's
// real source for either context kind. It makes no GL calls and needs no context.
std::string GlBackend::sceneShaderSource(bool vertex, bool gles) {
    return std::string(gles ? kEsHeader : kDesktopHeader) + (vertex ? kSceneVertex : kSceneFragment);
}

GlBackend::GlBackend() : state_(std::make_unique<State>()) {}
// Defined here, where State is complete, because unique_ptr needs the full type to delete it.
GlBackend::~GlBackend() = default;

// Needs a current GL context of the kind `gles` names. Returns null with `error` set when a
// program cannot be built; the partly made backend then cleans up after itself on the way out.
std::unique_ptr<GlBackend> GlBackend::create(bool gles, std::string& error) {
    std::unique_ptr<GlBackend> backend(new GlBackend());
    State& s = *backend->state_;
    const char* header = gles ? kEsHeader : kDesktopHeader;
    s.sceneProgram = linkProgram(header, kSceneVertex, kSceneFragment, error);
    if (!s.sceneProgram) return nullptr;
    s.overlayProgram = linkProgram(header, kOverlayVertex, kOverlayFragment, error);
    if (!s.overlayProgram) return nullptr;
    auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString() returns null on an error, and a std::string must not be assigned from a null
    // pointer.
    backend->version_ = version ? version : "";

    GLuint p = s.sceneProgram;
    // A uniform the driver has optimised away gets location -1, and GL silently ignores values set
    // there.
    s.u.viewProjection = glGetUniformLocation(p, "uViewProjection");
    s.u.color = glGetUniformLocation(p, "uColor");
    s.u.emission = glGetUniformLocation(p, "uEmission");
    s.u.lit = glGetUniformLocation(p, "uLit");
    s.u.textured = glGetUniformLocation(p, "uTextured");
    s.u.distanceField = glGetUniformLocation(p, "uDistanceField");
    s.u.additive = glGetUniformLocation(p, "uAdditive");
    s.u.texture = glGetUniformLocation(p, "uTexture");
    s.u.lightDirection = glGetUniformLocation(p, "uLightDirection");
    s.u.lightColor = glGetUniformLocation(p, "uLightColor");
    s.u.ambient = glGetUniformLocation(p, "uAmbient");
    s.u.cameraPosition = glGetUniformLocation(p, "uCameraPosition");
    s.u.fogMode = glGetUniformLocation(p, "uFogMode");
    s.u.fogColor = glGetUniformLocation(p, "uFogColor");
    s.u.fog = glGetUniformLocation(p, "uFog");
    glUseProgram(p);
    glUniform1i(s.u.texture, 0);  // the scene's one texture unit
    s.overlaySize = glGetUniformLocation(s.overlayProgram, "uSize");
    s.overlayTexture = glGetUniformLocation(s.overlayProgram, "uTexture");

    glGenBuffers(1, &s.instanceBuffer);

    glGenVertexArrays(1, &s.dynamicVao);
    glGenBuffers(1, &s.dynamicBuffer);
    glBindVertexArray(s.dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.dynamicBuffer);
    // Attribute 1 and the model matrix at 4 to 7 have no array here; drawScene() gives them
    // constant values before drawing from this vertex array.
    floatAttribute(0, 3, sizeof(DynamicVertex), offsetof(DynamicVertex, position));
    floatAttribute(2, 2, sizeof(DynamicVertex), offsetof(DynamicVertex, uv));
    floatAttribute(3, 4, sizeof(DynamicVertex), offsetof(DynamicVertex, color));

    glGenVertexArrays(1, &s.overlayVao);
    glGenBuffers(1, &s.overlayBuffer);
    glBindVertexArray(s.overlayVao);
    // The buffers are still empty. The pointers record the buffer name, so filling it later with
    // glBufferData() needs no new setup.
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayBuffer);
    floatAttribute(0, 2, sizeof(OverlayVertex), offsetof(OverlayVertex, position));
    floatAttribute(1, 2, sizeof(OverlayVertex), offsetof(OverlayVertex, uv));
    floatAttribute(2, 4, sizeof(OverlayVertex), offsetof(OverlayVertex, color));
    floatAttribute(3, 4, sizeof(OverlayVertex), offsetof(OverlayVertex, clip));
    floatAttribute(4, 1, sizeof(OverlayVertex), offsetof(OverlayVertex, mode));
    floatAttribute(5, 1, sizeof(OverlayVertex), offsetof(OverlayVertex, edge));
    glBindVertexArray(0);
    return backend;
}

void GlBackend::beginFrame(glm::ivec2 drawable, const Letterbox& picture, glm::vec4 clear) {
    State& s = *state_;
    // Starts the counts afresh for the frame; drawScene() and drawOverlay() then add to them.
    stats_ = {};
    s.sweep();
    // At least 1 x 1, so that the viewport and readPixels() have a real area to work on even when
    // the picture is empty.
    s.pictureSize = glm::max(picture.size, glm::ivec2(1));
    // The box is measured from the top; GL counts rows from the bottom.
    s.pictureOrigin = {picture.offset.x, drawable.y - picture.offset.y - s.pictureSize.y};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear() obeys the depth mask, so with depth writes off the depth buffer would keep the
    // last frame's values.
    glDepthMask(GL_TRUE);
    // Blackens the whole drawable first, for the bars around the picture. As an example of the
    // rows: a drawable 600 high with a picture 450 high, 50 from the top, puts the picture's
    // lowest GL row at 600 - 50 - 450 = 100.
    if (picture.size != drawable) {
        glViewport(0, 0, drawable.x, drawable.y);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(s.pictureOrigin.x, s.pictureOrigin.y, s.pictureSize.x, s.pictureSize.y);
    glScissor(s.pictureOrigin.x, s.pictureOrigin.y, s.pictureSize.x, s.pictureSize.y);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The viewport keeps every draw inside the picture; the scissor was for the clear.
    glDisable(GL_SCISSOR_TEST);
}

void GlBackend::drawScene(const DrawList& list) {
    // Without a camera there is no view to draw from, so the picture keeps its clear colour.
    if (!list.hasCamera) return;
    State& s = *state_;
    glUseProgram(s.sceneProgram);
    if (s.kept.viewProjection.changes(list.viewProjection))
        glUniformMatrix4fv(s.u.viewProjection, 1, GL_FALSE, glm::value_ptr(list.viewProjection));
    const SceneLighting& l = list.lighting;
    State::setVec3(s.u.lightDirection, s.kept.lightDirection, l.lightDirection);
    State::setVec3(s.u.lightColor, s.kept.lightColor, l.lightColor);
    State::setVec3(s.u.ambient, s.kept.ambient, l.ambient);
    State::setVec3(s.u.cameraPosition, s.kept.cameraPosition, list.cameraPosition);
    State::setInt(s.u.fogMode, s.kept.fogMode, l.fogMode);
    State::setVec3(s.u.fogColor, s.kept.fogColor, l.fogColor);
    State::setVec3(s.u.fog, s.kept.fog, {l.fogStart, l.fogEnd, l.fogDensity});

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Triangles wind outward in a right-handed sense; seen through the left-handed camera that
    // makes front faces clockwise on screen.
    glFrontFace(GL_CW);
    // Mesh arrays leave attribute 3 off and read this value; white leaves the material's colour
    // unchanged. It is context state, not part of a vertex array, so one call serves the mesh
    // batches below.
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);

    // Must come before the batches: a new layout drops the meshes' vertex arrays, and
    // regionArray() then makes them again as they are asked for.
    s.uploadInstances(list);

    // Blending and depth writes as the batch before left them are not set again.
    bool first = true;
    // The starting value is a placeholder. `first` forces the first batch to set blending and
    // depth writes, whatever state was left before.
    Material::Blend blendSet = Material::Blend::Opaque;
    auto drawBatches = [&](const std::vector<MeshBatch>& batches) {
        for (const MeshBatch& b : batches) {
            GpuMesh& m = s.mesh(b.mesh);
            glBindVertexArray(s.regionArray(m, b.firstInstance));
            const Material& mat = *b.material;
            if (first || mat.blend() != blendSet) {
                s.setBlend(mat.blend());
                // Transparent batches are still tested against depth but do not write it, so they
                // do not hide transparent surfaces drawn after them.
                glDepthMask(mat.transparent() ? GL_FALSE : GL_TRUE);
                blendSet = mat.blend();
                first = false;
            }
            s.setMaterial(&mat, !mat.unlit(), nullptr, false, mat.blend());
            // The null pointer is byte offset 0 into the element buffer held by the vertex array.
            // A mesh of 36 indices drawn 10 times adds 36 / 3 * 10 = 120 triangles to the count
            // below.
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(b.instanceCount));
            ++stats_.drawCalls;
            stats_.instances += static_cast<int>(b.instanceCount);
            stats_.triangles += m.indexCount / 3 * static_cast<int>(b.instanceCount);
        }
    };
    // The instance count includes those culled: 70 drawn and 30 culled are reported as 100
    // instances, 30 of them culled.
    stats_.instances += list.culled;
    stats_.culled = list.culled;
    // Opaque batches go first so that their depth and colour are in place for the transparent ones
    // to be tested against and blended over.
    drawBatches(list.opaque);
    drawBatches(list.transparent);

    if (!list.dynamicDraws.empty()) {
        // Effect triangles show from both sides and are tested against depth without writing it,
        // so overlapping effects do not cut holes in one another.
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glBindVertexArray(s.dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.dynamicBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.dynamicVertices.size() * sizeof(DynamicVertex)),
                     list.dynamicVertices.data(), GL_STREAM_DRAW);
        // Effects are already in world space: an identity model for every vertex.
        glVertexAttrib4f(1, 0.0f, 0.0f, 0.0f, 0.0f);
        // Attribute 4 + c is column c of the model matrix, so c = 0 sets (1, 0, 0, 0), c = 1 sets
        // (0, 1, 0, 0), and so on.
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttrib4f(4 + c, c == 0 ? 1.0f : 0.0f, c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f,
                             c == 3 ? 1.0f : 0.0f);
        for (const DynamicDraw& d : list.dynamicDraws) {
            // Effects are never drawn opaque: a null material, or one with a blend other than
            // Additive, gets alpha blending.
            auto blend = d.material && d.material->blend() == Material::Blend::Additive
                             ? Material::Blend::Additive
                             : Material::Blend::Alpha;
            s.setBlend(blend);
            // Lighting is off, so the zero normal set above is not used. The draw's own texture
            // takes the place of the material's when it has one.
            s.setMaterial(d.material, false, d.texture, d.distanceField, blend);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.firstVertex), static_cast<GLsizei>(d.vertexCount));
            ++stats_.drawCalls;
            stats_.triangles += static_cast<int>(d.vertexCount / 3);
        }
    }
    // Puts back depth writes and blending. Depth testing and culling are left as they are;
    // drawOverlay() turns both off for itself.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void GlBackend::drawOverlay(const Overlay& overlay) {
    const auto& quads = overlay.quads();
    if (quads.empty()) return;
    State& s = *state_;
    auto& verts = s.overlayVertices;
    verts.clear();
    verts.reserve(quads.size() * 6);
    for (const auto& q : quads) {
        // A quad that asks for a texture but has none is drawn as plain colour. The run loop below
        // makes the same test, so such a quad never causes a bind.
        bool sampled = q.mode != OverlayQuad::Mode::Color && q.texture;
        float mode = !sampled ? 0.0f : q.mode == OverlayQuad::Mode::DistanceField ? 2.0f : 1.0f;
        // The corners go clockwise on screen from the top left: a, b, c, d. They form the
        // triangles a-b-c and a-c-d, so quad i takes vertices 6i to 6i + 5.
        OverlayVertex a{q.min, q.uvMin, q.color, q.clip, mode, q.edge};
        OverlayVertex b{{q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}, q.color, q.clip, mode, q.edge};
        OverlayVertex c{q.max, q.uvMax, q.color, q.clip, mode, q.edge};
        OverlayVertex d{{q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}, q.color, q.clip, mode, q.edge};
        verts.insert(verts.end(), {a, b, c, a, c, d});
    }
    glUseProgram(s.overlayProgram);
    // Quads are in the overlay's pixels; the viewport maps them onto the picture.
    glUniform2f(s.overlaySize, overlay.size().x, overlay.size().y);
    glUniform1i(s.overlayTexture, 0);
    // Without a depth test, quads cover one another in list order, later over earlier. The runs
    // below keep that order, which is why a texture that comes back later starts a new run.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    s.setBlend(Material::Blend::Alpha);
    glBindVertexArray(s.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.overlayBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(OverlayVertex)),
                 verts.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    // One draw per run of quads sharing a texture; plain-colour quads join any run.
    std::size_t start = 0;
    // Null until the first textured quad, so plain quads before it join that quad's run instead of
    // taking a draw of their own.
    const Texture* bound = nullptr;
    // Draws quads from `start` up to but not including `end`, then moves `start` on; an empty
    // range makes no draw call.
    auto flush = [&](std::size_t end) {
        if (end > start) {
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(start * 6), static_cast<GLsizei>((end - start) * 6));
            ++stats_.drawCalls;
        }
        start = end;
    };
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const auto& q = quads[i];
        if (q.mode == OverlayQuad::Mode::Color || !q.texture) continue;
        if (q.texture.get() != bound) {
            // The pending run has to be drawn before the new texture is bound, since a draw
            // samples what is bound at that moment. For plain, A, plain, A, B, the flush at i = 4
            // draws vertices 0 to 23, and the last flush draws 24 to 29 with B.
            if (bound) flush(i);
            bound = q.texture.get();
            s.texture(q.texture);
        }
    }
    // Draws the last run. When no quad was textured this is the single draw, and it samples
    // nothing because the mode is 0 throughout.
    flush(quads.size());
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

Image GlBackend::readPixels() const {
    const State& s = *state_;
    // The area set by the latest beginFrame(), so the bars around the picture are left out. Before
    // a first frame it is zero and the image comes back empty.
    const glm::ivec2 size = s.pictureSize;
    Image image;
    image.width = size.x;
    image.height = size.y;
    image.channels = 4;
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    image.pixels.resize(row * static_cast<std::size_t>(size.y));
    // The default framebuffer's colour buffer being drawn (a window's back buffer, not yet swapped).
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> flipped(image.pixels.size());
    glReadPixels(s.pictureOrigin.x, s.pictureOrigin.y, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // GL reads bottom row first. What was presented is opaque, whether or not the framebuffer
    // keeps an alpha channel.
    for (int y = 0; y < size.y; ++y) {
        std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(y) * row;
        // In a picture 3 rows high, output row 0 is taken from GL row 2, row 1 from row 1 and row
        // 2 from row 0.
        std::copy_n(flipped.data() + static_cast<std::size_t>(size.y - 1 - y) * row, row, out);
        for (std::size_t a = 3; a < row; a += 4) out[a] = 255;
    }
    return image;
}

}  // namespace eng
