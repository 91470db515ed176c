// RichMarkup: a small tag reader with stacks for colour and size.
#include "engine/ui/RichMarkup.h"

#include <charconv>

namespace eng {

namespace {

// Reads the value of a size tag: with a base of 32, "50%" gives 16 and "40" gives 40. An empty
// result makes the caller show the tag as text.
std::optional<float> parseSize(std::string_view value, float baseSize) {
    bool percent = !value.empty() && value.back() == '%';
    if (percent) value.remove_suffix(1);
    float number = 0.0f;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // is compared too: "12px" is refused.
    if (error != std::errc() || end != value.data() + value.size() || value.empty() || number <= 0.0f)
        return std::nullopt;
    return percent ? baseSize * number / 100.0f : number;
}

// Holds the look in force while parseRichText walks the markup. Bold is a count, colour and size
// are separate stacks, so tags of different kinds may close in any order, and closing one brings
// back the value it covered.
class Reader {
public:
    explicit Reader(float baseSize) : baseSize_(baseSize) {}

    // Applies the tag and returns true, or returns false to have it shown as text.
    bool apply(std::string_view tag) {
        if (tag == "b") {
            ++bold_;
        } else if (tag == "/b") {
            if (bold_ == 0) return false;
            --bold_;
        } else if (tag.starts_with("color=")) {
            auto c = parseHexColor(tag.substr(6));
            if (!c) return false;
            colors_.push_back(*c);
        } else if (tag == "/color") {
            if (colors_.empty()) return false;
            colors_.pop_back();
        } else if (tag.starts_with("size=")) {
            // A percentage is of the label's base size, not of the enclosing tag's, so nested 50%
            // tags do not shrink further.
            auto s = parseSize(tag.substr(5), baseSize_);
            if (!s) return false;
            sizes_.push_back(*s);
        } else if (tag == "/size") {
            if (sizes_.empty()) return false;
            sizes_.pop_back();
        } else {
            return false;
        }
        return true;
    }

    // Text with the same look as the last span joins it, so an unknown tag shown as written, or a
    // tag pair around nothing, does not split a run.
    void addText(std::string_view text, std::vector<TextSpan>& spans) const {
        if (text.empty()) return;
        std::optional<glm::vec4> color;
        if (!colors_.empty()) color = colors_.back();
        float size = sizes_.empty() ? baseSize_ : sizes_.back();
        bool bold = bold_ > 0;
        if (!spans.empty()) {
            TextSpan& last = spans.back();
            if (last.color == color && last.size == size && last.bold == bold) {
                last.text += text;
                return;
            }
        }
        spans.push_back({std::string(text), color, size, bold});
    }

private:
    float baseSize_;
    int bold_ = 0;
    std::vector<glm::vec4> colors_;
    std::vector<float> sizes_;
};

}  // namespace

// textStart marks the first character not yet handed to the reader, and at is where the search
// goes on. They part only when a '<' turns out to be text.
std::vector<TextSpan> parseRichText(std::string_view markup, float baseSize) {
    std::vector<TextSpan> spans;
    Reader reader(baseSize);
    std::size_t textStart = 0, at = 0;
    while (at < markup.size()) {
        std::size_t open = markup.find('<', at);
        if (open == std::string_view::npos) break;
        std::size_t close = markup.find('>', open + 1);
        if (close == std::string_view::npos) break;
        // A '<' inside the would-be tag means the first one was text.
        std::size_t inner = markup.find('<', open + 1);
        if (inner < close) {
            // Only the search moves on; textStart stays. In "a < b <b>c" the first '<' is passed
            // over and "a < b " is added whole once the real tag is found.
            at = inner;
            continue;
        }
        std::string_view tag = markup.substr(open + 1, close - open - 1);
        // Text before the tag takes the look in force before it.
        reader.addText(markup.substr(textStart, open - textStart), spans);
        // A refused tag leaves the reader's state unchanged, so it appears in the look of the text
        // around it.
        if (!reader.apply(tag)) reader.addText(markup.substr(open, close - open + 1), spans);
        textStart = at = close + 1;
    }
    // Also takes what is left when the loop breaks off at a '<' that has no '>'.
    reader.addText(markup.substr(textStart), spans);
    return spans;
}

}  // namespace eng
