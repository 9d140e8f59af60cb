// Embedded colour profiles: only one that changes colours and fits the
// picture's samples is used (an sRGB profile is none at all), broken bytes
// are no profile, and a picture with a colour table has its table turned.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/colour_profile.h"
#include "support/shell.h"

namespace {

using Samples = ProfileToSrgb::Samples;

// Ghostscript's profiles, which the program's package brings.
std::string Profile(const char* name)
{
    return ReadFileBytes(std::string("/usr/share/color/icc/ghostscript/") + name);
}

std::unique_ptr<ProfileToSrgb> Make(const std::string& icc, Samples samples)
{
    return ProfileToSrgb::Make(reinterpret_cast<const uint8_t*>(icc.data()), icc.size(), samples);
}

TEST(ColourProfile, OnlyAProfileThatChangesColoursAndFitsThePictureIsUsed)
{
    const std::string srgb = Profile("srgb.icc"), a98 = Profile("a98.icc"), cmyk = Profile("default_cmyk.icc");
    ASSERT_FALSE(srgb.empty() || a98.empty() || cmyk.empty()) << "Ghostscript's colour profiles are missing";
    EXPECT_EQ(Make(srgb, Samples::kBgr), nullptr);
    EXPECT_NE(Make(a98, Samples::kBgr), nullptr);
    EXPECT_NE(Make(cmyk, Samples::kCmyk), nullptr);
    EXPECT_NE(Make(cmyk, Samples::kCmykInverted), nullptr);
    // Another colour space than the samples'.
    EXPECT_EQ(Make(a98, Samples::kCmyk), nullptr);
    EXPECT_EQ(Make(cmyk, Samples::kBgr), nullptr);
    // Cut within its header, or its tags.
    EXPECT_EQ(Make(a98.substr(0, 127), Samples::kBgr), nullptr);
    EXPECT_EQ(Make(a98.substr(0, a98.size() / 2), Samples::kBgr), nullptr);
    EXPECT_EQ(ProfileToSrgb::Make(nullptr, 0, Samples::kBgr), nullptr);

    // Inverted inks are read as such: no ink is white either way.
    const uint8_t none[4] = {0, 0, 0, 0}, noneInverted[4] = {255, 255, 255, 255};
    uint8_t white[3] = {}, whiteToo[3] = {};
    Make(cmyk, Samples::kCmyk)->Row(none, white, 1);
    Make(cmyk, Samples::kCmykInverted)->Row(noneInverted, whiteToo, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(white[i], 250);
        EXPECT_GE(whiteToo[i], 250);
    }
}

TEST(ColourProfile, APictureWithAColourTableHasItsTableTurned)
{
    const auto profile = Make(Profile("a98.icc"), Samples::kBgr);
    ASSERT_NE(profile, nullptr);
    CDibImage image;
    ASSERT_NE(image.CreateBlock(2, 1, 8), nullptr);
    // Entry 1 a saturated green, entry 2 grey; blue, green, red, spare.
    const uint8_t green[4] = {0, 200, 0, 7}, grey[4] = {128, 128, 128, 9};
    std::copy(green, green + 4, image.Palette() + 4);
    std::copy(grey, grey + 4, image.Palette() + 8);
    uint8_t expected[3] = {};
    profile->Row(green, expected, 1);
    profile->Picture(image);
    const uint8_t* e = image.Palette();
    EXPECT_EQ((std::vector<uint8_t>(e + 4, e + 12)),
              (std::vector<uint8_t>{expected[0], expected[1], expected[2], 7, e[8], e[9], e[10], 9}));
    // Adobe RGB's green is greener than sRGB can show; its grey stays grey.
    EXPECT_LT(expected[0] + expected[2], 60);
    EXPECT_NEAR(e[8], 128, 3);
    EXPECT_EQ(e[8], e[9]);
}

}  // namespace
