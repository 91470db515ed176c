// ImageIo: PNG encoding and decoding through stb.
#include "engine/render/ImageIo.h"

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb_image.h>
#include <stb_image_write.h>

namespace eng {

namespace {

// Moves images between memory, PNG data and files using stb. Encoding passes this function to stb
// as a callback, with the output vector as its context, so the PNG grows in memory and writePng
// saves it in one write. Loading reads the whole file and hands the bytes to decodeImage, which
// throws on bad data, whereas writePng reports failure through its return value and `error`.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Image& image) {
    std::vector<std::uint8_t> out;
    // Empty output is how callers learn that nothing was encoded; writePng turns it into an error.
    if (image.width <= 0 || image.height <= 0 || image.empty()) return out;
    // The last argument is the row stride: rows are packed without padding, so `pixels` must hold
    // width * height * channels bytes.
    stbi_write_png_to_func(appendBytes, &out, image.width, image.height, image.channels,
                           image.pixels.data(), image.width * image.channels);
    return out;
}

bool writePng(const Image& image, const std::filesystem::path& path, std::string& error) {
    auto bytes = encodePng(image);
    if (bytes.empty()) {
        error = "cannot encode an empty image for " + path.string();
        return false;
    }
    errno = 0;
    std::ofstream out(path, std::ios::binary);
    // A full disk shows only when the buffered bytes go out, at the close.
    if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out) out.close();
    if (!out) {
        error = "cannot write " + path.string() + (errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : "");
        return false;
    }
    return true;
}

namespace {

// stb_image's reasons are terse codes ("outofdata"); say what they mean for the common ones.
std::string decodeFailure(const char* reason) {
    // A std::string cannot be built from a null pointer, so a missing reason gets a word of its
    // own.
    const std::string code = reason != nullptr ? reason : "unknown";
    if (code == "outofdata" || code == "no IDAT" || code == "not enough pixels")
        return "the image data ends too soon (is the file cut short?)";
    if (code == "bad zlib header" || code == "bad huffman code" || code == "bad codelengths" ||
        code == "bad dist" || code == "bad png sig" || code == "bad IHDR len")
        return "the image data is damaged (" + code + ")";
    return "cannot be decoded (" + code + ")";
}

std::uint64_t readBigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint64_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
}

// Only PNG is read. stb_image makes room for a PNG chunk from the length it declares before reading it, so a few
// bytes could have it allocate gigabytes: every chunk must lie inside the file. The size is taken from the header
// here too, so that every picture over the cap is named as such (stb_image refuses some of them itself, saying
// only that it cannot read them).
void checkPngChunks(const std::vector<std::uint8_t>& bytes, const std::string& source) {
    static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof kSignature || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
        throw std::runtime_error(source + ": not a PNG image (images are read as PNG only)");
    for (std::size_t at = sizeof kSignature; at + 8 <= bytes.size();) {
        const std::uint64_t length = readBigEndian32(bytes, at);
        const std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
        if (12 + length > bytes.size() - at)
            throw std::runtime_error(source + ": the image data ends too soon (chunk " + std::to_string(length) +
                                     " bytes long at byte " + std::to_string(at) + "; is the file cut short?)");
        if (type == "IHDR" && length >= 8) {
            const std::uint64_t w = readBigEndian32(bytes, at + 8), h = readBigEndian32(bytes, at + 12);
            // Refused before decoding: the header alone can ask for gigabytes.
            if (w > kMaxImageSide || h > kMaxImageSide)
                throw std::runtime_error(source + ": " + std::to_string(w) + "x" + std::to_string(h) +
                                         " pixels is larger than images may be (" + std::to_string(kMaxImageSide) +
                                         " a side)");
        }
        if (type == "IEND") return;
        at += 12 + static_cast<std::size_t>(length);
    }
}

}  // namespace

Image decodeImage(const std::vector<std::uint8_t>& bytes, const std::string& source, bool keepGrey) {
    checkPngChunks(bytes, source);
    int w = 0, h = 0, n = 0;
    if (bytes.empty() || !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n))
        throw std::runtime_error(source + ": not a readable image");
    int want = keepGrey && n == 1 ? 1 : 4;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, want);
    if (!data) throw std::runtime_error(source + ": " + decodeFailure(stbi_failure_reason()));
    Image image;
    image.width = w;
    image.height = h;
    image.channels = want;
    image.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                         static_cast<std::size_t>(want));
    stbi_image_free(data);
    return image;
}

Image loadImageFile(const std::filesystem::path& path, bool keepGrey) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeImage(bytes, path.string(), keepGrey);
}

}  // namespace eng
