// Text3D: a text label placed in the world, in the plane of its object (x right, y up), facing
// along the object's -z so a camera looking along +z reads it. The renderer draws it with the
// Font given, else the renderer's default font.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

template <class C>
class FieldTable;

class Font;

class Text3D : public Component {
public:
    void onEnable() override { RenderRegistry::joined(*this); }
    void onDisable() override { RenderRegistry::left(*this); }
    // Editor fields, for content files (defined with the render registration).
    static void declareFields(FieldTable<Text3D>& f);

    enum class Align { Left, Center, Right };

    glm::vec4 color{1.0f};
    float characterSize = 1.0f;  // the em height in world units
    Align align = Align::Center;
    std::shared_ptr<const Font> font;

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

private:
    std::string text_;
};

}  // namespace eng
