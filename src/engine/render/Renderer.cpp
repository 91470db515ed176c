// Renderer: context management and the frame's order of drawing.
#include "engine/render/Renderer.h"

#include <iostream>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderSurface.h"

namespace eng {

Renderer::Renderer() {
    // Both layers take the default render size here, so they agree with size_ even if
    // setRenderSize() is never called.
    overlay_.setSize(glm::vec2(size_));
    backdrop_.setSize(glm::vec2(size_));
}

Renderer::~Renderer() {
    // GPU objects go first, while the surface they need is still reachable. The registry is
    // withdrawn only if the engine still offers this one, so another that replaced it stays in
    // place.
    releaseGpu();
    if (registryHost_ && registryHost_->find<RenderRegistry>() == &drawn_) registryHost_->provide<RenderRegistry>(nullptr);
}

// render() tells scenes apart by pointer alone, so the registry lets go of this scene before its
// components are gone.
void Renderer::sceneUnloading(Engine&, Scene& scene) {
    if (drawn_.scene() == &scene) drawn_.clear();
}

void Renderer::releaseGpu() {
    if (!gpu_) return;
    // GL objects die with the context they were made in, so it has to be current.
    RenderSurface* current = surface_ ? surface_ : offscreen_.get();
    if (current) current->makeCurrent();
    gpu_.reset();
}

void Renderer::setRenderSize(glm::ivec2 size) {
    // Each side is at least 1 pixel: (0, 720) becomes (1, 720).
    size_ = glm::max(size, glm::ivec2(1));
    overlay_.setSize(glm::vec2(size_));
    backdrop_.setSize(glm::vec2(size_));
}

void Renderer::attachSurface(RenderSurface* surface) {
    if (surface == surface_) return;
    // This has to come before surface_ changes, because releaseGpu() picks the context to make
    // current from it. Clearing failed_ then gives the new surface its own attempt at GL.
    releaseGpu();
    surface_ = surface;
    failed_ = false;
}

bool Renderer::ensureGpu() {
    // A failure sticks until attachSurface() clears it, which keeps the message below to one print
    // instead of one per frame.
    if (failed_) return false;
    RenderSurface* target = surface_;
    if (!target) {
        if (!offscreen_) offscreen_ = createOffscreenSurface(error_);
        target = offscreen_.get();
    }
    if (target && !target->makeCurrent()) {
        error_ = "cannot make the OpenGL context current";
        target = nullptr;
    }
    // The backend is created only after makeCurrent() has succeeded, and is then kept for later
    // frames.
    if (target && !gpu_) gpu_ = GlBackend::create(target->gles(), error_);
    if (!target || !gpu_) {
        failed_ = true;
        std::cerr << "cubetrail: cannot render (" << error_ << "); no pictures will be made\n";
        return false;
    }
    return true;
}

void Renderer::render(Engine& engine) {
    if (!ensureGpu()) return;
    Scene* scene = engine.activeScene();
    Camera* camera = scene ? Camera::main(*scene) : nullptr;
    if (registryHost_ != &engine) {
        registryHost_ = &engine;
        engine.provide<RenderRegistry>(&drawn_);
    }
    if (scene && drawn_.scene() != scene) drawn_.fill(*scene);
    if (camera) {
        list_.build(drawn_, *camera, defaultFont_.get());
    } else {
        list_.clear();
    }
    const glm::vec4 clear = camera ? camera->clearColor : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
    RenderSurface& target = surface_ ? *surface_ : *offscreen_;
    // The hidden surface is resized before its drawable size is read, so the letterbox is fitted
    // to the new size.
    if (!surface_) target.resize(size_);
    const glm::ivec2 drawable = target.drawableSize();
    gpu_->beginFrame(drawable, Letterbox::fit(size_, drawable), clear);
    // Canvases that stand in the camera's view are drawn first, behind the 3D scene.
    backdrop_.paint();
    gpu_->drawOverlay(backdrop_);
    gpu_->drawScene(list_);
    overlay_.paint();
    gpu_->drawOverlay(overlay_);
    ++framesRendered_;
    // The previous picture is dropped every frame, so capture() cannot hand out an old one when
    // this frame was not asked for.
    captured_.reset();
    if (surface_) {
        // A window's picture can be read only until it is presented.
        if (captureNext_) captured_ = gpu_->readPixels();
        surface_->present();
    }
}

std::optional<Image> Renderer::capture() {
    if (!gpu_ || framesRendered_ == 0) return std::nullopt;
    if (surface_) {
        if (!captured_) error_ = "the frame was presented without being read (ask for it with setCaptureNext)";
        return captured_;
    }
    // A backend without an attached surface was made on offscreen_, so the pointer is set here;
    // its context may no longer be the current one.
    offscreen_->makeCurrent();
    return gpu_->readPixels();
}

}  // namespace eng
