// The picture object and the loaders' rules on files built byte by byte;
// picture_fixture_test.cpp holds the comparison with standard tools.

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <string>
#include <cstring>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/handle.h"
#include "graphics/dib_from_image.h"
#include "graphics/dib_image.h"
#include "graphics/picture_limits.h"
#include "graphics/picture_loader.h"
#include "dib_test_support.h"
#include "picture_test_support.h"

namespace {

// Loads bytes with the loader that type names, one of the kPicture constants, and returns whether
// it succeeded.
bool Load(CDibImage& image, const std::vector<uint8_t>& bytes, int32_t type)
{
    return image.DibLoadBytesByType(bytes.data(), bytes.size(), type);
}

TEST(DibImage, BlocksAreNormalisedPackedBitmaps)
{
    CDibImage image;
    // The asked depth is rounded up to 1, 4, 8 or 24 bits: 0 gives 1, 2 and 3 give 4, 5 gives 8,
    // and 16 and 32 give 24; the palette depths carry a full table of 2^bits entries, and 24 bits
    // carries none.
    const struct {
        int32_t asked, bits, colours;
    } depths[] = {{0, 1, 2}, {2, 4, 16}, {3, 4, 16}, {5, 8, 256}, {8, 8, 256}, {16, 24, 0}, {32, 24, 0}};
    for (const auto& d : depths) {
        uint8_t* block = image.CreateBlock(3, 2, d.asked);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(image.GetBitCount(), d.bits);
        EXPECT_EQ(image.GetColourCount(), uint32_t(d.colours));
        EXPECT_EQ(image.GetColourKind(), d.bits <= 8 ? kDibPaletteColours : kDibDirectColours);
        // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, so (72 + 31) /
        // 32 * 4 = 12 bytes; at 1 bit, (3 + 31) / 32 * 4 = 4.
        const uint32_t stride = (3 * d.bits + 31) / 32 * 4;
        EXPECT_EQ(image.GetStride(), stride);
        // The packed block is the 40-byte header, then 4 bytes per table entry, then the rows: at
        // 8 bits that is 40 + 1024 + 4 * 2 = 1072 bytes.
        EXPECT_EQ(image.GetPackedSize(), 40 + 4 * d.colours + stride * 2);
        EXPECT_EQ(image.BitsAddress(), block + 40 + 4 * d.colours);
        // The header follows the Windows BITMAPINFOHEADER layout, little-endian: size at 0, height
        // at 8, bit count at 14, image size at 20, colours used at 32.
        EXPECT_EQ(GetU32LE(block), 40u);
        EXPECT_EQ(GetI32LE(block + 8), 2);
        EXPECT_EQ(GetU16LE(block + 14), d.bits);
        EXPECT_EQ(GetU32LE(block + 20), stride * 2);
        EXPECT_EQ(GetU32LE(block + 32), uint32_t(d.colours));
        // Rows are stored bottom-up, so with two rows the top row is the second one in memory, one
        // stride past the start of the bits.
        EXPECT_EQ(image.RowFromTop(0), image.BitsAddress() + stride);
    }
    // Each bad size returns null: a side past the maximum, 30000 x 30000 at 3 bytes a pixel, and a
    // zero width. After the last refusal the image is empty and contains no pixel.
    EXPECT_EQ(image.CreateBlock(kDibImageMaxSide + 1, 1, 8), nullptr);
    EXPECT_EQ(image.CreateBlock(30000, 30000, 24), nullptr);  // 2.7 GB
    EXPECT_EQ(image.CreateBlock(0, 5, 8), nullptr);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_TRUE(image.Contains(0, 0) == false);
}

TEST(DibImage, StateMovesAndTheBlockCanBeHandedOn)
{
    CDibImage a;
    ASSERT_NE(a.CreateBlock(4, 4, 8), nullptr);
    // SetGreyRamp sets the table entry at index i from i, so entry 200 begins with the byte 200.
    a.SetGreyRamp();
    EXPECT_EQ(a.Palette()[4 * 200], 200);
    // The image index moves with the block in TakeFrom, and the source's index goes back to 0.
    a.SetImageIndex(3);
    CDibImage b;
    b.TakeFrom(a);
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetImageIndex(), 0u);
    EXPECT_EQ(b.GetImageIndex(), 3u);
    // Contains is bounded by the 4 x 4 size: (3, 3) is the last pixel, and x = 4 lies outside.
    EXPECT_TRUE(b.Contains(3, 3));
    EXPECT_FALSE(b.Contains(4, 0));
    // Detach gives the block to the caller, who frees it with MemFree; the image keeps no width
    // afterwards.
    uint8_t* block = b.Detach();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.GetWidth(), 0);
    MemFree(block);

    const uint8_t red[2] = {10, 20};
    ASSERT_NE(b.CreateBlock(1, 1, 1), nullptr);
    // With null green and blue planes, each of the two entries of this 1-bit table copies its red
    // value into all three colour bytes and leaves its spare byte 0.
    b.SetPaletteFromPlanes(red, nullptr, nullptr, 5);
    EXPECT_EQ(std::vector<uint8_t>(b.Palette(), b.Palette() + 8), (std::vector<uint8_t>{10, 10, 10, 0, 20, 20, 20, 0}));
    uint8_t row[7] = {1, 2, 3, 4, 5, 6, 7};
    // SwapRedBlue exchanges the first and third bytes of each whole three-byte pixel; the seventh
    // byte is not part of a whole pixel and is left alone.
    SwapRedBlue(row, 7);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 7), (std::vector<uint8_t>{3, 2, 1, 6, 5, 4, 7}));
}

