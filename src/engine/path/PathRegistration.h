// Path content: the Path and PathFollower components.
#pragma once

namespace eng {

class ComponentRegistry;

// Registers "Path" and "PathFollower".
void registerPathContent(ComponentRegistry& registry);

}  // namespace eng
