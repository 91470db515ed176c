// Frame submission for a 600-object level (400 static boxes, 200 moving) at 720x1280, against a
// bare GL loop issuing the same instanced draws in the same process. Each iteration ends with
// glFinish so queued work never piles up; the figure that matters is CPU time (the rasteriser's
// own threads are not counted), plus the draw calls per frame, and each frame's wall time as p50
// and p99. Each side runs on its own, never interleaved with the other, with the same depth test
// and face culling. The driver's thread wakes from ours once a frame on both sides; pinned to one
// core (taskset -c N) that wake costs far less, which leaves mostly the work each side does.
//
// Both sides draw the draw list the engine built for the level's view, batch by batch, one
// instanced draw per batch: ours gathers the renderers, culls, sorts and writes the instance
// matrices through the Renderer and GlBackend; the bare loop holds the same batches fixed (one
// VAO per batch, its mesh and its stretch of one instance buffer bound once, as ours keeps a VAO
// per batch), rewrites the moving objects' matrices, uploads the instance buffer once a frame and
// issues the same draws with the engine's scene shader, depth test and face culling.
//
// Whole frames, the driver rasterising:
//   SDL_VIDEODRIVER=offscreen ./bench_render
// Submission alone, the driver taken out (Mesa's no-op driver accepts every call and draws nothing):
//   GALLIUM_NOOP=1 SDL_VIDEODRIVER=offscreen ./bench_render
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlBackend.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/Renderer.h"

namespace {

constexpr glm::ivec2 kSize{720, 1280};
constexpr int kStatic = 400;
constexpr int kMoving = 200;
constexpr int kMaterials = 6;

struct Level {
    eng::Engine engine;
    eng::Renderer* renderer = nullptr;
    std::vector<eng::Transform*> moving;
    std::vector<glm::vec3> home;

    Level() {
        renderer = &engine.addSystem(std::make_unique<eng::Renderer>());
        renderer->setRenderSize(kSize);
        engine.setSceneBuilder([](eng::Scene&) {});
        engine.loadSceneNow("Bench");
        eng::Scene& s = *engine.activeScene();
        auto* cam = s.spawn("Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0.0f, 8.0f, -12.0f});
        cam->transform().setEulerAngles({25.0f, 0.0f, 0.0f});
        cam->addComponent<eng::Camera>();
        s.spawn("Sun")->addComponent<eng::DirectionalLight>()->transform().setEulerAngles({50, 30, 0});
        auto* settings = s.spawn("Settings")->addComponent<eng::RenderSettings>();
        settings->fog = true;
        settings->fogEnd = 80.0f;
        std::vector<std::shared_ptr<eng::Material>> materials;
        for (int i = 0; i < kMaterials; ++i)
            materials.push_back(std::make_shared<eng::Material>(glm::vec4(0.2f * i, 0.6f, 1.0f - 0.1f * i, 1.0f)));
        for (int i = 0; i < kStatic + kMoving; ++i) {
            auto* o = s.spawn("O");
            glm::vec3 at(static_cast<float>(i % 10) - 5.0f, 0.0f, static_cast<float>(i / 10) * 1.5f);
            o->transform().setPosition(at);
            o->transform().setLocalScale(glm::vec3(0.8f));
            bool moves = i >= kStatic;
            o->addComponent<eng::MeshRenderer>(moves ? eng::Mesh::sphere() : eng::Mesh::box(),
                                              materials[static_cast<std::size_t>(i % kMaterials)]);
            if (moves) {
                moving.push_back(&o->transform());
                home.push_back(at);
            }
        }
    }

    void move(int frame) {
        for (std::size_t i = 0; i < moving.size(); ++i)
            moving[i]->setPosition(home[i] + glm::vec3(0.0f, std::sin(frame * 0.1f + static_cast<float>(i)), 0.0f));
    }
};

// The same draws with nothing in between: one program, one instance buffer, one VAO per batch
// with the batch's mesh and its instances' stretch of the buffer bound when it is made.
struct BareLoop {
    std::unique_ptr<eng::RenderSurface> surface;
    GLuint program = 0, fbo = 0, color = 0, depth = 0, instances = 0;
    struct Draw {
        GLuint vao;
        GLsizei indices;
        std::size_t first, count;
        glm::vec4 color;
    };
    std::vector<Draw> draws;
    std::vector<glm::mat4> models;
    GLint uViewProjection = -1, uColor = -1;

    static GLuint shader(GLenum kind, const char* text) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        return s;
    }

