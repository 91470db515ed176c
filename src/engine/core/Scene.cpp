// Scene: object creation, destruction at the end of the frame, and lookups.
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"

namespace eng {

namespace {

// Owns a scene's objects and takes them from creation through set-up to removal. createObject
// registers an object, and finishBuilding then runs the creation set-up over its whole tree, as
// spawn and instantiate do for their callers. A destroyed object stays in the lists until
// collectDestroyed unlinks and frees it, so lookups have to pass over it themselves.
constexpr std::string_view kUntagged = "Untagged";

bool usable(const SceneObject* o) { return !o->destroyed() && o->activeInHierarchy(); }

}  // namespace

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {}

Scene::~Scene() { destroyAll(); }

SceneObject* Scene::createObject(std::string name, SceneObject* parent) {
    owned_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject* object = owned_.back().get();
    // Set before the object enters named_, which sorts by serial.
    object->serial_ = ++created_;
    objects_.push_back(object);
    named_.add(*object, object->name());
    if (parent) object->transform().setParent(&parent->transform(), false);
    return object;
}

void Scene::finishBuilding(SceneObject& root) {
    // Collect first: a creation set-up may create or destroy objects.
    std::vector<Ref<SceneObject>> tree;
    // Children are pushed in reverse, so the first child comes off first: a root with children A
    // and B gives root, A, everything under A, then B.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // An object already built is skipped with all below it, so its set-up does not run again.
        if (o->built_) continue;
        tree.emplace_back(o);
        const auto& children = o->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->object());
    }
    // The whole tree is marked before any set-up runs, so a nested finishBuilding passes over
    // these objects.
    for (auto& ref : tree)
        if (ref) ref->built_ = true;
    for (auto& ref : tree) {
        // Tested at each object's turn, because an earlier set-up may have destroyed or
        // deactivated it.
        if (!ref || !ref->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < ref->components_.size(); ++i) engine_.runCreationSetUp(*ref->components_[i]);
    }
}

SceneObject* Scene::spawn(std::string name, SceneObject* parent) {
    SceneObject* object = createObject(std::move(name), parent);
    finishBuilding(*object);
    return object;
}

SceneObject* Scene::instantiate(const ObjectTemplate& source, const glm::vec3& position, const glm::quat& rotation,
                                SceneObject* parent) {
    SceneObject* root = source.build(*this, nullptr);
    if (!root) return nullptr;
    // Placed while it still has no parent, then attached. Set-up comes last, so components find
    // the object already in position and under its parent.
    root->transform().setPositionAndRotation(position, rotation);
    if (parent) root->transform().setParent(&parent->transform(), true);
    finishBuilding(*root);
    return root;
}

SceneObject* Scene::instantiate(const ObjectTemplate& source, SceneObject* parent) {
    SceneObject* root = source.build(*this, parent);
    if (root) finishBuilding(*root);
    return root;
}

void Scene::destroy(SceneObject* object) {
    if (!object || object->destroyed()) return;
    object->markDestroyed();
    anyDestroyed_ = true;
}

void Scene::destroy(SceneObject* object, float delaySeconds) {
    if (!object || object->destroyed()) return;
    if (delaySeconds <= 0.0f) {
        destroy(object);
        return;
    }
    // An absolute moment on the engine's clock: a delay of 2.5 at time 10 falls due at 12.5.
    double at = engine_.time().time + delaySeconds;
    delayed_.push_back({Ref<SceneObject>(object), at});
    nextDelayedAt_ = std::min(nextDelayedAt_, at);
}

void Scene::endComponent(Component& component) {
    if (component.wasActive_) {
        // Cleared before the hook, so ending the component again from inside onDisable would not
        // call it twice.
        component.wasActive_ = false;
        component.onDisable();
    }
    if (component.awoken_) component.onDestroy();
    engine_.stopSequences(component);
    engine_.unregisterComponent(component);
    // Ended last, so Refs to the component still work during onDisable and onDestroy.
    component.endLifetime();
}

