// ContentLoader: scene files, and the check of all content.
#include "engine/content/ContentLoader.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "engine/content/FileTemplate.h"
#include "engine/content/LoadContext.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Keeps a scene name inside the scenes folder: an empty name, one with a slash or backslash, and
// one starting with a dot are refused. "HLevel1" passes, "../HLevel1" and ".." do not. Callers
// test this before they trust a path built from the name.
bool plainName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name[0] != '.';
}

// A scene path starts at one of the file's root objects: "Player/Cubes".
SceneObject* findInRoots(const std::vector<Ref<SceneObject>>& roots, std::string_view path) {
    // "Player/Cubes" splits into head "Player" and rest "Cubes". "Player" and "Player/" both leave
    // rest empty, which means the root itself.
    std::string_view head = path.substr(0, path.find('/'));
    std::string_view rest = head.size() < path.size() ? path.substr(head.size() + 1) : std::string_view();
    for (const auto& ref : roots) {
        SceneObject* root = ref.get();
        if (!root || root->name() != head) continue;
        if (rest.empty()) return root;
        // A miss here does not end the search: another root of the same name may hold the rest of
        // the path, so the first full match in file order wins.
        if (Transform* t = root->transform().find(rest)) return &t->object();
    }
    return nullptr;
}

}  // namespace

ContentLoader::ContentLoader(fs::path contentRoot, const ComponentRegistry& registry, Assets& assets)
    : root_(std::move(contentRoot)), registry_(registry), assets_(assets) {
    // Registering a kind again would replace its loader, so a template kind already set up in the
    // shared cache is left alone.
    if (!assets_.hasKind<ObjectTemplate>()) registerTemplateKind(assets_, registry_);
}

std::vector<std::string> ContentLoader::sceneNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a missing scenes folder gives an empty range instead of an exception,
    // so the list comes back empty.
    for (const auto& entry : fs::directory_iterator(root_ / "scenes", ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != ".json") continue;
        names.push_back(entry.path().stem().string());
    }
    // Directory order is unspecified; sorting makes the list, and the order of errors in
    // validateAll, repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

bool ContentLoader::hasScene(const std::string& name) const {
    std::error_code ec;
    return plainName(name) && fs::is_regular_file(root_ / "scenes" / (name + ".json"), ec);
}

void ContentLoader::prefetchScene(const std::string& name) {
    const fs::path file = root_ / "scenes" / (name + ".json");
    std::error_code ec;
    if (!plainName(name) || !fs::is_regular_file(file, ec)) return;  // the build says what is wrong
    // Worked out before the thread starts, so the task holds only its own copies of two paths and
    // touches neither the loader nor the asset cache.
    std::string shown = assets_.displayPath(file);
    auto parsing = std::async(kOwnThread, [shown, file] { return readJsonFile(shown, file); });
    std::lock_guard<std::mutex> hold(prefetchedLock_);
    // A second prefetch of the same name replaces the first. A future from std::async waits for
    // its task when destroyed, so replacing one still being parsed blocks until it ends.
    prefetched_.insert_or_assign(name, std::move(parsing));
}

// Each prefetched document is used at most once: it leaves the map here, and a later build of the
// same scene reads the file again.
nlohmann::json ContentLoader::readScene(const std::string& name, const std::string& shown, const fs::path& file) const {
    std::future<nlohmann::json> parsing;
    {
        std::lock_guard<std::mutex> hold(prefetchedLock_);
        if (auto it = prefetched_.find(name); it != prefetched_.end()) {
            parsing = std::move(it->second);
            prefetched_.erase(it);
        }
    }
    // Waiting happens after the lock is released, so a slow parse does not hold up work on other
    // scenes. get() rethrows what the parsing thread threw, so the caller handles both routes
    // alike.
    return parsing.valid() ? parsing.get() : readJsonFile(shown, file);
}

