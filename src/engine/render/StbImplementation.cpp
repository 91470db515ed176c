// The stb image reader and writer, compiled once here (without our warnings: it is not our code).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
// PNG only: the JPEG reader of the stb_image we build with writes past a table on a damaged
// file's Huffman counts, and no content uses JPEG.
#define STBI_ONLY_PNG
#include <stb_image.h>
#include <stb_image_write.h>
