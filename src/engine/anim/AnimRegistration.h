// AnimRegistration: the animation component types and asset kinds, for content files.
#pragma once

namespace eng {

class ComponentRegistry;
class Assets;

// Components: Animator, ClipPlayer. Assets: animation clips (".anim") and animator controllers
// (".controller"), both JSON; see docs/animation-format.md.
void registerAnimContent(ComponentRegistry& registry, Assets& assets);

}  // namespace eng