TEST(DibImage, ADecodedPictureBecomesAnEqualDibHandle)
{
    // Seven RGB colours and 15 indices, i * 3 mod 7, make a 5 x 3 GIF, which is tried beside a
    // 24-bit BMP of the same size.
    std::vector<uint8_t> table;
    for (int i = 0; i < 7; ++i)
        table.insert(table.end(), {uint8_t(i * 30), uint8_t(200 - i * 20), uint8_t(i * 9)});
    std::vector<uint8_t> indices(5 * 3);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint8_t(i * 3 % 7);
    const struct {
        std::vector<uint8_t> file;
        int32_t type;
    } pictures[] = {{MakeTestBmp(5, 3, true), kPictureBmp},
                    {MakeTestGif(5, 3, indices, table, false, -1), kPictureGif}};
    for (const auto& p : pictures) {
        CDibImage image;
        ASSERT_TRUE(Load(image, p.file, p.type));
        // The block's address and bytes, its RGB pixels and its dimensions are captured here,
        // because the image is empty after the handover.
        const uint8_t* block = image.GetBits();
        const std::vector<uint8_t> bytes(block, block + image.GetPackedSize());
        const std::vector<uint8_t> rgb = PictureRgb(image);
        const int32_t width = image.GetWidth(), height = image.GetHeight(), bits = image.GetBitCount();

        DibHandleOwner h;
        // A result of 0 means the handover succeeded; the handle's block, size, depth and pixels
        // must then match what was captured.
        ASSERT_EQ(DibHandleFromImage(image, h.get()), 0);
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_EQ(image.GetWidth(), 0);
        EXPECT_EQ(DibHandleBlockSlot(h.get())->block, block);  // handed over, not copied
        EXPECT_EQ(Block(h.get()), bytes);
        EXPECT_EQ(DibHandleWidth(h.get()), width);
        EXPECT_EQ(DibHandleHeight(h.get()), height);
        EXPECT_EQ(DibHandleBitCount(h.get()), bits);
        std::vector<uint8_t> seen;
        for (ColorRef c : Pixels(h.get()))
            seen.insert(seen.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
        EXPECT_EQ(seen, rgb);
    }

    // An empty picture clears the handle; a missing handle keeps the picture.
    CDibImage empty;
    DibHandleOwner filled;
    ASSERT_EQ(DibHandleCreate(filled.get(), 2, 2, 8), 0);
    // Both of these cases return 1, not the 0 of a handover.
    EXPECT_EQ(DibHandleFromImage(empty, filled.get()), 1);
    EXPECT_EQ(DibHandleIsEmpty(filled.get()), 1);
    CDibImage kept;
    ASSERT_TRUE(Load(kept, MakeTestBmp(2, 2, true), kPictureBmp));
    EXPECT_EQ(DibHandleFromImage(kept, nullptr), 1);
    EXPECT_FALSE(kept.IsEmpty());
}

TEST(DibImage, FailedLoadsLeaveAnEmptyObjectWithTheReason)
{
    // The constructor loads straight away; a missing file leaves the image empty, but the image
    // still names the file.
    CDibImage image("/nonexistent/picture.png", kPicturePng);
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_STREQ(image.FileName(), "/nonexistent/picture.png");
    const std::vector<uint8_t> bmp = MakeTestBmp(3, 2, true);
    // The same good BMP bytes fail under type 9 and load under kPictureBmp.
    EXPECT_FALSE(Load(image, bmp, 9));
    ASSERT_TRUE(Load(image, bmp, kPictureBmp));
    // Bytes of the wrong kind fail, empty an image that held a picture, and leave the TIFF
    // loader's reason text.
    EXPECT_FALSE(Load(image, bmp, kPictureTiff));
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_STREQ(image.ErrorText(), "Error encountered while opening TIFF file");
    const std::vector<uint8_t> notJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 2, 0xFF, 0xD9};
    // Bytes that decode to no JPEG picture fail with some reason text; its wording is not checked
    // here.
    EXPECT_FALSE(Load(image, notJpeg, kPictureJpeg));
    EXPECT_STRNE(image.ErrorText(), "");
}

TEST(BmpLoader, HeaderlessAndHeaderedFilesGiveTheSamePicture)
{
    CDibImage with, without;
    // The last argument of MakeTestBmp chooses a file with or without the file header; both load
    // as the same 24-bit picture.
    ASSERT_TRUE(Load(with, MakeTestBmp(5, 3, true), kPictureBmp));
    ASSERT_TRUE(Load(without, MakeTestBmp(5, 3, false), kPictureBmp));
    EXPECT_EQ(PictureRgb(with), PictureRgb(without));
    EXPECT_EQ(with.GetBitCount(), 24);
    // Top row first: x * 10, y * 20 from the bottom, so (0, 0) is y = 2.
    EXPECT_EQ(PictureRgb(with)[0], 2);
    EXPECT_EQ(PictureRgb(with)[1], 40);
}