void Scene::retire(std::unique_ptr<Component> component) {
    endComponent(*component);
    // Kept until the next collectDestroyed, so a component can be retired while its own code is
    // still running.
    retired_.push_back(std::move(component));
}

void Scene::collectDestroyed(double now) {
    // Holding the earliest due time makes this one comparison on frames when nothing is due.
    if (now >= nextDelayedAt_) {
        for (auto& d : delayed_)
            if (d.object && now >= d.at) destroy(d.object.get());
        // Drops the entries just carried out along with those whose object was destroyed some
        // other way.
        std::erase_if(delayed_, [](const DelayedDestroy& d) { return !d.object; });
        nextDelayedAt_ = INFINITY;
        for (const auto& d : delayed_) nextDelayedAt_ = std::min(nextDelayedAt_, d.at);
    }
    retired_.clear();
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    for (SceneObject* o : objects_) {
        if (!o->destroyed()) continue;
        // The indexes read the object's name, tag and serial, so it must leave them before owned_
        // frees it below.
        named_.remove(*o, o->name());
        if (o->tag() != kUntagged) tagged_.remove(*o, o->tag());
        Transform* parent = o->transform().parent();
        // Only the top of a destroyed tree is detached, so a surviving parent keeps no link to it.
        if (parent && !parent->object().destroyed()) o->transform().setParent(nullptr, false);
    }
    // These lists hold plain pointers and are purged before the objects go.
    std::erase_if(moved_, [](const Transform* t) { return t->object().destroyed(); });
    std::erase_if(objects_, [](SceneObject* o) { return o->destroyed(); });
    std::erase_if(owned_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed(); });
}

void Scene::clearMovedTransforms() {
    // The flag has to match membership of moved_, so both are reset together.
    for (Transform* t : moved_) t->listedAsMoved_ = false;
    moved_.clear();
}

void Scene::destroyAll() {
    for (SceneObject* o : objects_)
        if (!o->parent()) destroy(o);
    delayed_.clear();
    nextDelayedAt_ = INFINITY;
    moved_.clear();
    tagged_.clear();
    named_.clear();
    retired_.clear();
    objects_.clear();
    owned_.clear();
}

SceneObject* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.empty()) return nullptr;
    // A bare name matches at any depth. In "A/B/C", A must be a root and "B/C" is looked up below
    // it; if that fails, the next root called A is tried.
    std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (SceneObject* o : named_.group(nameOrPath))
            if (usable(o)) return o;
        return nullptr;
    }
    for (SceneObject* o : named_.group(nameOrPath.substr(0, slash))) {
        if (!usable(o) || o->parent()) continue;
        if (Transform* t = o->transform().find(nameOrPath.substr(slash + 1)); t && usable(&t->object()))
            return &t->object();
    }
    return nullptr;
}

// Called once the object carries its new tag, which is why the old one is passed in.
void Scene::retag(SceneObject& object, const std::string& oldTag) {
    if (oldTag != kUntagged) tagged_.remove(object, oldTag);
    if (object.tag() != kUntagged) tagged_.add(object, object.tag());
}

void Scene::rename(SceneObject& object, const std::string& oldName) {
    named_.remove(object, oldName);
    named_.add(object, object.name());
}

// Untagged objects are not indexed: they are looked for among all.
const std::vector<SceneObject*>& Scene::withTagOrUntagged(std::string_view tag) const {
    return tag == kUntagged ? objects_ : tagged_.group(tag);
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    // The tag is compared again because for "Untagged" the list holds every object.
    for (SceneObject* o : withTagOrUntagged(tag))
        if (usable(o) && o->tag() == tag) return o;
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (SceneObject* o : withTagOrUntagged(tag))
        if (usable(o) && o->tag() == tag) found.push_back(o);
    return found;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> found;
    // Inactive roots are included, unlike in the lookups above.
    for (SceneObject* o : objects_)
        if (!o->destroyed() && !o->parent()) found.push_back(o);
    return found;
}

}  // namespace eng
