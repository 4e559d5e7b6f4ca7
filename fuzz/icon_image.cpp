// The icon-image reader (LoadIcon): any bytes as a device-independent bitmap.
#include "check.h"

#include "gdi/icon_image.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::optional<gdi::IconImage> image = gdi::DecodeIconImage({data, size});
    if (image)
        fuzz::Expect(image->width() >= 1 && image->width() <= 256 && image->height() >= 1 && image->height() <= 256,
                     "a side of 1 to 256 pixels");
    return 0;
}