TEST(BmpLoader, HeadersThatCannotBeTrueAreRefused)
{
    CDibImage image;
    // Each call builds a fresh 4 x 4 BMP and writes value at offset as 2 or 4 little-endian bytes,
    // so each case breaks one field of an otherwise good file.
    auto patched = [](size_t offset, uint32_t value, int bytes) {
        std::vector<uint8_t> b = MakeTestBmp(4, 4, true);
        if (bytes == 2)
            PutU16LE(b.data() + offset, uint16_t(value));
        else
            PutU32LE(b.data() + offset, value);
        return b;
    };
    // Offsets count from the start of the file. The 40-byte header begins at 14, so width is at
    // 18, height at 22, bit count at 28, compression at 30 and colours used at 46.
    EXPECT_FALSE(Load(image, patched(18, 40000, 4), kPictureBmp));     // width
    EXPECT_FALSE(Load(image, patched(22, 0, 4), kPictureBmp));         // height
    // Read as a signed height, 0x80000000 is the most negative 32-bit value, whose size cannot be
    // made positive in 32 bits.
    EXPECT_FALSE(Load(image, patched(22, 0x80000000, 4), kPictureBmp));
    EXPECT_FALSE(Load(image, patched(28, 7, 2), kPictureBmp));         // bits
    EXPECT_FALSE(Load(image, patched(14, 33, 4), kPictureBmp));        // header size
    EXPECT_FALSE(Load(image, patched(30, 5, 4), kPictureBmp));         // compression
    // At 8 bits the file needs a table. 257 entries are more than 8 bits can index, and 200
    // entries take 800 bytes, which is more than this small file holds after its headers.
    std::vector<uint8_t> eight = patched(28, 8, 2);
    PutU32LE(eight.data() + 46, 257);                                  // colours
    EXPECT_FALSE(Load(image, eight, kPictureBmp));
    PutU32LE(eight.data() + 46, 200);  // the table would run past the end
    EXPECT_FALSE(Load(image, eight, kPictureBmp));
    // A pixel offset past the end or into the headers: the rows come from
    // behind the table.
    CDibImage plain;
    ASSERT_TRUE(Load(plain, MakeTestBmp(4, 4, true), kPictureBmp));
    // 0xFFFFFF00 points past the end, while 30 and 53 point into the 54 bytes of headers. Each one
    // still gives the plain picture.
    for (uint32_t offset : {0xFFFFFF00u, 30u, 53u}) {
        ASSERT_TRUE(Load(image, patched(10, offset, 4), kPictureBmp)) << offset;
        EXPECT_EQ(PictureRgb(image), PictureRgb(plain)) << offset;
    }
}

TEST(BmpLoader, AColourTableEndsWhereThePixelsBegin)
{
    // OS/2 bitmaps have no colour count: the table runs up to the pixel
    // offset. Here 4 x 2 at 8 and at 4 bits with a table of four colours.
    // Red, green, blue and (200, 100, 50), stored blue first.
    const uint8_t table[12] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 50, 100, 200};
    // Top row first: the second stored row, indices 3, 2, 1, 0, then the first, 0, 1, 2, 3. Entry
    // 3, stored as 50, 100, 200, shows as (200, 100, 50).
    const std::vector<uint8_t> expected = {200, 100, 50, 0, 0, 255, 0, 255, 0, 255, 0, 0,
                                           255, 0, 0, 0, 255, 0, 0, 0, 255, 200, 100, 50};
    for (uint16_t bits : {uint16_t(8), uint16_t(4)}) {
        // At 8 bits each row is 4 index bytes. At 4 bits a byte holds two pixels, high nibble
        // first, and two zero bytes pad the row to 4 bytes.
        const std::vector<uint8_t> rows = bits == 8 ? std::vector<uint8_t>{0, 1, 2, 3, 3, 2, 1, 0}
                                                    : std::vector<uint8_t>{0x01, 0x23, 0, 0, 0x32, 0x10, 0, 0};
        // The file is a 14-byte file header, a 12-byte OS/2 header and a 12-byte table. The pixel
        // offset is 38, so three-byte entries from 26 to 38 give exactly four colours.
        std::vector<uint8_t> file(14 + 12 + sizeof table, 0);
        file[0] = 'B';
        file[1] = 'M';
        PutU32LE(file.data() + 2, uint32_t(file.size() + rows.size()));
        PutU32LE(file.data() + 10, uint32_t(file.size()));
        // OS/2 header: size 12, then 16-bit fields for width 4 at 18, height 2 at 20, one plane at
        // 22 and bit count at 24.
        PutU32LE(file.data() + 14, 12);
        PutU16LE(file.data() + 18, 4);
        PutU16LE(file.data() + 20, 2);
        PutU16LE(file.data() + 22, 1);
        PutU16LE(file.data() + 24, bits);
        std::copy(table, table + sizeof table, file.begin() + 26);
        file.insert(file.end(), rows.begin(), rows.end());
        CDibImage image;
        ASSERT_TRUE(Load(image, file, kPictureBmp)) << bits;
        EXPECT_EQ(PictureRgb(image), expected) << bits;
        // Entries the file does not have are black.
        EXPECT_EQ(image.Palette()[4 * 4 + 2], 0) << bits;
    }
}

TEST(IcoLoader, ThirtyTwoBitIconsCompositeAlphaUnlessNoneIsSet)
{
    // One 1 x 1 icon of 32 bits: colour (200, 100, 50), given alpha.
    auto icon = [](uint8_t alpha) {
        // Icon directory, one 16-byte entry, a 40-byte header, one BGRA pixel and a 4-byte mask
        // row: 6 + 16 + 40 + 4 + 4 = 70 bytes.
        std::vector<uint8_t> b(6 + 16 + 40 + 4 + 4, 0);
        // The directory has type 1 at 2 and one image at 4. Its entry has width and height bytes
        // of 1, bit count 32 at 6 + 6, 48 image bytes at 6 + 8, and image offset 22 at 6 + 12,
        // right after the entry.
        PutU16LE(b.data() + 2, 1);
        PutU16LE(b.data() + 4, 1);
        b[6] = b[7] = 1;
        PutU16LE(b.data() + 6 + 6, 32);
        PutU32LE(b.data() + 6 + 8, 48);
        PutU32LE(b.data() + 6 + 12, 22);
        uint8_t* h = b.data() + 22;
        PutU32LE(h, 40);
        PutI32LE(h + 4, 1);
        // The header's height of 2 for a 1-pixel icon counts the colour rows and the mask rows
        // together.
        PutI32LE(h + 8, 2);
        PutU16LE(h + 12, 1);
        PutU16LE(h + 14, 32);
        // The pixel is stored as blue, green, red, alpha.
        h[40] = 50;
        h[41] = 100;
        h[42] = 200;
        h[43] = alpha;
        return b;
    };
    CDibImage image;
    // When every alpha is 0, the colour shows as stored. At alpha 128 it is mixed with the picture
    // background, as CompositeOver gives.
    ASSERT_TRUE(Load(image, icon(0), kPictureIco));
    EXPECT_EQ(PictureRgb(image), (std::vector<uint8_t>{200, 100, 50}));
    ASSERT_TRUE(Load(image, icon(128), kPictureIco));
    EXPECT_EQ(PictureRgb(image), (std::vector<uint8_t>{CompositeOver(200, 128, kPictureBackgroundRed),
                                                       CompositeOver(100, 128, kPictureBackgroundGreen),
                                                       CompositeOver(50, 128, kPictureBackgroundBlue)}));
    EXPECT_EQ(image.GetImageCount(), 1u);
    // Index 1 asks for a second image in a file that has one, so the load fails.
    image.SetImageIndex(1);
    EXPECT_FALSE(Load(image, icon(0), kPictureIco));
    std::vector<uint8_t> far = icon(0);
    // Offset 18 is the entry's image offset; pointing it near the 32-bit limit, past the file's
    // end, makes the load fail.
    PutU32LE(far.data() + 18, 0xFFFFFFF0);
    EXPECT_FALSE(Load(image, far, kPictureIco));
}

