// A picture's embedded colour profile (ICC), turned into sRGB: the screen
// and the printers are given sRGB, so a print shop's CMYK photo or an
// Adobe RGB one would otherwise come out with other colours than its
// maker saw. Little CMS does the colour work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/dib_image.h"

class ProfileToSrgb {
public:
    // The samples a profile's colours come in.
    enum class Samples {
        kBgr,           // blue, green, red
        kCmyk,          // 0 no ink
        kCmykInverted,  // 255 no ink, as Photoshop's JPEG files store them
    };

    // Null when the bytes are no profile, the profile's colour space is not
    // the samples', or it changes no colour an eye would see (an sRGB
    // profile): the samples are then taken as they are.
    static std::unique_ptr<ProfileToSrgb> Make(const uint8_t* icc, size_t size, Samples samples);

    ~ProfileToSrgb();
    ProfileToSrgb(const ProfileToSrgb&) = delete;
    ProfileToSrgb& operator=(const ProfileToSrgb&) = delete;

    // count pixels of the samples at in become blue, green, red at out;
    // in and out may be the same row when both have three bytes a pixel.
    void Row(const uint8_t* in, uint8_t* out, uint32_t count) const;

    // Every row of a 24-bit picture, or the colour table of one with fewer
    // bits, in place. Only for a transform made from kBgr.
    void Picture(CDibImage& image) const;

private:
    explicit ProfileToSrgb(void* transform) : transform_(transform) {}
    void* transform_;
};
