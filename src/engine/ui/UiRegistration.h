// UiRegistration: the UI's component types and the font asset kind, for content files.
#pragma once

namespace eng {

class ComponentRegistry;
class Assets;

// Components: Canvas, RectLayout, UiImage, Text, RichText, Button. Assets: fonts (".ttf", named
// by a path with its extension, such as "fonts/DejaVuSans.ttf").
void registerUiContent(ComponentRegistry& registry, Assets& assets);

}  // namespace eng