    explicit BareLoop(const eng::DrawList& list) {
        std::string error;
        surface = eng::createOffscreenSurface(error);
        if (!surface) return;
        surface->makeCurrent();
        // The engine's own scene shader, so the comparison is of submission, not of shading.
        std::string vs = eng::GlBackend::sceneShaderSource(true, surface->gles());
        std::string fs = eng::GlBackend::sceneShaderSource(false, surface->gles());
        program = glCreateProgram();
        glAttachShader(program, shader(GL_VERTEX_SHADER, vs.c_str()));
        glAttachShader(program, shader(GL_FRAGMENT_SHADER, fs.c_str()));
        glLinkProgram(program);
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "uLit"), 1);
        glUniform3f(glGetUniformLocation(program, "uLightDirection"), 0.5f, -0.7f, 0.5f);
        glUniform3f(glGetUniformLocation(program, "uLightColor"), 1.0f, 1.0f, 1.0f);
        glUniform3f(glGetUniformLocation(program, "uAmbient"), 0.2f, 0.2f, 0.2f);
        glUniform1i(glGetUniformLocation(program, "uFogMode"), 1);
        glUniform3f(glGetUniformLocation(program, "uFog"), 0.0f, 80.0f, 0.0f);
        glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
        uViewProjection = glGetUniformLocation(program, "uViewProjection");
        uColor = glGetUniformLocation(program, "uColor");
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize.x, kSize.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kSize.x, kSize.y);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        glGenBuffers(1, &instances);
        std::size_t total = 0;
        for (const auto& b : list.opaque) total += b.instanceCount;
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(glm::mat4)), nullptr, GL_STREAM_DRAW);
        for (const auto& b : list.opaque) {
            GLuint vao = 0, vbo = 0, ibo = 0;
            glGenVertexArrays(1, &vao);
            glBindVertexArray(vao);
            glGenBuffers(1, &vbo);
            glBindBuffer(GL_ARRAY_BUFFER, vbo);
            const auto& v = b.mesh->vertices();
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(eng::MeshVertex)), v.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(eng::MeshVertex), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(eng::MeshVertex),
                                  reinterpret_cast<const void*>(offsetof(eng::MeshVertex, normal)));
            glGenBuffers(1, &ibo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
            const auto& i = b.mesh->indices();
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i.size() * 4), i.data(), GL_STATIC_DRAW);
            // The batch's instances, packed after the batches before it (the list keeps room to
            // spare between batches): pointed at once, here, as ours points a batch's VAO.
            glBindBuffer(GL_ARRAY_BUFFER, instances);
            for (GLuint c = 0; c < 4; ++c) {
                glEnableVertexAttribArray(4 + c);
                glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                      reinterpret_cast<const void*>(models.size() * sizeof(glm::mat4) + c * 16));
                glVertexAttribDivisor(4 + c, 1);
            }
            draws.push_back({vao, static_cast<GLsizei>(i.size()), models.size(), b.instanceCount, b.material->color()});
            const auto first = list.instances.begin() + static_cast<std::ptrdiff_t>(b.firstInstance);
            models.insert(models.end(), first, first + static_cast<std::ptrdiff_t>(b.instanceCount));
        }
    }

    void frame(const glm::mat4& viewProjection, int n) {
        surface->makeCurrent();
        // The moving objects' matrices change every frame, as the level's do.
        for (std::size_t i = kStatic; i < models.size(); ++i)
            models[i][3].y = std::sin(n * 0.1f + static_cast<float>(i));
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, kSize.x, kSize.y);
        // The engine's depth test and face culling, so both sides rasterise the same triangles.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glUniformMatrix4fv(uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(models.size() * sizeof(glm::mat4)), models.data(), GL_STREAM_DRAW);
        for (const auto& d : draws) {
            glBindVertexArray(d.vao);
            glUniform4fv(uColor, 1, glm::value_ptr(d.color));
            glDrawElementsInstanced(GL_TRIANGLES, d.indices, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(d.count));
        }
        glFinish();
    }
};

Level& level() {
    static Level shared;
    return shared;
}

// Each frame's wall time, for the p50 and p99 the mean hides.
struct FrameTimes {
    std::vector<double> us;
    std::chrono::steady_clock::time_point start;
    FrameTimes() { us.reserve(1 << 20); }
    void begin() { start = std::chrono::steady_clock::now(); }
    void end() { us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count()); }
    void report(benchmark::State& state) {
        if (us.empty()) return;
        std::sort(us.begin(), us.end());
        state.counters["p50_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Level& l = level();
    int n = 0;
    FrameTimes times;
    for (auto _ : state) {
        times.begin();
        l.move(n++);
        l.engine.render();
        glFinish();
        times.end();
    }
    times.report(state);
    state.counters["draws"] = l.renderer->stats().drawCalls;
    state.counters["instances"] = l.renderer->stats().instances;
    if (!l.renderer->available()) state.SkipWithError("no GL context");
}

void BM_BareGlFrame(benchmark::State& state) {
    Level& l = level();
    l.engine.render();  // the draw list to copy
    BareLoop bare(l.renderer->lastDrawList());
    if (!bare.surface) {
        state.SkipWithError("no GL context");
        return;
    }
    glm::mat4 vp = l.renderer->lastDrawList().viewProjection;
    int n = 0;
    FrameTimes times;
    for (auto _ : state) {
        times.begin();
        bare.frame(vp, n++);
        times.end();
    }
    times.report(state);
    state.counters["draws"] = static_cast<double>(bare.draws.size());
}

// Our CPU side alone: gathering the 600 renderers into batches, from the registry the renderer
// keeps as a frame does; with nothing moving (0), or the 200 moving as in the frames above (1).
void BM_DrawListBuild(benchmark::State& state) {
    Level& l = level();
    l.engine.render();  // the renderer's registry is filled and offered
    const auto* drawn = l.engine.find<eng::RenderRegistry>();
    eng::Camera* camera = eng::Camera::main(*l.engine.activeScene());
    if (!drawn || !camera) {
        state.SkipWithError("no registry");
        return;
    }
    eng::DrawList list;
    int n = 0;
    for (auto _ : state) {
        if (state.range(0)) l.move(n++);
        list.build(*drawn, *camera, nullptr);
        benchmark::DoNotOptimize(list.instances.data());
    }
    std::size_t drawnInstances = 0;
    for (const auto& b : list.opaque) drawnInstances += b.instanceCount;
    state.counters["instances"] = static_cast<double>(drawnInstances);
    state.counters["culled"] = list.culled;
}

BENCHMARK(BM_DrawListBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_BareGlFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
