#include "png.h"

#include "input_file.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

namespace display {

namespace {

constexpr std::size_t kSignatureSize = 8;
constexpr std::size_t kRgb = 3;  // bytes per pixel in the rows libpng reads and writes

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File OpenFile(const std::string& path, const char* mode) { return File(std::fopen(path.c_str(), mode), &std::fclose); }

// Where libpng's errors go: the message is kept, and control goes back to
// the setjmp of the step that is running (see Guarded).
struct PngErrors {
    char message[256] = "";
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
    std::snprintf(errors->message, sizeof errors->message, "%s", message);
    png_longjmp(png, 1);
}

// Warnings (a dubious colour profile, say) change nothing that is read or written.
void OnPngWarning(png_structp, png_const_charp) {}

// Runs one step of libpng calls; false when libpng reported an error in it.
// An error leaves the step by longjmp, so the step must hold no object that
// needs destroying: whatever it fills is made before it starts.
template <class Step>
bool Guarded(png_structp png, Step&& step)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    step();
    return true;
}

// libpng's state for reading one file.
class PngReadState {
public:
    explicit PngReadState(PngErrors& errors)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr)
    {
    }
    ~PngReadState() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReadState(const PngReadState&) = delete;
    PngReadState& operator=(const PngReadState&) = delete;

