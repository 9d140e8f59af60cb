// Looking without changing: a click into text, Select All inside a frame,
// the Preview tool and a Print dialog leave the card as it was saved; the
// Preview tool turns single frames to the current record and back.
#include "carddoc/labels_doc.h"
#include "carddoc/labels_view.h"
#include "records/command_ids.h"
#include "sample_card_journey.h"
#include "support/shell.h"

namespace {

constexpr uint32_t kTypingTool = kFirstToolCommand + 1;
constexpr uint32_t kRecordPreviewTool = kLastToolCommand;
constexpr uint32_t kSelectionTool = kFirstToolCommand;

class PreviewToolJourney : public SampleCardJourney {
protected:
    void OpenDatabase()
    {
        OnNextDialog(ChooseFile(CopySample("Contacts.dqx")));
        ASSERT_TRUE(Trigger("File > Open > Database..."));
        ASSERT_TRUE(ChooseWindow("Business Card.lqx"));
        MaximizeCardWindow();
    }
};

TEST_F(PreviewToolJourney, LookingAtTheCardLeavesItUnchanged)
{
    ASSERT_TRUE(Trigger(kTypingTool));
    Click(CardPoint(30, 101));
    EXPECT_FALSE(CardDocument()->IsModified()) << "a click into the text";
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_FALSE(CardDocument()->IsModified()) << "Select All in the frame";
    // Into another frame and back: the first is left, the second entered.
    Click(CardPoint(100, 78));
    Click(CardPoint(30, 101));
    EXPECT_FALSE(CardDocument()->IsModified()) << "a click into another frame";
    ASSERT_TRUE(Trigger(kRecordPreviewTool));
    Click(CardPoint(100, 78));
    EXPECT_FALSE(CardDocument()->IsModified()) << "a Preview tool click";
    Click(CardPoint(100, 78));
    EXPECT_FALSE(CardDocument()->IsModified()) << "a second Preview tool click";
    // Typing is a change (at the start of the telephone line, not into a
    // field).
    ASSERT_TRUE(Trigger(kTypingTool));
    Click(CardPoint(15, 123));
    Type("x");
    EXPECT_TRUE(CardDocument()->IsModified());
}

// A card saved with a frame put aside on the pasteboard and a field that
// shows its name without brackets (Company previewed without a database):
// the Print dialog, cancelled or printed, leaves it unchanged, and closing
// it writes nothing, so Company is not written over with [Company].
TEST_F(PreviewToolJourney, ThePrintDialogLeavesTheCardAsItWasSaved)
{
    const std::string card = TempFile("Business Card.lqx");
    ASSERT_TRUE(Trigger(kRecordPreviewTool));
    Click(CardPoint(150, 28));
    ASSERT_TRUE(Trigger(kSelectionTool));
    IntRect page{};
    CardDocument()->GetPageRect(&page);
    const QPoint aside = ViewPoint(IntPoint{page.right + 40, page.bottom + 40});
    ASSERT_TRUE(CardView()->rect().contains(aside)) << "the pasteboard is not in sight";
    Drag(CardPoint(208, 118), {CardPoint(230, 130), aside});
    ASSERT_TRUE(Trigger("File > Save"));
    ASSERT_TRUE(Trigger("File > Close"));
    const std::string saved = ReadFileBytes(card);
    const std::string dump = Tool("card dump '" + card + "'");
    ASSERT_NE(dump.find("\"Company\\x0D\" [field 5 at 0 length 7]"), std::string::npos) << dump;
    ASSERT_NE(dump.find("type 11, residence 2"), std::string::npos) << dump;

    for (const bool print : {false, true}) {
        ASSERT_NE(OpenThroughMenu(card), nullptr) << alerts.lastText();
        bool changedWhileOpen = true;
        const std::string pdf = TempFile("sheet.pdf");
        OnNextDialog([&](QWidget* dialog) {
            changedWhileOpen = CardDocument()->IsModified();
            print ? PrintToPdfFile(pdf)(dialog) : Reject()(dialog);
        });
        ASSERT_TRUE(Trigger("File > Print > Sheet of Active Document..."));
        EXPECT_EQ(PendingDialogs(), 0u);
        EXPECT_FALSE(changedWhileOpen) << (print ? "printed" : "cancelled");
        EXPECT_FALSE(CardDocument()->IsModified()) << (print ? "printed" : "cancelled");
        // Closed without a question, the file stays as it was saved.
        ASSERT_TRUE(Trigger("File > Close"));
        EXPECT_TRUE(ReadFileBytes(card) == saved) << (print ? "printed" : "cancelled");
    }
}

// A second click turns a frame back to its field names; moving to another
// record changes only the frames previewed, all to that record.
TEST_F(PreviewToolJourney, ASecondClickBringsBackTheFieldNames)
{
    OpenDatabase();
    CLabelsView* card = CardView();
    ASSERT_NE(card, nullptr);
    const QRect company = CardRect(62, 16, 178, 24);
    const QRect name = CardRect(14, 62, 166, 32);
    const auto shown = [this, card] {
        Settle();
        return card->Surface().copy();
    };
    const QImage names = shown();
    ASSERT_TRUE(Trigger(kRecordPreviewTool));
    Click(CardPoint(100, 78));
    QImage now = shown();
    EXPECT_GT(Changed(names, now, name), 50) << "the name frame shows no record";
    Click(CardPoint(100, 78));
    now = shown();
    EXPECT_EQ(Changed(names, now, name), 0) << "the name frame kept the record";

    // Company previewed and turned back, Name previewed, then the next
    // record: Company shows its field again, Name the new record.
    Click(CardPoint(150, 28));
    Click(CardPoint(150, 28));
    Click(CardPoint(100, 78));
    const QImage first = shown();
    ASSERT_TRUE(ChooseWindow("Contacts.dqx"));
    ASSERT_TRUE(Trigger(kCmdNextRecord));
    const QImage next = shown();
    EXPECT_EQ(Changed(names, next, company), 0) << "Company shows a record it was turned back from";
    EXPECT_GT(Changed(first, next, name), 50) << "Name still shows the first record";
    ASSERT_TRUE(ChooseWindow("Business Card.lqx"));
    EXPECT_FALSE(CardDocument()->IsModified());
}

}  // namespace