TEST(GifLoader, ColourTableRulesForTransparency)
{
    std::vector<uint8_t> table;
    for (int i = 0; i < 16; ++i)
        table.insert(table.end(), {uint8_t(i), uint8_t(i * 2), uint8_t(i * 3)});
    std::vector<uint8_t> indices(6 * 4);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint8_t(i % 16);
    CDibImage image;
    ASSERT_TRUE(Load(image, MakeTestGif(6, 4, indices, table, false, 5), kPictureGif));
    EXPECT_EQ(image.GetTransparentIndex(), 5);
    // The 16-entry table is widened to 256. The transparent entry 5 is black, entry 4 keeps its
    // colour (4, 8, 12) stored blue first as 12, 8, 4, and the entries past the file's 16 are
    // white.
    ASSERT_EQ(image.GetColourCount(), 256u);
    const uint8_t* p = image.Palette();
    EXPECT_EQ(std::vector<uint8_t>(p + 4 * 5, p + 4 * 5 + 3), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(p + 4 * 4, p + 4 * 4 + 3), (std::vector<uint8_t>{12, 8, 4}));
    for (int i = 16; i < 256; ++i)
        EXPECT_EQ(p[4 * i] & p[4 * i + 1] & p[4 * i + 2], 255) << i;

    // Without transparency a full table that lacks white gets it at 255.
    std::vector<uint8_t> full;
    for (int i = 0; i < 256; ++i)
        full.insert(full.end(), {uint8_t(i), 0, 0});
    // A red ramp i, 0, 0 has no white in it: entry 255 becomes white, while entry 254 keeps its
    // zero green.
    ASSERT_TRUE(Load(image, MakeTestGif(6, 4, indices, full, false, -1), kPictureGif));
    EXPECT_EQ(image.GetTransparentIndex(), -1);
    EXPECT_EQ(image.Palette()[4 * 255 + 1], 255);
    EXPECT_EQ(image.Palette()[4 * 254 + 1], 0);
}

TEST(GifLoader, InterlacedRowsAndBrokenDataStayInsideThePicture)
{
    std::vector<uint8_t> table;
    for (int i = 0; i < 10; ++i)
        table.insert(table.end(), {uint8_t(i * 20), uint8_t(i * 20), uint8_t(i * 20)});
    std::vector<uint8_t> indices;
    // Each of the 10 rows holds its own row number as every index, so a row's first byte shows
    // where it landed.
    for (int y = 0; y < 10; ++y)
        indices.insert(indices.end(), 3, uint8_t(y));
    // Interlaced data comes in pass order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, and each line must be
    // placed back at its own row.
    const std::vector<uint8_t> gif = MakeTestGif(3, 10, indices, table, true, -1);
    CDibImage image;
    ASSERT_TRUE(Load(image, gif, kPictureGif));
    for (int32_t y = 0; y < 10; ++y)
        EXPECT_EQ(image.RowFromTop(y)[0], y);

    // The same data under a descriptor of 3 rows: lines 0, 8, 4 of the
    // data go to rows 0, 2, 1 and the rest stops at the picture's end.
    std::vector<uint8_t> shorter = gif;
    // The descriptor's fields begin after the 13 bytes of header and screen descriptor, a 16-entry
    // global table and the separator byte; its height is 6 bytes in.
    const size_t descriptor = 13 + 3 * 16 + 1;
    PutU16LE(shorter.data() + descriptor + 6, 3);
    ASSERT_TRUE(Load(image, shorter, kPictureGif));
    EXPECT_EQ(image.GetHeight(), 3);
    EXPECT_EQ(image.RowFromTop(1)[0], 4);
    EXPECT_EQ(image.RowFromTop(2)[0], 8);

    // Codes that point far beyond the table and chains through garbage.
    std::vector<uint8_t> garbage = gif;
    // From 12 bytes past the descriptor, every third byte of the image data becomes 0xFF, giving
    // the decoder codes it has not defined; the load must still succeed.
    for (size_t i = descriptor + 10 + 2; i + 2 < garbage.size(); i += 3)
        garbage[i] = 0xFF;
    EXPECT_TRUE(Load(image, garbage, kPictureGif));
    std::vector<uint8_t> badSize = gif;
    // A 12 in the byte 10 past the descriptor must likewise load.
    badSize[descriptor + 10] = 12;
    EXPECT_TRUE(Load(image, badSize, kPictureGif));
}

