/*
 * Expands the palette picture to four bytes a pixel, top row first, and has libpng write them to
 * the path in one call.
 */
#include "png_file.h"

#include <png.h>

#include <vector>

namespace icon {

bool WritePngFile(const Picture& picture, const std::string& path, std::string& error)
{
    std::vector<png_byte> rgba;
    rgba.reserve(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const Rgb& colour = kPalette[picture.at(x, y)];
            bool clear = picture.clear(x, y);
            rgba.insert(rgba.end(), {clear ? png_byte{0} : colour.r, clear ? png_byte{0} : colour.g,
                                     clear ? png_byte{0} : colour.b, clear ? png_byte{0} : png_byte{255}});
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSize;
    image.height = kSize;
    image.format = PNG_FORMAT_RGBA;
    // The stride of 0 tells libpng that the rows lie packed, 32 * 4 = 128 bytes each; no
    // conversion is asked for, as the samples are bytes already.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
        return true;
    error = image.message;
    png_image_free(&image);
    return false;
}

}  // namespace icon
