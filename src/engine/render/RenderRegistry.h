// RenderRegistry: the active components of the active scene that the renderer draws or reads
// (mesh renderers, trails, particles, 3D text, directional lights, render settings), each kind
// in scene order (object creation order, then place on the object), the order a scan of the
// scene would find them in.
//
// The Renderer fills it by one scan when a scene becomes the one it draws, and offers it to the
// engine as a service; from then on the components sign in and out as they become active and
// stop being active (onEnable / onDisable), so a frame draws from it without scanning every
// component of the scene.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class Scene;
class MeshRenderer;
class TrailRenderer;
class ParticleSystem;
class Text3D;
class DirectionalLight;
class RenderSettings;

class RenderRegistry {
public:
    // Components of one kind, in scene order.
    template <class T>
    class List {
    public:
        void add(T& component) {
            const Key key = keyOf(component);
            auto at = std::lower_bound(items_.begin(), items_.end(), key,
                                       [](const Item& item, const Key& k) { return item.key < k; });
            for (auto same = at; same != items_.end() && same->key.first == key.first; ++same)
                if (same->component == &component) return;
            items_.insert(at, {key, &component});
        }
        // Found among its object's by pointer: the place it was taken in at may have changed
        // since, as components before it on the object went.
        void remove(T& component) {
            const std::uint64_t serial = serialOf(component);
            auto at = std::lower_bound(items_.begin(), items_.end(), serial,
                                       [](const Item& item, std::uint64_t s) { return item.key.first < s; });
            for (; at != items_.end() && at->key.first == serial; ++at) {
                if (at->component != &component) continue;
                items_.erase(at);
                return;
            }
        }
        void clear() { items_.clear(); }
        std::size_t size() const { return items_.size(); }
        T* operator[](std::size_t i) const { return items_[i].component; }
        T* first() const { return items_.empty() ? nullptr : items_.front().component; }

    private:
        using Key = std::pair<std::uint64_t, std::size_t>;  // object serial, place on the object
        struct Item {
            Key key;
            T* component;
        };
        static Key keyOf(const T& component) { return {serialOf(component), placeOf(component)}; }
        std::vector<Item> items_;
    };

    List<MeshRenderer> meshes;
    List<TrailRenderer> trails;
    List<ParticleSystem> particles;
    List<Text3D> texts;
    List<DirectionalLight> lights;
    List<RenderSettings> settings;

    // The scene these are of; null before the first fill and after its scene unloads.
    const Scene* scene() const { return scene_; }
    // One scan of `scene`'s active components.
    void fill(const Scene& scene);
    void clear();

    // For the components' onEnable and onDisable: the registry of the engine, if its scene is
    // theirs, takes them in or lets them go.
    template <class T>
    static void joined(T& component) {
        if (RenderRegistry* r = of(component)) r->listOf(component).add(component);
    }
    template <class T>
    static void left(T& component) {
        if (RenderRegistry* r = of(component)) r->listOf(component).remove(component);
    }

private:
    static RenderRegistry* of(const Component& component);
    static std::uint64_t serialOf(const Component& component);
    static std::size_t placeOf(const Component& component);
    List<MeshRenderer>& listOf(MeshRenderer&) { return meshes; }
    List<TrailRenderer>& listOf(TrailRenderer&) { return trails; }
    List<ParticleSystem>& listOf(ParticleSystem&) { return particles; }
    List<Text3D>& listOf(Text3D&) { return texts; }
    List<DirectionalLight>& listOf(DirectionalLight&) { return lights; }
    List<RenderSettings>& listOf(RenderSettings&) { return settings; }

    const Scene* scene_ = nullptr;
};

}  // namespace eng