// An uncompressed little-endian TIFF of one strip: samples of 8 bits,
// photometric 1 (grey) or 2 (RGB), and with extra set, one extra sample of
// that kind (1 associated, 2 unassociated alpha); with orientation set, that
// orientation tag.
std::vector<uint8_t> MakeTestTiff(int32_t width, int32_t height, uint16_t samples, uint16_t photometric,
                                  uint16_t extra, const std::vector<uint8_t>& pixels, uint16_t orientation = 0)
{
    // One directory entry: value holds the datum itself when it fits in four bytes, and otherwise
    // an offset into the file.
    struct Entry {
        uint16_t tag, type;
        uint32_t count, value;
    };
    // Pixels start right after the 8-byte header, and the per-sample bit counts follow them.
    const uint32_t pixelsAt = 8;
    const uint32_t bitsAt = pixelsAt + uint32_t(pixels.size());
    // Standard tags: 256 and 257 width and height, 258 bits per sample, 259 compression 1 (none),
    // 262 photometric, 273 strip offset, 277 samples per pixel, 278 rows per strip (all of them,
    // so one strip), 279 strip bytes, 284 planar configuration 1 (contiguous). For 258, one or two
    // counts fit in the value (two are packed as 8 | 8 << 16), and more become an offset to
    // bitsAt.
    std::vector<Entry> entries = {{256, 4, 1, uint32_t(width)},
                                  {257, 4, 1, uint32_t(height)},
                                  {258, 3, samples, samples > 2 ? bitsAt : 8u | (samples == 2 ? 8u << 16 : 0u)},
                                  {259, 3, 1, 1},
                                  {262, 3, 1, photometric},
                                  {273, 4, 1, pixelsAt},
                                  {277, 3, 1, samples},
                                  {278, 4, 1, uint32_t(height)},
                                  {279, 4, 1, uint32_t(pixels.size())},
                                  {284, 3, 1, 1}};
    // Tag 338 gives the extra samples and tag 274 the orientation.
    if (extra)
        entries.push_back({338, 3, 1, extra});
    if (orientation)
        entries.push_back({274, 3, 1, orientation});
    // Directory entries must be in ascending tag order, and the two optional ones were appended at
    // the end.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    // Header, pixels, the bits of each sample (when more than two), the
    // directory on a word boundary.
    std::vector<uint8_t> b((bitsAt + 2u * samples + 1) / 2 * 2, 0);
    // II and 42 make a little-endian TIFF header.
    b[0] = b[1] = 'I';
    b[2] = 42;
    std::copy(pixels.begin(), pixels.end(), b.begin() + pixelsAt);
    // Each count's high byte is already zero, so only its low byte is written.
    for (uint16_t i = 0; i < samples; ++i)
        b[bitsAt + 2u * i] = 8;
    // Offset 4 points to the directory at the buffer's current end: for 3 x 1 RGBA (12 pixel
    // bytes) bitsAt is 20, and the directory starts at (20 + 8 + 1) / 2 * 2 = 28.
    PutU32LE(b.data() + 4, uint32_t(b.size()));
    const size_t ifd = b.size();
    // The directory is a 2-byte count, 12 bytes per entry, and a zero 4-byte offset that ends the
    // chain.
    b.resize(ifd + 2 + 12 * entries.size() + 4, 0);
    PutU16LE(b.data() + ifd, uint16_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        uint8_t* e = b.data() + ifd + 2 + 12 * i;
        PutU16LE(e, entries[i].tag);
        PutU16LE(e + 2, entries[i].type);
        PutU32LE(e + 4, entries[i].count);
        // A single SHORT fills the first two bytes of the value field; LONGs and offsets fill all
        // four.
        if (entries[i].type == 3 && entries[i].count == 1)
            PutU16LE(e + 8, uint16_t(entries[i].value));
        else
            PutU32LE(e + 8, entries[i].value);
    }
    return b;
}

TEST(TiffLoader, TransparentPartsLieOnThePictureBackground)
{
    const uint8_t bg[3] = {kPictureBackgroundRed, kPictureBackgroundGreen, kPictureBackgroundBlue};
    // Colour (200, 100, 50) at alphas 0, 255 and 128, stored unassociated
    // and associated (premultiplied).
    const uint8_t alphas[3] = {0, 255, 128};
    for (uint16_t extra : {uint16_t(2), uint16_t(1)}) {
        std::vector<uint8_t> pixels;
        for (uint8_t a : alphas) {
            for (uint8_t c : {200, 100, 50})
                pixels.push_back(extra == 1 ? uint8_t((c * a + 127) / 255) : c);
            pixels.push_back(a);
        }
        CDibImage image;
        // A 3 x 1 picture with four samples, RGB, whose extra sample is of the kind being tried.
        ASSERT_TRUE(Load(image, MakeTestTiff(3, 1, 4, 2, extra, pixels), kPictureTiff)) << extra;
        const std::vector<uint8_t> rgb = PictureRgb(image);
        for (int x = 0; x < 3; ++x) {
            const uint8_t colour[3] = {200, 100, 50};
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(rgb[3 * x + k], CompositeOver(colour[k], alphas[x], bg[k]), 1)
                    << "extra " << extra << " pixel " << x << " channel " << k;
        }
    }
    // Grey with alpha.
    CDibImage grey;
    // Two grey pixels: 90 at alpha 0 shows the background, and 90 at alpha 255 shows grey 90.
    ASSERT_TRUE(Load(grey, MakeTestTiff(2, 1, 2, 1, 2, {90, 0, 90, 255}), kPictureTiff));
    EXPECT_EQ(PictureRgb(grey), (std::vector<uint8_t>{bg[0], bg[1], bg[2], 90, 90, 90}));
    // An extra sample not said to be alpha changes nothing.
    ASSERT_TRUE(Load(grey, MakeTestTiff(2, 1, 2, 1, 0, {90, 0, 90, 255}), kPictureTiff));
    EXPECT_EQ(PictureRgb(grey), (std::vector<uint8_t>{90, 90, 90, 90, 90, 90}));
    CDibImage colour;
    // Four RGB samples without the tag: the alpha of 0 in the fourth is not applied.
    ASSERT_TRUE(Load(colour, MakeTestTiff(1, 1, 4, 2, 0, {200, 100, 50, 0}), kPictureTiff));
    EXPECT_EQ(PictureRgb(colour), (std::vector<uint8_t>{200, 100, 50}));
}

