// UiRegistration: editor fields of the UI components and the font loader.
#include "engine/ui/UiRegistration.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/BakedFontFile.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace eng {

namespace {

// Declares which content fields each UI component reads and how fonts are loaded. Plain members
// are bound directly, while fields with a limited set or range of values get a lambda that checks
// the JSON and throws a message naming what was expected. Text and RichText share one template, so
// their fields stay the same. registerUiContent ties this together: it hands the font loader to
// the assets and the six component types to the registry. The names below stand in the order of
// TextAlign, because an index into them is cast to that enum.
constexpr const char* kAlignNames[] = {
    "upperLeft", "upperCenter", "upperRight", "middleLeft", "middleCenter",
    "middleRight", "lowerLeft", "lowerCenter", "lowerRight",
};

// Used both as the field's declared kind and in its error, so the two cannot drift apart.
constexpr const char* kWidthKind = "number of canvas units, 0 or more";

template <class C>
void declareTextFields(FieldTable<C>& f) {
    // Goes through setText because the string itself is a protected member.
    f.add("text", "string", [](const nlohmann::json& value, C& text, LoadContext&) {
        if (!value.is_string()) throwExpected("string", value);
        text.setText(value.get<std::string>());
    });
    f.add("fontSize", &C::fontSize);
    f.add("color", &C::color);
    f.add("alignment", "alignment", [](const nlohmann::json& value, C& text, LoadContext&) {
        for (int i = 0; i < 9; ++i)
            if (value == kAlignNames[i]) {
                // The index is the enum value: "middleCenter" is entry 4, and so is
                // TextAlign::MiddleCenter. A value that is not a string equals none of the names
                // and ends at the error below.
                text.alignment = static_cast<TextAlign>(i);
                return;
            }
        throw FieldError("expected one of upperLeft, upperCenter, upperRight, middleLeft, middleCenter, "
                         "middleRight, lowerLeft, lowerCenter, lowerRight, got " + value.dump());
    });
    f.add("wrap", &C::wrap);
    f.add("font", &C::font);
    f.add("outlineWidth", kWidthKind, [](const nlohmann::json& value, C& text, LoadContext&) {
        // The type test comes first, since get<double> throws its own error on a string or an
        // object. The negated comparison refuses NaN along with negative numbers.
        if (!value.is_number() || !(value.get<double>() >= 0.0)) throwExpected(kWidthKind, value);
        text.outlineWidth = value.get<float>();
    });
    f.add("outlineColor", &C::outlineColor);
    f.add("shadowOffset", &C::shadowOffset);
    f.add("shadowColor", &C::shadowColor);
    f.add("raycastTarget", &C::raycastTarget);
}

// In one read of its known size: a character at a time, the 760 KB face took 3 ms of the launch.
std::vector<std::uint8_t> readFontFile(const std::filesystem::path& file) {
    // Opened at the end so that tellg gives the size; seekg goes back to the start before the
    // read.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error(file.string() + ": cannot open font file");
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which would become a huge size if cast directly. The check before
    // the read turns that case into an error.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size > 0 ? size : 0));
    in.seekg(0);
    // A read that comes up short fails as well, so a partly filled buffer is not returned. An
    // empty file passes and gives an empty vector.
    if (size < 0 || !in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
        throw std::runtime_error(file.string() + ": cannot read font file");
    return data;
}

}  // namespace

void Canvas::declareFields(FieldTable<Canvas>& f) {
    f.add("referenceResolution", &Canvas::referenceResolution);
    f.add("sortOrder", &Canvas::sortOrder);
    f.add("renderMode", "render mode", [](const nlohmann::json& value, Canvas& canvas, LoadContext&) {
        if (value == "overlay") canvas.renderMode = Canvas::RenderMode::Overlay;
        else if (value == "camera") canvas.renderMode = Canvas::RenderMode::Camera;
        else throw FieldError("expected \"overlay\" or \"camera\", got " + value.dump());
    });
    f.add("planeDistance", "number above 0", [](const nlohmann::json& value, Canvas& canvas, LoadContext& context) {
        FieldCodec<float>::read(value, canvas.planeDistance, context);
        // Written as a negated "above 0" so that NaN is refused together with 0 and negative
        // numbers.
        if (!(canvas.planeDistance > 0.0f)) throw FieldError("expected a number above 0, got " + value.dump());
    });
}

// Only the inputs of the layout are fields. The resulting rectangle and pixel scale are written by
// UiTree::visit on each pass.
void RectLayout::declareFields(FieldTable<RectLayout>& f) {
    f.add("anchorMin", &RectLayout::anchorMin);
    f.add("anchorMax", &RectLayout::anchorMax);
    f.add("pivot", &RectLayout::pivot);
    f.add("sizeDelta", &RectLayout::sizeDelta);
    f.add("safeArea", &RectLayout::safeArea);
}

void UiImage::declareFields(FieldTable<UiImage>& f) {
    f.add("sprite", &UiImage::sprite);
    f.add("color", &UiImage::color);
    f.add("fillAmount", &UiImage::fillAmount);
    f.add("fill", "fill direction", [](const nlohmann::json& value, UiImage& image, LoadContext&) {
        if (value == "horizontal") image.fill = Fill::Horizontal;
        else if (value == "vertical") image.fill = Fill::Vertical;
        else throw FieldError("expected \"horizontal\" or \"vertical\", got " + value.dump());
    });
    f.add("raycastTarget", &UiImage::raycastTarget);
    f.add("border", "[left, bottom, right, top] of 0 or more", [](const nlohmann::json& value, UiImage& image,
                                                                   LoadContext& context) {
        // The shape is checked before the codec runs, so a wrong length is reported with the names
        // and order of the four sides.
        if (!value.is_array() || value.size() != 4)
            throw FieldError("expected [left, bottom, right, top] of 0 or more, got " + value.dump());
        FieldCodec<glm::vec4>::read(value, image.border, context);
        // A negative border would put a slice edge outside the rectangle. Zeros are allowed, and a
        // single side above 0 is enough to have the sprite drawn in slices.
        if (!glm::all(glm::greaterThanEqual(image.border, glm::vec4(0.0f))))
            throw FieldError("expected [left, bottom, right, top] of 0 or more, got " + value.dump());
    });
}

void Text::declareFields(FieldTable<Text>& f) { declareTextFields(f); }
void RichText::declareFields(FieldTable<RichText>& f) { declareTextFields(f); }

void Button::declareFields(FieldTable<Button>& f) {
    f.add("interactable", &Button::interactable);
    f.add("consumesPress", &Button::consumesPress);
    // UiTree widens the button's touch area to this size; at 0 or less the area is just the
    // rectangle.
    f.add("minTouchDp", &Button::minTouchDp);
    f.add("pressedTint", &Button::pressedTint);
    f.add("disabledTint", &Button::disabledTint);
}

void registerUiContent(ComponentRegistry& registry, Assets& assets) {
    assets.registerKind<Font>({".ttf"}, [](const std::filesystem::path& file, Assets& a) {
        // Covers both ways of loading, so a failure in either reaches the caller as a
        // ContentError. The exists call is covered too: filesystem_error is a runtime_error.
        try {
            // Baked beforehand when its atlas lies beside it: an image to load, not a face to bake.
            if (!std::filesystem::exists(bakedFontPaths(file).glyphs)) return Font::fromFile(file.string());
            std::vector<std::uint8_t> data = readFontFile(file);
            BakedFace baked = readBakedFont(file, data);
            // The bytes are moved into the font only here, after readBakedFont has used them.
            return Font::fromBaked(std::move(data), file.string(), std::move(baked));
        } catch (const std::runtime_error& e) {
            // The font's own message starts with the full path; the shown path replaces it.
            std::string message = e.what();
            // rfind from position 0 is a starts-with test. "/data/A.ttf: cannot open font file"
            // becomes "cannot open font file"; a message without the prefix stays whole.
            if (const std::string prefix = file.string() + ": "; message.rfind(prefix, 0) == 0)
                message.erase(0, prefix.size());
            throw ContentError(a.displayPath(file), message);
        }
    });
    // These strings are the type names that content files use, so changing one breaks the files
    // that name it.
    registry.add<Canvas>("Canvas");
    registry.add<RectLayout>("RectLayout");
    registry.add<UiImage>("UiImage");
    registry.add<Text>("Text");
    registry.add<RichText>("RichText");
    registry.add<Button>("Button");
}

}  // namespace eng
