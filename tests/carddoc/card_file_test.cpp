// The card document file as written and read: its layout to the byte, a
// document that comes back whole, and the files that are refused.
#include <gtest/gtest.h>

#include <string>

#include "card_test_support.h"
#include "card_view_image.h"
#include "carddoc/card_document_format.h"
#include "foundation/byte_order.h"
#include "frames/curr_page_mng.h"
#include "frames/page_table.h"
#include "graphics/dib_handle.h"
#include "records/print_settings_format.h"

namespace {

// Reads the little-endian 32-bit word that starts at byte at; nothing checks the bounds, so at + 4
// must stay within bytes.
uint32_t Word(const std::string& bytes, size_t at) { return GetU32LE(reinterpret_cast<const uint8_t*>(&bytes[at])); }

using CardFile = CardDocTest;

TEST_F(CardFile, ASavedCardHasTheHeaderBlocksAndSectionsInPlace)
{
    auto doc = CardWithText("Ada Lovelace\rAnalyst");
    ASSERT_TRUE(SaveNamed(*doc, "card.lqx"));
    const std::string b = Bytes("card.lqx");
    // The file must reach past kCardDataStart so that the fixed fields and the zero gap read below
    // lie inside it.
    ASSERT_GT(b.size(), size_t(kCardDataStart));
    EXPECT_EQ(b.substr(0, 20), std::string("\0\0\0\0blXQ1_XQblXQ\x0A\0\0\0", 20));
    // The end-of-data word equals the file's size: with no thumbnail, nothing follows the data.
    EXPECT_EQ(Word(b, kCardEndOfData), b.size());
    EXPECT_EQ(Word(b, kCardPrintOffset), kCardDataStart);
    // The bytes between the end of the fixed fields and kCardDataStart are all zero.
    EXPECT_EQ(b.substr(kCardFixedEnd, kCardDataStart - kCardFixedEnd), std::string(kCardDataStart - kCardFixedEnd, '\0'));
    // Untouched print settings.
    const std::string print = b.substr(kCardDataStart, kPrintSettingsSize);
    // An untouched print record keeps its defaults: 2 at byte 12, 25.0 at byte 16 and 1 at byte
    // 24.
    EXPECT_EQ(GetI16LE(reinterpret_cast<const uint8_t*>(&print[12])), 2);
    EXPECT_EQ(GetF64LE(reinterpret_cast<const uint8_t*>(&print[16])), 25.0);
    EXPECT_EQ(GetI16LE(reinterpret_cast<const uint8_t*>(&print[24])), 1);
    // The colour section starts right after the print record, at kCardDataStart +
    // kPrintSettingsSize.
    EXPECT_EQ(Word(b, CardSectionOffsetAt(kSectionColours)), kCardDataStart + kPrintSettingsSize);
    // Sections follow one another; the empty ones have no length.
    EXPECT_EQ(Word(b, CardSectionOffsetAt(kSectionFonts)),
              Word(b, CardSectionOffsetAt(kSectionColours)) + Word(b, CardSectionLengthAt(kSectionColours)));
    // A section with no data still has an offset, so the pages section starts where the empty one
    // does.
    EXPECT_EQ(Word(b, CardSectionLengthAt(kSectionEmpty4)), 0u);
    EXPECT_EQ(Word(b, CardSectionOffsetAt(kSectionPages)), Word(b, CardSectionOffsetAt(kSectionEmpty4)));
    // No thumbnail with the default preferences.
    EXPECT_EQ(Word(b, kCardThumbnailLength), 0u);
    // With no thumbnail, its offset points at the end of the file, and its kind word still names
    // "DIB ".
    EXPECT_EQ(Word(b, kCardThumbnailOffset), b.size());
    EXPECT_EQ(Word(b, kCardThumbnailKindAt), FourCC("DIB "));
    EXPECT_EQ(Word(b, kCardPageCount), 2u) << "a two-sided card has front and back";
    EXPECT_EQ(Word(b, kCardFrameCount), 2u);
    EXPECT_EQ(Word(b, kCardStoryCount), 1u);
    // A status of 0 means the file was saved without errors; the open tests set it to 1 to get the
    // damaged-file warning.
    EXPECT_EQ(Word(b, kCardStatus), 0u);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(alerts_.boxes().empty()) << alerts_.lastText();
}

TEST_F(CardFile, AReopenedCardHasItsPagesFramesTextAndSettings)
{
    {
        // The block ends the saving document, which lets go of its file; without this the reopen
        // would be refused as used by another program.
        auto doc = CardWithText("Ada Lovelace\rAnalyst");
        // One byte of the print record is changed so the later check proves the settings are read
        // back from the file rather than defaulted.
        doc->PrintSettings().bytes[30] = 7;
        ASSERT_TRUE(SaveNamed(*doc, "card.lqx"));
    }
    auto doc = OpenCardDocument(DocPath("card.lqx"));
    ASSERT_NE(doc, nullptr) << alerts_.lastText();
    EXPECT_EQ(doc->GetPageCount(), 2);
    EXPECT_EQ(doc->Frames()->Count(), 2);
    // The story comes back framed by carriage returns: one before the typed text and one after it.
    EXPECT_EQ(FirstStoryText(*doc), "\rAda Lovelace\rAnalyst\r");
    EXPECT_EQ(doc->PrintSettings().bytes[30], 7);
    EXPECT_EQ(doc->PageGeometry().cardWidth, 252.0);
    EXPECT_EQ(doc->PageGeometry().sides, 2);
    // Page 1 is shown only after InitialUpdate, which loads at least the card's two frames into
    // the page manager.
    doc->InitialUpdate();
    EXPECT_EQ(doc->GetCurrentPage(), 1);
    EXPECT_GE(doc->PageManager()->FrameCount(), 2);
    EXPECT_TRUE(alerts_.boxes().empty()) << alerts_.lastText();
}

TEST_F(CardFile, AThumbnailIsWrittenOnlyWhenThePreferencesAskForIt)
{
    auto doc = CardWithText("Thumb");
    ImageCardView view(600, 400);
    doc->SetView(&view);
    const PathRecord plain = DocPath("plain.lqx");
    ASSERT_TRUE(doc->DoSave(&plain));
    DibHandle dib = nullptr;
    // Without the preference no thumbnail is stored, and the reader returns 1.
    EXPECT_EQ(ReadDocumentThumbnail(plain, &dib), 1);

    // The preference is a 32-bit word at kPrefThumbnail in the general preferences; setting it to
    // 1 makes the next save store a thumbnail.
    PutU32LE(doc->GeneralPrefs() + kPrefThumbnail, 1);
    const PathRecord thumb = DocPath("thumb.lqx");
    ASSERT_TRUE(doc->DoSave(&thumb));
    const std::string b = Bytes("thumb.lqx");
    EXPECT_GT(Word(b, kCardThumbnailLength), 4u);
    // The thumbnail is the last thing in the file, so its offset plus its length equals the file's
    // size.
    EXPECT_EQ(Word(b, kCardThumbnailOffset) + Word(b, kCardThumbnailLength), b.size());
    // A file that an open document holds gives no thumbnail, so the same bytes are read from a
    // copy, which returns 0.
    EXPECT_EQ(ReadDocumentThumbnail(thumb, &dib), 1) << "the document holds its file";
    WriteFileBytes(docs_.file("copy.lqx"), b);
    ASSERT_EQ(ReadDocumentThumbnail(DocPath("copy.lqx"), &dib), 0);
    DibRecord* picture = DibHandleBlockSlot(dib);
    ASSERT_NE(picture, nullptr);
    // The card is 252 × 144 points at 3 bytes a pixel, which is 108864 bytes, so the picture must
    // be larger than that.
    EXPECT_GT(picture->byteSize, 252u * 144u * 3u) << "the card at full size";
    DibHandleFree(&dib);
    // Drawing the thumbnail changes the page on show; afterwards the page manager must hold the
    // two frames of the shown page again.
    EXPECT_EQ(doc->PageManager()->FrameCount(), 2) << "the page shown before is shown again";

    // A file saved with errors gives no thumbnail.
    doc.reset();
    std::string damaged = Bytes("thumb.lqx");
    // A status word of 1 marks the copy as saved with errors; the reader then refuses it even
    // though the thumbnail bytes are whole.
    PutU32LE(reinterpret_cast<uint8_t*>(&damaged[kCardStatus]), 1);
    WriteFileBytes(docs_.file("damaged.lqx"), damaged);
    EXPECT_EQ(ReadDocumentThumbnail(DocPath("damaged.lqx"), &dib), 1);
}

}  // namespace
