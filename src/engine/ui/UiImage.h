// UiImage: a sprite (or a plain colour when it has none) filling its rectangle, tinted by its
// colour and cut off by the fill amount (a bar that grows from the left, or from the bottom).
// A sprite with a border is drawn in nine slices: its corners keep their size (one canvas unit
// a sprite pixel, less when the rectangle is too small for them), its edges stretch one way and
// its middle both, so a long button keeps round ends. A sliced image is drawn whole (no fill).
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace eng {

class Texture;
template <class T>
class FieldTable;

class UiImage : public Graphic {
public:
    enum class Fill { Horizontal, Vertical };

    static void declareFields(FieldTable<UiImage>& f);

    std::shared_ptr<const Texture> sprite;
    float fillAmount = 1.0f;  // 0..1
    Fill fill = Fill::Horizontal;
    // Sprite pixels kept from stretching: left, bottom, right, top. All 0: stretched whole.
    glm::vec4 border{0.0f};
};

}  // namespace eng