// Shared by building and checking. Faults that leave nothing to examine return at once with a
// single error; later ones gather in the context, so one pass can report many.
std::vector<ContentError> ContentLoader::buildInto(const std::string& name, Scene& scene, bool finish) const {
    fs::path file = root_ / "scenes" / (name + ".json");
    std::error_code ec;
    if (!plainName(name) || !fs::is_regular_file(file, ec)) return {ContentError("", "no scene named \"" + name + "\"")};
    std::string shown = assets_.displayPath(file);

    nlohmann::json doc;
    try {
        doc = readScene(name, shown, file);
    } catch (const ContentError& e) {
        return {e};
    }
    if (!doc.is_object()) return {ContentError(shown, expectedGot("object with \"name\" and \"objects\"", doc))};

    LoadContext context(assets_, registry_, shown);
    for (const auto& item : doc.items())
        if (item.key() != "name" && item.key() != "objects")
            context.addError(ContentError(shown, "unknown key \"" + item.key() + "\""));
    auto nameIt = doc.find("name");
    if (nameIt == doc.end())
        context.addError(ContentError(shown, "has no \"name\""));
    else if (!nameIt->is_string())
        context.addError(ContentError(shown, "name: " + expectedGot("string", *nameIt)));
    else if (nameIt->get_ref<const std::string&>() != name)
        context.addError(ContentError(shown, "name \"" + nameIt->get<std::string>() + "\" differs from the file name"));

    std::vector<Ref<SceneObject>> roots;
    // A file without "objects" adds no error here and simply yields no roots.
    if (auto it = doc.find("objects"); it != doc.end()) {
        if (!it->is_array()) {
            context.addError(ContentError(shown, "objects: " + expectedGot("list", *it)));
        } else {
            ObjectBuilder builder(scene, context);
            // An exception ends the loop, so later objects are not built, but the roots made so
            // far remain for the resolving step.
            try {
                for (std::size_t i = 0; i < it->size(); ++i)
                    if (SceneObject* root = builder.build((*it)[i], nullptr, "", i)) roots.emplace_back(root);
            } catch (const ContentError& e) {
                context.addError(e);
            } catch (const std::exception& e) {
                context.addError(ContentError(shown, e.what()));
            }
        }
    }
    // Runs once the roots are built, so a reference may name an object that comes later in the
    // file.
    ObjectBuilder::resolve(context, [&roots](std::string_view path) { return findInRoots(roots, path); });

    std::vector<ContentError> errors = std::move(context.errors());
    // One error anywhere holds back the set-ups of all roots, so none runs on a partly filled
    // scene. Each Ref is read again at its turn and skipped if its object is gone.
    if (finish && errors.empty())
        for (const auto& ref : roots)
            if (SceneObject* root = ref.get()) scene.finishBuilding(*root);
    return errors;
}

void ContentLoader::buildScene(const std::string& name, Scene& scene) const {
    auto errors = buildInto(name, scene, true);
    if (!errors.empty()) throw errors.front();
}

std::vector<ContentError> ContentLoader::checkScene(const std::string& name, Scene& scene) const {
    return buildInto(name, scene, false);
}

std::vector<ContentError> ContentLoader::validateAll() const {
    std::vector<ContentError> all;
    std::set<std::string> seen;
    // Compares the full message text, so the same fault reached from two scenes is listed once,
    // while equal faults in different objects stay separate.
    auto keep = [&](std::vector<ContentError> errors) {
        for (auto& e : errors)
            if (seen.insert(e.what()).second) all.push_back(std::move(e));
    };

    std::error_code ec;
    // sceneNames() skips a folder called NAME.json without a word, so it is reported here.
    for (const auto& entry : fs::directory_iterator(root_ / "scenes", ec))
        if (entry.path().extension() == ".json" && !entry.is_regular_file(ec))
            all.emplace_back(assets_.displayPath(entry.path()), "is not a file (a scene file is NAME.json)");
    for (const auto& name : sceneNames()) {
        // A new engine and scene for each file keep objects of one scene from being seen by the
        // next; the asset cache is still shared.
        Engine scratch;
        Scene scene(scratch, name);
        keep(checkScene(name, scene));
    }

    std::vector<fs::path> templates;
    // Stepped by hand because the ++ of a range loop throws on failure; increment(ec) ends the
    // walk instead.
    for (auto it = fs::recursive_directory_iterator(root_ / "Resources", ec); !ec && it != fs::end(it);
         it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") templates.push_back(it->path());
    std::sort(templates.begin(), templates.end());
    for (const auto& file : templates) {
        // Declared outside the try, so problems parse() noted before throwing are kept beside the
        // exception's own message.
        std::vector<ContentError> errors;
        try {
            if (auto parsed = FileTemplate::parse(file, assets_, registry_, errors)) {
                auto found = parsed->check();
                errors.insert(errors.end(), found.begin(), found.end());
            }
        } catch (const std::exception& e) {
            errors.emplace_back(assets_.displayPath(file), e.what());
        }
        keep(std::move(errors));
    }
    return all;
}

}  // namespace eng
