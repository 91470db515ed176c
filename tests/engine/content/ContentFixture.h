// A throw-away content folder with a few test components registered.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"

namespace test {

struct Mover : eng::Component {
    float speed = 3;
    int laps = 1;
    std::string label = "none";
    glm::vec3 offset{0.0f};
    glm::vec4 colour{1.0f};
    glm::quat turn{1, 0, 0, 0};
    std::vector<int> steps;
    bool loud = false;
    eng::Ref<eng::SceneObject> target;
    std::shared_ptr<eng::ObjectTemplate> effect;

    static void declareFields(eng::FieldTable<Mover>& f) {
        f.add("speed", &Mover::speed);
        f.add("laps", &Mover::laps);
        f.add("label", &Mover::label);
        f.add("offset", &Mover::offset);
        f.add("colour", &Mover::colour);
        f.add("turn", &Mover::turn);
        f.add("steps", &Mover::steps);
        f.add("loud", &Mover::loud);
        f.add("target", &Mover::target);
        f.add("effect", &Mover::effect);
    }
};

struct Holder : eng::Component {
    eng::Ref<eng::SceneObject> target;
    eng::Ref<Mover> mover;
    std::vector<eng::Ref<eng::SceneObject>> list;
    static void declareFields(eng::FieldTable<Holder>& f) {
        f.add("target", &Holder::target).required();
        f.add("mover", &Holder::mover);
        f.add("list", &Holder::list);
    }
};

// Writes "awake NAME ok|unresolved" to the engine log: shows order and that references came first.
struct Probe : eng::Component {
    eng::Ref<eng::SceneObject> watch;
    static void declareFields(eng::FieldTable<Probe>& f) { f.add("watch", &Probe::watch); }
    void awake() override {
        engine().log().write("awake " + object().name() + (watch ? " ok" : " unresolved"));
    }
};

using eng::SceneObject;

class ContentTest : public ::testing::Test {
protected:
    ContentTest();
    ~ContentTest() override;

    // Writes `text` to content/<relative>.
    void write(const std::string& relative, const std::string& text) const;
    // A scene file whose objects are `objects` (a JSON array's inside).
    void writeScene(const std::string& name, const std::string& objects) const;
    eng::ContentLoader& loader();
    // Loads `name` into the engine's active scene, as the game does.
    eng::Scene& load(const std::string& name);
    // The what() of the first error of loading `name`, or "" when it loads.
    std::string firstError(const std::string& name);

    std::filesystem::path dir_;   // holds content/
    std::filesystem::path root_;  // dir_/content
    eng::ComponentRegistry registry_;
    std::unique_ptr<eng::Assets> assets_;
    std::unique_ptr<eng::ContentLoader> loader_;
    eng::Engine engine_;
    std::vector<std::string> log_;
};

}  // namespace test