    bool ok() const { return png_ && info_; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

// libpng's state for writing one file.
class PngWriteState {
public:
    explicit PngWriteState(PngErrors& errors)
        : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr)
    {
    }
    ~PngWriteState() { png_destroy_write_struct(&png_, &info_); }
    PngWriteState(const PngWriteState&) = delete;
    PngWriteState& operator=(const PngWriteState&) = delete;

    bool ok() const { return png_ && info_; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

// Asks libpng for 8-bit RGB rows whatever the file holds, an interlaced
// file's rows pass by pass as they are stored. Colours stay as
// the file gives them (no gamma correction), so an opaque pixel reads back
// exactly; transparency is laid over black.
void RequestRgb(png_structp png, png_infop info)
{
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool transparentColour = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colourType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (transparentColour)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_scale_16(png);
    if ((colourType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    if ((colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentColour) {
        png_color_16 black{};
        png_set_background(png, &black, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    }
}

// A half-written PNG goes; anything that is not a plain file (a device, say) stays.
void RemovePartialFile(const std::string& path)
{
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored))
        std::filesystem::remove(path, ignored);
}

std::vector<png_bytep> RowPointers(std::vector<png_byte>& samples, std::size_t width, std::size_t height)
{
    std::vector<png_bytep> rows(height);
    for (std::size_t y = 0; y < height; ++y)
        rows[y] = samples.data() + y * width * kRgb;
    return rows;
}

// The size and layout of a picture, as its header gives them.
struct PngShape {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool interlaced = false;
};

// Reads the header after the signature and asks for RGB rows. Runs inside Guarded.
PngShape ReadHeader(png_structp png, png_infop info, std::FILE* file)
{
    png_init_io(png, file);
    png_set_sig_bytes(png, static_cast<int>(kSignatureSize));
    png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
    png_read_info(png, info);
    RequestRgb(png, info);
    png_read_update_info(png, info);
    return PngShape{png_get_image_width(png, info), png_get_image_height(png, info),
                    png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7};
}

// An interlaced picture comes as seven smaller pictures, each of every
// so many rows and columns; a plain one as one pass of them all.
int PassCount(const PngShape& shape) { return shape.interlaced ? PNG_INTERLACE_ADAM7_PASSES : 1; }

// The last pass that has pixels.
int LastPass(const PngShape& shape)
{
    int lastPass = 0;
    for (int pass = 0; pass < PassCount(shape); ++pass)
        if (!shape.interlaced || (PNG_PASS_COLS(shape.width, pass) != 0 && PNG_PASS_ROWS(shape.height, pass) != 0))
            lastPass = pass;
    return lastPass;
}

// Copies the kept columns of one row of a pass into the picture's row.
void KeepRow(const png_byte* in, png_uint_32 columns, const PngShape& shape, int pass, gdi::Pixel* out,
             png_uint_32 keptWidth)
{
    for (png_uint_32 c = 0; c < columns; ++c, in += kRgb) {
        const png_uint_32 x = shape.interlaced ? PNG_COL_FROM_PASS_COL(c, pass) : c;
        if (x >= keptWidth)
            break;
        out[x] = gdi::MakePixel(in[0], in[1], in[2]);
    }
}

// Reads the rows pass by pass into the picture, which holds the part kept.
// Runs inside Guarded.
void ReadKeptPart(png_structp png, const PngShape& shape, std::vector<png_byte>& row, gdi::Surface& picture)
{
    const auto keptWidth = static_cast<png_uint_32>(picture.width());
    const auto keptHeight = static_cast<png_uint_32>(picture.height());
    const int lastPass = LastPass(shape);
    for (int pass = 0; pass < PassCount(shape); ++pass) {
        const png_uint_32 columns = shape.interlaced ? PNG_PASS_COLS(shape.width, pass) : shape.width;
        const png_uint_32 rows = shape.interlaced ? PNG_PASS_ROWS(shape.height, pass) : shape.height;
        if (columns == 0 || rows == 0)
            continue;  // libpng skips a pass that has no pixels
        for (png_uint_32 r = 0; r < rows; ++r) {
            const png_uint_32 y = shape.interlaced ? PNG_ROW_FROM_PASS_ROW(r, pass) : r;
            // Rows below the kept part are read only to reach a later pass.
            if (y >= keptHeight && pass == lastPass)
                return;
            png_read_row(png, row.data(), nullptr);
            if (y < keptHeight)
                KeepRow(row.data(), columns, shape, pass, picture.row(static_cast<int>(y)), keptWidth);
        }
    }
    png_read_end(png, nullptr);
}

}  // namespace

bool WritePng(const std::string& path, const gdi::Surface& surface, std::string& error)
{
    if (surface.width() == 0 || surface.height() == 0) {
        error = path + ": a picture of no pixels cannot be a PNG";
        return false;
    }
    const auto width = static_cast<std::size_t>(surface.width());
    const auto height = static_cast<std::size_t>(surface.height());
    std::vector<png_byte> samples(width * height * kRgb);
    for (std::size_t y = 0; y < height; ++y) {
        const gdi::Pixel* pixel = surface.row(static_cast<int>(y));
        png_bytep out = samples.data() + y * width * kRgb;
        for (std::size_t x = 0; x < width; ++x, out += kRgb) {
            out[0] = static_cast<png_byte>(pixel[x] >> 16);
            out[1] = static_cast<png_byte>(pixel[x] >> 8);
            out[2] = static_cast<png_byte>(pixel[x]);
        }
    }
    std::vector<png_bytep> rows = RowPointers(samples, width, height);

    PngErrors errors;
    PngWriteState state(errors);
    if (!state.ok()) {
        error = path + ": out of memory for the PNG writer";
        return false;
    }
    File file = OpenFile(path, "wb");
    if (!file) {
        error = path + ": cannot create the file: " + std::strerror(errno);
        return false;
    }
    png_structp png = state.png();
    png_infop info = state.info();
    const bool written = Guarded(png, [&] {
        png_init_io(png, file.get());
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
    });
    const bool closed = std::fclose(file.release()) == 0;
    if (written && closed)
        return true;
    error = path + ": cannot write the PNG file: " + (written ? std::strerror(errno) : errors.message);
    RemovePartialFile(path);
    return false;
}

std::optional<gdi::Surface> ReadPngPart(const std::string& path, int maxWidth, int maxHeight, std::string& error)
{
    InputFile file = OpenInputFile(path, kMaxPngBytes, "the picture", error);
    if (!file)
        return std::nullopt;
    png_byte signature[kSignatureSize];
    if (std::fread(signature, 1, kSignatureSize, file.get()) != kSignatureSize ||
        png_sig_cmp(signature, 0, kSignatureSize) != 0) {
        error = path + ": not a PNG picture";
        return std::nullopt;
    }

    PngErrors errors;
    PngReadState state(errors);
    if (!state.ok()) {
        error = path + ": out of memory for the PNG reader";
        return std::nullopt;
    }
    png_structp png = state.png();
    png_infop info = state.info();
    auto broken = [&] {
        error = path + ": cannot read the PNG picture: " + errors.message;
        return std::nullopt;
    };

    PngShape shape;
    if (!Guarded(png, [&] { shape = ReadHeader(png, info, file.get()); }))
        return broken();
    const png_uint_32 width = shape.width;
    const png_uint_32 height = shape.height;
    if (png_get_rowbytes(png, info) != width * kRgb) {
        error = path + ": cannot read the PNG picture: its rows do not come out as RGB";
        return std::nullopt;
    }

    // Only the part that is kept is held: one row of the file at a time.
    const auto keptWidth = static_cast<png_uint_32>(std::clamp<long>(maxWidth, 0, width));
    const auto keptHeight = static_cast<png_uint_32>(std::clamp<long>(maxHeight, 0, height));
    std::vector<png_byte> row;
    std::optional<gdi::Surface> picture;
    try {
        row.resize(std::size_t{width} * kRgb);
        picture.emplace(static_cast<int>(keptWidth), static_cast<int>(keptHeight));
    } catch (const std::bad_alloc&) {
        error = path + ": the picture is too large to hold in memory";
        return std::nullopt;
    }
    if (!Guarded(png, [&] { ReadKeptPart(png, shape, row, *picture); }))
        return broken();
    return picture;
}

std::optional<gdi::Surface> ReadPng(const std::string& path, std::string& error)
{
    return ReadPngPart(path, kMaxPngSide, kMaxPngSide, error);
}

}  // namespace display
