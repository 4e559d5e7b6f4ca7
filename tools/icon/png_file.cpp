/*
 * Samples the picture through ThemePixel into one RGBA buffer, top row first, then has libpng's
 * simplified API write it in a single call.
 */
#include "png_file.h"

#include "theme_sizes.h"

#include <png.h>

#include <vector>

namespace icon {

bool WritePngFile(const Picture& picture, int size, const std::string& path, std::string& error)
{
    std::vector<png_byte> rgba;
    rgba.reserve(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Pixel pixel = ThemePixel(picture, size, x, y);
            png_byte alpha = pixel.clear ? 0 : 255;
            rgba.insert(rgba.end(), {pixel.colour.r, pixel.colour.g, pixel.colour.b, alpha});
        }
    // libpng needs the structure zeroed, its opaque pointer null, before the write.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    // The second 0 is the row stride: rows are tightly packed, size * 4 bytes each, as the loop
    // lays them.
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr))
        return true;
    error = image.message;
    png_image_free(&image);
    return false;
}

}  // namespace icon
