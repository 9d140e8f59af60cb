// The sample business card the program ships: it opens, shows its logo,
// text and barcode, and its text is made of the contact database's merge
// fields; the tool that made it makes the same card again, and dumps it.
#include <gtest/gtest.h>

#include <QFile>
#include <string>

#include "card_test_support.h"
#include "card_view_image.h"
#include "carddoc/card_document_format.h"
#include "foundation/byte_order.h"
#include "frames/curr_page_mng.h"
#include "frames/frame_obj_text.h"
#include "frames/frame_record_format.h"
#include "platform/key_event.h"
#include "text/text_tool.h"

namespace {

class SampleCard : public CardDocTest {
protected:
    // The document shown in the test's view, as a window shows it.
    void Show(CLabelsDoc* doc)
    {
        // The view goes in before InitialUpdate, in the order a window takes, so the first update
        // has this view to work with.
        doc->SetView(&view_);
        doc->InitialUpdate();
    }

    ImageCardView view_{600, 400};
};

TEST_F(SampleCard, ItShowsItsLogoTextAndBarcode)
{
    auto doc = OpenSampleCard();
    ASSERT_NE(doc, nullptr) << alerts_.lastText();
    Show(doc.get());
    ASSERT_EQ(doc->GetCurrentPage(), 1);
    // The sample has seven frames; the dump test below names the seventh as type 11.
    EXPECT_EQ(doc->PageManager()->FrameCount(), 7);
    view_.Paint(doc->PageManager());
    // The first slot is the card's rectangle on the page. Each ink box below is an offset from its
    // top-left corner, so ink(14, 14, 54, 54) reads the 40 by 40 square that starts 14 to the
    // right of card.left and 14 below card.top.
    const IntRect card = doc->PageGeometry().slots[0];

    auto ink = [&](int l, int t, int r, int b) { return view_.Ink(card.left + l, card.top + t, card.left + r, card.top + b); };
    EXPECT_GT(ink(14, 14, 54, 54), 400) << "the dark blue disc";
    EXPECT_GT(ink(14, 62, 168, 80), 80) << "the name line";
    EXPECT_GT(ink(14, 96, 168, 136), 80) << "the address lines";
    EXPECT_GT(ink(172, 104, 240, 132), 150) << "the bars";
    // This strip runs the full 252 width from 140 to 144 down and must hold no ink, so text or
    // bars that run past their frames show up here.
    EXPECT_EQ(ink(0, 140, 252, 144), 0) << "nothing near the bottom edge";
    // No alert box may come up while the card is opened, shown or painted.
    EXPECT_TRUE(alerts_.boxes().empty()) << alerts_.lastText();
}

TEST_F(SampleCard, SavingAgainWritesTheSameBytes)
{
    auto doc = OpenSampleCard();
    ASSERT_NE(doc, nullptr);
    Show(doc.get());
    // The first save is compared with the second, not with the shipped file, so the first save may
    // still rewrite the sample's bytes.
    ASSERT_TRUE(doc->DoFileSave());
    const std::string first = Bytes("card.lqx");
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(Bytes("card.lqx"), first) << "a second save of the same card";
    // The document is closed before the file is opened again, so the reopened card holds only what
    // was written.
    doc.reset();

    // Nor does a round through the file change what is saved.
    auto reopened = OpenCardDocument(DocPath("card.lqx"));
    ASSERT_NE(reopened, nullptr);
    Show(reopened.get());
    ASSERT_TRUE(reopened->DoFileSave());
    EXPECT_EQ(Bytes("card.lqx"), first);
    EXPECT_TRUE(alerts_.boxes().empty()) << alerts_.lastText();
}

TEST_F(SampleCard, TheToolMakesTheSameCardAndDumpsIt)
{
    auto doc = OpenSampleCard();
    ASSERT_NE(doc, nullptr);
    // Opening the sample puts card.lqx in the folder the shell runs in, and it is closed before
    // the tool reads that file.
    doc.reset();
    // The shell's T names the tool. The && chain stops at the first failing step, so any failure
    // gives a non-zero result.
    ASSERT_EQ(Shell(docs_, "\"$T\" card new-sample made.lqx && \"$T\" card dump made.lqx > made.txt && "
                           "\"$T\" card dump card.lqx > shipped.txt"),
              0);
    // Drops everything up to and including the first newline, so the two dumps are compared
    // without their first line: "x\ny\n" gives "y\n". With no newline, find gives npos, npos + 1
    // is 0, and the whole text is kept.
    auto body = [](std::string text) { return text.substr(text.find('\n') + 1); };
    const std::string shipped = ReadFileBytes(docs_.file("shipped.txt"));
    EXPECT_EQ(body(ReadFileBytes(docs_.file("made.txt"))), body(shipped));
    // The field markers show the card's text is made of merge fields: [field 5 at 0 length 9]
    // covers the nine characters of "[Company]" from offset 0.
    for (const char* expected : {"check: good", "frame 7: type 11", "\"[Company]\\x0D\" [field 5 at 0 length 9]",
                                 "[field 2 at 0 length 11] [field 3 at 12 length 10]", "[field 13 at 5 length 8]"})
        EXPECT_NE(shipped.find(expected), std::string::npos) << expected;
    EXPECT_NE(Shell(docs_, "\"$T\" card dump missing.lqx 2> /dev/null"), 0);

    // A file it refuses, it says why.
    WriteFileBytes(docs_.file("junk.lqx"), std::string(7200, 'j'));
    // The exit code must be exactly 1, not just non-zero, and the reason goes to the file why.
    EXPECT_EQ(Shell(docs_, "\"$T\" card dump junk.lqx > /dev/null 2> why"), 1);
    EXPECT_NE(ReadFileBytes(docs_.file("why")).find("junk.lqx is not a card document"), std::string::npos)
        << ReadFileBytes(docs_.file("why"));
}

TEST_F(SampleCard, TextTypedWithTheTextToolIsSavedWithTheCard)
{
    auto doc = OpenSampleCard();
    ASSERT_NE(doc, nullptr);
    Show(doc.get());
    doc->SelectTool(kToolText);
    ASSERT_EQ(doc->CurrentToolIndex(), kToolText);
    auto* tool = static_cast<TextTool*>(doc->ToolOfKind(kToolText));
    // Loaded frame 4 is cast before its kind is known; the type check that follows is what makes
    // the cast good.
    auto* company = static_cast<FrameObjText*>(doc->Frames()->GetLoadedFrame(4));
    ASSERT_NE(company, nullptr);
    ASSERT_EQ(company->GetType(), kFrameText);
    tool->SetEditFrame(company, 1);
    ASSERT_EQ(doc->TextToolFrame(), company);
    // The count is taken after the frame goes into edit and before any typing, so the growth
    // measured is the undo step's copy of the story.
    const int32_t storiesBefore = doc->Stories()->Count();
    for (char c : std::string("Acme "))
        tool->KeyDown(TypedKey(uint8_t(c)));
    tool->FlushReflow();
    // The typing makes an undo step, and the tool owns it.
    EXPECT_EQ(doc->UndoOwner(), tool);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_GT(doc->Stories()->Count(), storiesBefore) << "the undo step keeps a copy of the story";
    ASSERT_TRUE(doc->DoFileSave());
    // The copy is the undo step's, not the card's: it must not be saved.
    EXPECT_EQ(doc->UndoOwner(), nullptr);
    EXPECT_EQ(doc->Stories()->Count(), storiesBefore);
    const std::string saved = Bytes("card.lqx");
    // The story count is read straight from the saved bytes at kCardStoryCount as a little-endian
    // 32-bit value. It must equal the count before typing.
    EXPECT_EQ(GetU32LE(reinterpret_cast<const uint8_t*>(&saved[kCardStoryCount])), uint32_t(storiesBefore));
    doc.reset();

    auto reopened = OpenCardDocument(DocPath("card.lqx"));
    ASSERT_NE(reopened, nullptr);
    StoryStore* stories = reopened->Stories();
    // BindStory gives 0 when it succeeds. Story 1's plain text comes out in a handle, which is
    // freed once its bytes are copied.
    ASSERT_EQ(stories->BindStory(1), 0);
    Handle plain = nullptr;
    ASSERT_EQ(stories->Buffer().GetPlainText(&plain), 0);
    // The string is built from the handle's size, not from a terminator.
    const std::string text(reinterpret_cast<char*>(HandleData(plain)), HandleGetSize(plain));
    HandleFree(plain);
    EXPECT_NE(text.find("Acme "), std::string::npos) << text;
}

}  // namespace
