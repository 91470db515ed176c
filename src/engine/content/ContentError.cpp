// ContentError: the one text format of content errors.
#include "engine/content/ContentError.h"

namespace eng {

// Builds an error's text from the parts that are not empty and keeps each part for the getters. A
// component follows its field when there is one and otherwise stands alone: field "speed" of
// "Mover" gives field "speed" of Mover, and without the field it reads component Mover.
std::string ContentError::format(const std::string& file, const std::string& object, const std::string& field,
                                 const std::string& component, const std::string& message) {
    std::string text;
    if (!file.empty()) text += file + ": ";
    if (!object.empty()) text += "object \"" + object + "\": ";
    if (!field.empty()) {
        text += "field \"" + field + "\"";
        if (!component.empty()) text += " of " + component;
        text += ": ";
    } else if (!component.empty()) {
        text += "component " + component + ": ";
    }
    return text + message;
}

// The base class is initialized first, so format() reads the strings before the members move them
// away.
ContentError::ContentError(std::string file, std::string object, std::string field, std::string component,
                           std::string message)
    : std::runtime_error(format(file, object, field, component, message)),
      file_(std::move(file)),
      object_(std::move(object)),
      field_(std::move(field)),
      component_(std::move(component)),
      message_(std::move(message)) {}

ContentError::ContentError(std::string file, std::string message)
    : ContentError(std::move(file), {}, {}, {}, std::move(message)) {}

}  // namespace eng
