// The resource compiler's icon-file (.ico) reader: any bytes. A file it
// takes gives a group entry for every image, and its images go to the
// icon-image reader as LoadIcon would give them.
#include "check.h"

#include "gdi/icon_image.h"
#include "rc/encode.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    rc::Bytes file(data, data + size);
    try {
        rc::IconResources icon = rc::EncodeIcon(file, 1, {"pockmark.ico", 0});
        fuzz::Expect(icon.group.size() == 6 + 14 * icon.images.size(), "a group entry for every image");
        for (const rc::Bytes& image : icon.images)
            gdi::DecodeIconImage(image);
    } catch (const rc::SourceError&) {
    }
    return 0;
}
