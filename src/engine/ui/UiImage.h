// UiImage: a sprite (or a plain colour when it has none) filling its rectangle, tinted by its
// colour and cut off by the fill amount (a bar that grows from the left, or from the bottom).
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
};

}  // namespace eng
