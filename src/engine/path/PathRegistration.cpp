// Path content: the field tables of Path and PathFollower.
#include "engine/path/PathRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/path/Path.h"
#include "engine/path/PathFollower.h"

namespace eng {

// Ties the members of both components to their field names in content, and the component types to
// the names they are registered under.
void Path::declareFields(FieldTable<Path>& f) {
    f.add("points", &Path::points_).required();
    f.add("localSpace", &Path::localSpace);
}

void PathFollower::declareFields(FieldTable<PathFollower>& f) {
    // Bound to the member, not to setPath(), so placed_ stays false and start() does the placing.
    f.add("path", &PathFollower::path_);
    f.add("follow", &PathFollower::follow);
    f.add("followSpeed", &PathFollower::followSpeed);
    f.add("startDistance", &PathFollower::startDistance);
    f.add("faceTangent", &PathFollower::faceTangent);
}

void registerPathContent(ComponentRegistry& registry) {
    registry.add<Path>("Path");
    registry.add<PathFollower>("PathFollower");
}

}  // namespace eng
