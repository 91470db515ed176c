// ObjectTemplate: something that can build a tree of scene objects (a template file, a test fixture).
#pragma once

#include <string>

namespace eng {

class Scene;
class SceneObject;

class ObjectTemplate {
public:
    virtual ~ObjectTemplate() = default;
    // Builds the tree under `parent` (or at the scene root) without running any creation set-up;
    // the scene runs those once the whole tree exists and its references are resolved.
    virtual SceneObject* build(Scene& scene, SceneObject* parent) const = 0;
    virtual const std::string& name() const = 0;
};

}  // namespace eng
