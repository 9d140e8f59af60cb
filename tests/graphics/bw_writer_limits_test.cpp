// The black-and-white writers take a picture up to the longest side their
// header holds and refuse one a pixel longer either way.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>

#include "graphics/cals_format.h"
#include "graphics/gem_image_format.h"
#include "graphics/ioca_format.h"
#include "graphics/ms_paint_format.h"
#include "graphics/picture_writers.h"

namespace {

// Every pixel is white, so the cases below differ only in size; a Grayscale8 image holds one byte
// per pixel.
QImage White(int width, int height)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    return image;
}

TEST(BlackAndWhiteWriters, LongestSideIsTheFormatsLimit)
{
    const struct {
        const char* name;
        PictureWriter write;
        int maxSide;
    } writers[] = {
        {"GEM", WriteGemImagePicture, kGemMaxSide},
        {"IOCA", WriteIocaPicture, kIocaMaxSide},
        {"MS Paint", WriteMsPaintPicture, kMsPaintMaxSide},
        {"CALS", WriteCalsPicture, kCalsMaxSide},
    };
    for (const auto& w : writers) {
        QByteArray out;
        // A picture exactly maxSide wide is written and yields bytes; one pixel more, in width and
        // then in height, is refused.
        EXPECT_TRUE(w.write(White(w.maxSide, 1), &out)) << w.name;
        EXPECT_FALSE(out.isEmpty()) << w.name;
        EXPECT_FALSE(w.write(White(w.maxSide + 1, 1), &out)) << w.name;
        // A refused write leaves out empty rather than holding the accepted write's bytes, so the
        // height case that follows starts from an empty buffer.
        EXPECT_TRUE(out.isEmpty()) << w.name;
        EXPECT_FALSE(w.write(White(1, w.maxSide + 1), &out)) << w.name;
        // A null QImage, with no width or height, is refused too.
        EXPECT_FALSE(w.write(QImage(), &out)) << w.name;
    }
}

}  // namespace
