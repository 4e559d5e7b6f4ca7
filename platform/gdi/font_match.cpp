#include "font_match.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

namespace gdi {

namespace {

struct DestroyPattern {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, DestroyPattern>;

// Fontconfig's configuration, loaded on first use and given back when the
// program ends, so that none of it is left over.
class FontconfigSession {
public:
    FontconfigSession() : ready_(FcInit() == FcTrue) {}
    ~FontconfigSession()
    {
        if (ready_)
            FcFini();
    }
    FontconfigSession(const FontconfigSession&) = delete;
    FontconfigSession& operator=(const FontconfigSession&) = delete;

    bool ready() const { return ready_; }

private:
    bool ready_;
};

bool FontconfigReady()
{
    static FontconfigSession session;
    return session.ready();
}

}  // namespace

std::filesystem::path MatchFontFile(std::span<const std::string_view> families, bool bold)
{
    if (!FontconfigReady())
        return {};
    PatternPtr wanted(FcPatternCreate());
    if (!wanted)
        return {};
    for (std::string_view family : families) {
        const std::string name(family);
        FcPatternAddString(wanted.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    }
    FcPatternAddInteger(wanted.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
    // FreeType renders the face at any pixel size: an outline face, not a bitmap one.
    FcPatternAddBool(wanted.get(), FC_OUTLINE, FcTrue);
    if (!FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern))
        return {};
    FcDefaultSubstitute(wanted.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(nullptr, wanted.get(), &result));
    FcChar8* file = nullptr;
    if (!match || result != FcResultMatch || FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch ||
        !file)
        return {};
    return std::filesystem::path(reinterpret_cast<const char*>(file));
}

}  // namespace gdi