TEST(TiffLoader, RowsOfEveryKindOfPictureFollowTheOrientation)
{
    // 3 x 2 grey, stored rows {10, 20, 30} then {40, 50, 60}; the same as
    // RGB, and as grey with alpha (each pixel's alpha its own value + 1).
    const std::vector<uint8_t> grey = {10, 20, 30, 40, 50, 60};
    std::vector<uint8_t> rgb, greyAlpha;
    for (uint8_t v : grey) {
        rgb.insert(rgb.end(), {v, v, v});
        greyAlpha.insert(greyAlpha.end(), {v, uint8_t(v + 1)});
    }
    const struct {
        uint16_t orientation;
        int32_t width;
        std::vector<uint8_t> shown;  // grey, top row first
    } cases[] = {{1, 3, {10, 20, 30, 40, 50, 60}}, {2, 3, {30, 20, 10, 60, 50, 40}},
                 {3, 3, {60, 50, 40, 30, 20, 10}}, {4, 3, {40, 50, 60, 10, 20, 30}},
                 // Rows laid as columns: a scanner's or camera's sideways picture.
                 {5, 2, {10, 40, 20, 50, 30, 60}}, {6, 2, {40, 10, 50, 20, 60, 30}},
                 {7, 2, {60, 30, 50, 20, 40, 10}}, {8, 2, {30, 60, 20, 50, 10, 40}}};
    for (const auto& c : cases) {
        // The expected grey repeats each shown value in three channels, and the expected alpha is
        // each shown value + 1, matching how the alphas were stored.
        std::vector<uint8_t> expected, expectedAlpha;
        for (uint8_t v : c.shown) {
            expected.insert(expected.end(), {v, v, v});
            expectedAlpha.push_back(uint8_t(v + 1));
        }
        CDibImage image;
        ASSERT_TRUE(Load(image, MakeTestTiff(3, 2, 1, 1, 0, grey, c.orientation), kPictureTiff));
        EXPECT_EQ(image.GetWidth(), c.width) << c.orientation;
        EXPECT_EQ(PictureRgb(image), expected) << "grey, orientation " << c.orientation;
        ASSERT_TRUE(Load(image, MakeTestTiff(3, 2, 3, 2, 0, rgb, c.orientation), kPictureTiff));
        EXPECT_EQ(PictureRgb(image), expected) << "colour, orientation " << c.orientation;
        CDibImage withAlpha;
        // KeepAlpha has the loader retain alpha, which TakeAlpha returns one byte per pixel in the
        // shown order.
        withAlpha.KeepAlpha(true);
        ASSERT_TRUE(Load(withAlpha, MakeTestTiff(3, 2, 2, 1, 2, greyAlpha, c.orientation), kPictureTiff));
        EXPECT_EQ(withAlpha.TakeAlpha(), expectedAlpha) << "alpha, orientation " << c.orientation;
    }
}

TEST(JpegLoader, AFewBytesClaimingAHugePictureReserveNothingForIt)
{
    // Progressive decoding keeps every coefficient of the picture; a
    // picture that could never be a bitmap here must be refused before
    // the library reserves that (768 MB for this one).
    std::vector<uint8_t> jpeg = MakeTestJpeg(16, 16, true, true);
    // The picture is progressive, and only the size it claims is raised to 16000 x 16000.
    PatchJpegSize(&jpeg, 16000, 16000);
    // The load runs in a child process, whose peak memory growth is measured; it must stay under
    // 64 MB.
    const int64_t growth = PeakMemoryGrowthInChild(
        [](const std::vector<uint8_t>& bytes) {
            CDibImage image;
            image.DibLoadBytesByType(bytes.data(), bytes.size(), kPictureJpeg);
        },
        jpeg);
    ASSERT_GE(growth, 0);
    EXPECT_LT(growth, int64_t(64) << 20);
    CDibImage image;
    EXPECT_FALSE(Load(image, jpeg, kPictureJpeg));
    EXPECT_TRUE(image.IsEmpty());

    // Pictures that fit still load, progressive or not.
    for (bool progressive : {false, true}) {
        // The third argument picks a picture that loads at 24 bits (true) or at 8 bits (false).
        ASSERT_TRUE(Load(image, MakeTestJpeg(40, 24, true, progressive), kPictureJpeg));
        EXPECT_EQ(image.GetWidth(), 40);
        EXPECT_EQ(image.GetBitCount(), 24);
        ASSERT_TRUE(Load(image, MakeTestJpeg(40, 24, false, progressive), kPictureJpeg));
        EXPECT_EQ(image.GetBitCount(), 8);
    }
}

