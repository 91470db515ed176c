// ContentError and FieldError: what the content loader throws when a file is wrong.
//
// A ContentError names the file, the object (its path inside the file), the field and the
// component that holds it; what() reads, for example:
//   content/scenes/HLevel1.json: object "Player/Cubes": field "cube" of Cube: expected an object reference, got 3
// Parts that do not apply are left out. A FieldError is the bare message a field codec throws;
// the loader wraps it into a ContentError with the place it happened. Depends on: nothing.
#pragma once

#include <stdexcept>
#include <string>

namespace eng {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string object, std::string field, std::string component,
                 std::string message);
    // An error of a whole file (or of no file at all, when `file` is empty).
    ContentError(std::string file, std::string message);

    const std::string& file() const { return file_; }
    const std::string& object() const { return object_; }
    const std::string& field() const { return field_; }
    const std::string& component() const { return component_; }
    const std::string& message() const { return message_; }

    static std::string format(const std::string& file, const std::string& object, const std::string& field,
                              const std::string& component, const std::string& message);

private:
    std::string file_;
    std::string object_;
    std::string field_;
    std::string component_;
    std::string message_;
};

// Thrown by field codecs for a value they cannot take; the message says what was expected.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace eng
