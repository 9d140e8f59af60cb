#include "graphics/colour_profile.h"

#include <lcms2.h>

#include <array>
#include <cstdlib>

namespace {

// Little CMS reports a broken profile through a handler; the profile is
// then simply not used. One context, made once, carries the handler, so
// that pictures read on several threads share no global setting.
void Quiet(cmsContext, cmsUInt32Number, const char*) {}

cmsContext QuietContext()
{
    static const cmsContext context = [] {
        cmsContext made = cmsCreateContext(nullptr, nullptr);
        cmsSetLogErrorHandlerTHR(made, Quiet);
        return made;
    }();
    return context;
}

struct Profile {
    cmsHPROFILE handle;
    ~Profile()
    {
        if (handle)
            cmsCloseProfile(handle);
    }
};

cmsUInt32Number FormatOf(ProfileToSrgb::Samples samples)
{
    switch (samples) {
    case ProfileToSrgb::Samples::kCmyk: return TYPE_CMYK_8;
    case ProfileToSrgb::Samples::kCmykInverted: return TYPE_CMYK_8_REV;
    case ProfileToSrgb::Samples::kBgr: break;
    }
    return TYPE_BGR_8;
}

// True when the transform leaves every colour of a coarse grid within a
// step of where it was: an sRGB profile, or one so near that applying it
// would only cost time.
bool ChangesNothing(cmsHTRANSFORM transform)
{
    constexpr int kSteps = 6;
    std::array<uint8_t, 3 * kSteps * kSteps * kSteps> in{}, out{};
    size_t i = 0;
    for (int b = 0; b < kSteps; ++b)
        for (int g = 0; g < kSteps; ++g)
            for (int r = 0; r < kSteps; ++r) {
                in[i++] = uint8_t(b * 255 / (kSteps - 1));
                in[i++] = uint8_t(g * 255 / (kSteps - 1));
                in[i++] = uint8_t(r * 255 / (kSteps - 1));
            }
    cmsDoTransform(transform, in.data(), out.data(), kSteps * kSteps * kSteps);
    for (size_t k = 0; k < in.size(); ++k)
        if (std::abs(int(in[k]) - int(out[k])) > 1)
            return false;
    return true;
}

}  // namespace

std::unique_ptr<ProfileToSrgb> ProfileToSrgb::Make(const uint8_t* icc, size_t size, Samples samples)
{
    // A profile's header alone is 128 bytes.
    if (!icc || size < 128 || size > 0x7fffffff)
        return nullptr;
    cmsContext context = QuietContext();
    Profile from{cmsOpenProfileFromMemTHR(context, icc, cmsUInt32Number(size))};
    if (!from.handle)
        return nullptr;
    const cmsColorSpaceSignature space = cmsGetColorSpace(from.handle);
    const bool cmyk = samples != Samples::kBgr;
    if (space != (cmyk ? cmsSigCmykData : cmsSigRgbData))
        return nullptr;
    Profile srgb{cmsCreate_sRGBProfileTHR(context)};
    if (!srgb.handle)
        return nullptr;
    // Perceptual, as photographs are rendered; black point compensation
    // keeps a print profile's darkest ink black on the screen.
    cmsHTRANSFORM transform = cmsCreateTransformTHR(context, from.handle, FormatOf(samples), srgb.handle, TYPE_BGR_8,
                                                 INTENT_PERCEPTUAL, cmsFLAGS_BLACKPOINTCOMPENSATION);
    if (!transform)
        return nullptr;
    if (!cmyk && ChangesNothing(transform)) {
        cmsDeleteTransform(transform);
        return nullptr;
    }
    return std::unique_ptr<ProfileToSrgb>(new ProfileToSrgb(transform));
}

ProfileToSrgb::~ProfileToSrgb()
{
    cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform_));
}

void ProfileToSrgb::Row(const uint8_t* in, uint8_t* out, uint32_t count) const
{
    cmsDoTransform(static_cast<cmsHTRANSFORM>(transform_), in, out, count);
}

void ProfileToSrgb::Picture(CDibImage& image) const
{
    if (image.IsEmpty())
        return;
    if (image.GetBitCount() == 24) {
        for (int32_t y = 0; y < image.GetHeight(); ++y)
            Row(image.RowFromTop(y), image.RowFromTop(y), uint32_t(image.GetWidth()));
        return;
    }
    // A colour table's entries are blue, green, red and a spare byte.
    uint8_t* table = image.Palette();
    if (!table)
        return;
    for (uint32_t i = 0; i < image.GetColourCount(); ++i)
        Row(table + 4 * i, table + 4 * i, 1);
}