namespace oriented {

// A picture as rows of RGB pixels, top row first.
struct Rgb {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> px;
    // Row-major, three bytes per pixel: pixel (x, y) starts at 3 * (y * width + x).
    const uint8_t* at(int32_t x, int32_t y) const { return px.data() + 3 * (size_t(y) * size_t(width) + size_t(x)); }
};

// Turned a quarter clockwise, and mirrored left to right.
Rgb Clockwise(const Rgb& in)
{
    // The output is in.height wide and in.width tall. Input (x, y) lands in column in.height - 1 -
    // y of row x, so the top-left pixel goes to the top-right corner.
    Rgb out{in.height, in.width, std::vector<uint8_t>(in.px.size())};
    for (int32_t y = 0; y < in.height; ++y)
        for (int32_t x = 0; x < in.width; ++x)
            std::memcpy(out.px.data() + 3 * (size_t(x) * size_t(out.width) + size_t(in.height - 1 - y)), in.at(x, y), 3);
    return out;
}
Rgb Mirrored(const Rgb& in)
{
    // Starts as a copy so the size carries over, then writes each pixel (x, y) to (width - 1 - x,
    // y).
    Rgb out = in;
    for (int32_t y = 0; y < in.height; ++y)
        for (int32_t x = 0; x < in.width; ++x)
            std::memcpy(out.px.data() + 3 * (size_t(y) * size_t(in.width) + size_t(in.width - 1 - x)), in.at(x, y), 3);
    return out;
}

}  // namespace oriented

TEST(JpegLoader, EveryExifOrientationIsShownUpright)
{
    using namespace oriented;
    // Upright: 3 x 2 blocks of 16 pixels, each its own colour, so that each
    // of the eight ways of storing it is told apart.
    const uint8_t colours[6][3] = {{220, 30, 30}, {30, 200, 30}, {30, 30, 220},
                                   {230, 230, 40}, {30, 220, 220}, {40, 40, 40}};
    // Each pixel takes the colour of its 16-pixel block, (y / 16) * 3 + x / 16, so blocks 0 to 2
    // form the top row and 3 to 5 the bottom.
    Rgb upright{48, 32, {}};
    for (int32_t y = 0; y < upright.height; ++y)
        for (int32_t x = 0; x < upright.width; ++x)
            upright.px.insert(upright.px.end(), colours[(y / 16) * 3 + x / 16], colours[(y / 16) * 3 + x / 16] + 3);
    // How a camera stores the upright picture under each orientation: the
    // reader's turn for orientation o undoes it.
    const Rgb cw = Clockwise(upright), half = Clockwise(cw), ccw = Clockwise(half);
    // Indexed by the orientation itself, so entry 0 only fills the slot. For example, orientation
    // 6 stores the picture turned a quarter counter-clockwise, 32 x 48, which the reader must turn
    // a quarter clockwise.
    const Rgb stored[9] = {upright, upright, Mirrored(upright), half, Mirrored(half),
                           Mirrored(cw), ccw, Mirrored(ccw), cw};
    for (int32_t orientation = 1; orientation <= 8; ++orientation) {
        // The Exif data is written in both byte orders, II and MM.
        for (bool bigEndian : {false, true}) {
            const Rgb& s = stored[orientation];
            CDibImage image;
            ASSERT_TRUE(Load(image, MakeExifJpeg(s.width, s.height, s.px, orientation, bigEndian), kPictureJpeg));
            ASSERT_EQ(image.GetWidth(), upright.width) << orientation;
            ASSERT_EQ(image.GetHeight(), upright.height) << orientation;
            const std::vector<uint8_t> shown = PictureRgb(image);
            // Each block is checked at its centre pixel, (bx * 16 + 8, by * 16 + 8), allowing 16
            // levels for JPEG's loss; an edge pixel could blur into the next block.
            for (int32_t by = 0; by < 2; ++by)
                for (int32_t bx = 0; bx < 3; ++bx)
                    for (int k = 0; k < 3; ++k)
                        EXPECT_NEAR(shown[3 * (size_t(by * 16 + 8) * 48 + size_t(bx * 16 + 8)) + size_t(k)],
                                    colours[by * 3 + bx][k], 16)
                            << "orientation " << orientation << (bigEndian ? " MM" : " II") << " block " << bx
                            << "," << by;
        }
    }
    // No Exif block, and a block naming no valid orientation: as stored.
    for (int32_t orientation : {0, 9}) {
        CDibImage image;
        ASSERT_TRUE(Load(image, MakeExifJpeg(48, 32, upright.px, orientation, false), kPictureJpeg));
        EXPECT_EQ(image.GetWidth(), 48);
        // The first byte is the top-left pixel's red, which is 220 only if nothing was turned.
        EXPECT_NEAR(PictureRgb(image)[0], 220, 16);
    }
}

