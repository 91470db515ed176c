// Scene: the objects of one loaded scene, in creation order, with find by name and by tag.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ObjectIndex.h"
#include "engine/core/SceneObject.h"

namespace eng {

class Engine;
class ObjectTemplate;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }

    // A bare object for code and loaders to fill. Creation set-ups wait for finishBuilding().
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    // Runs the creation set-ups of a finished tree (the loader calls this once references are set).
    void finishBuilding(SceneObject& root);
    // An object made and set up in one call, for code that builds objects at run time.
    SceneObject* spawn(std::string name, SceneObject* parent = nullptr);

    // A copy of a template, placed in the world (or under `parent`, keeping the world placement).
    SceneObject* instantiate(const ObjectTemplate& source, const glm::vec3& position,
                             const glm::quat& rotation, SceneObject* parent = nullptr);
    SceneObject* instantiate(const ObjectTemplate& source, SceneObject* parent = nullptr);

    // Marks the object and its children destroyed now; they are freed at the end of the frame.
    void destroy(SceneObject* object);
    void destroy(SceneObject* object, float delaySeconds);

    // Active objects only, in creation order. A name with '/' is a path from a root object.
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const {
        for (SceneObject* o : objects_)
            if (!o->destroyed() && o->activeInHierarchy())
                if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> found;
        for (SceneObject* o : objects_)
            if (!o->destroyed() && o->activeInHierarchy())
                for (T* t : o->getComponents<T>()) found.push_back(t);
        return found;
    }

    // Transforms whose local placement or parent changed since the list was last cleared, each
    // once, in the order they first changed. A moved transform moves its whole subtree in the
    // world: readers walk down. Destroyed ones leave the list when their memory goes. The physics
    // world reads and clears it before each step; anything else may only read it.
    const std::vector<Transform*>& movedTransforms() const { return moved_; }
    void clearMovedTransforms();

    std::vector<SceneObject*> roots() const;
    const std::vector<SceneObject*>& objects() const { return objects_; }

private:
    friend class Engine;
    friend class SceneObject;
    friend class Transform;
    void noteMoved(Transform& transform) { moved_.push_back(&transform); }
    // Move the object from the group of its old tag or name to that of its new one.
    void retag(SceneObject& object, const std::string& oldTag);
    void rename(SceneObject& object, const std::string& oldName);
    // The objects that may carry `tag`: its list, or every object for "Untagged".
    const std::vector<SceneObject*>& withTagOrUntagged(std::string_view tag) const;
    // A component leaving play: its last hooks run now, its memory goes at the end of the frame.
    void endComponent(Component& component);
    void retire(std::unique_ptr<Component> component);
    // End of frame: frees destroyed objects and runs delayed destroys whose time has come.
    void collectDestroyed(double now);
    void destroyAll();

    struct DelayedDestroy {
        Ref<SceneObject> object;
        double at;
    };

    Engine& engine_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> owned_;
    std::vector<SceneObject*> objects_;  // creation order
    std::vector<DelayedDestroy> delayed_;
    double nextDelayedAt_ = INFINITY;  // the earliest of delayed_, so most frames skip it
    std::vector<std::unique_ptr<Component>> retired_;
    std::vector<Transform*> moved_;
    // Tagged objects by tag, and every object by name, destroyed ones until their memory goes.
    ObjectIndex tagged_;
    ObjectIndex named_;
    std::uint64_t created_ = 0;
    bool anyDestroyed_ = false;
};

}  // namespace eng
