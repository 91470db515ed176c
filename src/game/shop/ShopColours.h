// ShopColours: the shop's outline colours, which the code sets (the content sets the rest).
#pragma once

#include <glm/glm.hpp>

namespace game::shopcolours {

// The selected skin's back outline, and the outline the draw lights now.
inline constexpr glm::vec4 kHighlightPurple{0.5783506f, 0.0f, 0.6509434f, 1.0f};
// The back outline of a skin no longer selected.
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
// The outline of a skin just unlocked.
inline constexpr glm::vec4 kOutlinePink{0.7882354f, 0.2313726f, 1.0f, 1.0f};
// An outline the draw has passed over goes out again, so one cell is lit at a time.
inline constexpr glm::vec4 kOutlineOff{1.0f, 1.0f, 1.0f, 0.0f};

}  // namespace game::shopcolours