// A TIFF written by libtiff: rows come from row(y, buffer).
std::vector<uint8_t> WriteTiff(const std::string& path, uint32_t width, uint32_t height, uint16_t samples,
                               uint16_t bits, uint16_t photometric, uint16_t compression, uint32_t rowsPerStrip,
                               const std::function<void(uint32_t, uint8_t*)>& row)
{
    // Writes the picture through libtiff and reads the file back; any failure along the way gives
    // an empty vector, which the callers assert against.
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return {};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    // TIFFScanlineSize gives the size of one row for the fields set above, so those fields must be
    // set before this line.
    std::vector<uint8_t> buffer(size_t(TIFFScanlineSize(tif)));
    for (uint32_t y = 0; y < height; ++y) {
        row(y, buffer.data());
        // Rows are written in order; sample 0 suits contiguous planar data.
        if (TIFFWriteScanline(tif, buffer.data(), y, 0) < 0) {
            TIFFClose(tif);
            return {};
        }
    }
    TIFFClose(tif);
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void LoadTiff(const std::vector<uint8_t>& bytes)
{
    CDibImage image;
    image.DibLoadBytesByType(bytes.data(), bytes.size(), kPictureTiff);
}

TEST(TiffLoader, AScanBeyondThePixelLimitIsReadReducedInLittleMemory)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A 20000 x 20000 black-and-white scan in one Group 4 strip, a few
    // hundred kilobytes: its left half black. Whole it would be 400
    // million pixels.
    const std::vector<uint8_t> scan =
        WriteTiff(folder.filePath("scan.tif").toStdString(), 20000, 20000, 1, 1, PHOTOMETRIC_MINISWHITE,
                  COMPRESSION_CCITTFAX4, 20000, [](uint32_t, uint8_t* row) {
                      // In a MINISWHITE picture a set bit is black. A row of 20000 bits is 2500
                      // bytes, and its first 1250 bytes are all ones, so the left half is black.
                      std::memset(row, 0, 2500);
                      std::memset(row, 0xFF, 1250);
                  });
    ASSERT_FALSE(scan.empty());
    // Compressed, the whole scan stays under 4 MB.
    EXPECT_LT(scan.size(), size_t(4) << 20);
    // A colour picture beyond the limit in strips of 8 rows: its top half
    // red, its bottom half blue.
    const std::vector<uint8_t> colour =
        WriteTiff(folder.filePath("colour.tif").toStdString(), 16500, 16500, 3, 8, PHOTOMETRIC_RGB,
                  COMPRESSION_ADOBE_DEFLATE, 8, [](uint32_t y, uint8_t* row) {
                      for (uint32_t x = 0; x < 16500; ++x) {
                          // Rows before 8250, half of 16500, are red (200, 0, 0); the rest are
                          // blue.
                          row[3 * x] = y < 8250 ? 200 : 0;
                          row[3 * x + 1] = 0;
                          row[3 * x + 2] = y < 8250 ? 0 : 200;
                      }
                  });
    ASSERT_FALSE(colour.empty());

    for (const std::vector<uint8_t>* file : {&scan, &colour}) {
        const int64_t growth = PeakMemoryGrowthInChild(LoadTiff, *file);
        ASSERT_GE(growth, 0);
        // Peak growth must stay under 600 MB, while the scan alone holds 400 million pixels whole.
        EXPECT_LT(growth, int64_t(600) << 20);
        CDibImage image;
        ASSERT_TRUE(Load(image, *file, kPictureTiff)) << image.ErrorText();
        // The result is reduced, within the pixel allowance and the longest page side, yet still
        // wider than 4000 pixels.
        EXPECT_TRUE(PicturePixelsAllowed(image.GetWidth(), image.GetHeight()));
        EXPECT_LE(std::max(image.GetWidth(), image.GetHeight()), kPictureLongestPageSide);
        EXPECT_GT(image.GetWidth(), 4000);
        const std::vector<uint8_t> rgb = PictureRgb(image);
        // Takes the pixel at fractions of the width and height, so the checks hold whatever
        // reduced size is chosen.
        const auto pixel = [&](double fx, double fy) {
            const size_t x = size_t(fx * image.GetWidth()), y = size_t(fy * image.GetHeight());
            return std::vector<uint8_t>(rgb.begin() + long(3 * (y * size_t(image.GetWidth()) + x)),
                                        rgb.begin() + long(3 * (y * size_t(image.GetWidth()) + x) + 3));
        };
        if (file == &scan) {
            EXPECT_EQ(pixel(0.25, 0.5), (std::vector<uint8_t>{0, 0, 0}));
            EXPECT_EQ(pixel(0.75, 0.5), (std::vector<uint8_t>{255, 255, 255}));
        } else {
            EXPECT_EQ(pixel(0.5, 0.25), (std::vector<uint8_t>{200, 0, 0}));
            EXPECT_EQ(pixel(0.5, 0.75), (std::vector<uint8_t>{0, 0, 200}));
        }
    }

    // One that could only be read whole (its picture in a single strip)
    // is refused with the reason, before anything is reserved for it.
    std::vector<uint8_t> whole = WriteTiff(folder.filePath("whole.tif").toStdString(), 16, 16, 3, 8,
                                           PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, 16,
                                           [](uint32_t, uint8_t* row) { std::memset(row, 90, 48); });
    // A 16 x 16 RGB picture in a single strip of 16 rows; it is a valid file and loads as written.
    ASSERT_FALSE(whole.empty());
    // The same file claiming 17000 x 17000 pixels in its one strip.
    CDibImage image;
    ASSERT_TRUE(Load(image, whole, kPictureTiff));
    // Offset 4 holds the directory's offset. The directory starts with a 2-byte entry count, then
    // 12-byte entries whose value field is 8 bytes in.
    const size_t ifd = GetU32LE(whole.data() + 4);
    for (size_t e = 0; e < GetU16LE(whole.data() + ifd); ++e) {
        uint8_t* entry = whole.data() + ifd + 2 + 12 * e;
        const uint16_t tag = GetU16LE(entry);
        if (tag == TIFFTAG_IMAGEWIDTH || tag == TIFFTAG_IMAGELENGTH || tag == TIFFTAG_ROWSPERSTRIP) {
            // The three values must be SHORTs, so the new size fits in the value field's first two
            // bytes.
            ASSERT_EQ(GetU16LE(entry + 2), TIFF_SHORT);
            // Width, height and rows per strip all become 17000, keeping one strip for the whole
            // picture, which now claims 289 million pixels.
            PutU16LE(entry + 8, 17000);
        }
    }
    const int64_t growth = PeakMemoryGrowthInChild(LoadTiff, whole);
    ASSERT_GE(growth, 0);
    // The file is refused before anything is reserved: growth stays under 64 MB, the load fails,
    // and the reason is kPictureTooLargeText.
    EXPECT_LT(growth, int64_t(64) << 20);
    EXPECT_FALSE(Load(image, whole, kPictureTiff));
    EXPECT_STREQ(image.ErrorText(), kPictureTooLargeText);
}

}  // namespace
