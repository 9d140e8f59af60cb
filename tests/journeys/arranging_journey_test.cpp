// Drawing and arranging frames with the Object tool: what a person sees of
// the program around a drag, and where a moved frame ends up.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QTest>
#include <QToolButton>

#include "app/main_frame.h"
#include "app/main_status_bar.h"
#include "app/tool_bar_draw_tools.h"
#include "carddoc/labels_doc.h"
#include "carddoc/labels_view.h"
#include "dialogs/alignment_dialog.h"
#include "dialogs/numeric_edit.h"
#include "dialogs/object_info_dialog.h"
#include "frames/curr_page_mng.h"
#include "frames/frame_obj.h"
#include "graphics/rect_ops.h"
#include "records/command_ids.h"
#include "sample_card_journey.h"

namespace {

class ArrangingJourney : public SampleCardJourney {
protected:
    // Where Object Info places the selected frame: its origin down.
    double OriginDown()
    {
        double down = -1;
        OnNextDialog([&down](QWidget* dialog) {
            auto* info = dynamic_cast<CDlgObjectInfo*>(dialog);
            if (info)
                down = info->OriginDown()->text().toDouble();
            static_cast<QDialog*>(dialog)->reject();
        });
        EXPECT_TRUE(Trigger("Object > Object Info..."));
        return down;
    }

    // The tool bar's rectangle tool, clicked.
    void ChooseTheRectangleTool()
    {
        QToolButton* rectangle = ToolButton("Draw a rectangle");
        ASSERT_NE(rectangle, nullptr);
        rectangle->click();
    }

    // The drag the undo tests draw their rectangle with, in the card's
    // empty top right.
    void DragTheRectangle(Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Drag(CardPoint(175, 25), {CardPoint(200, 35), CardPoint(235, 45)}, modifiers);
    }

    // Edit offers to undo the new frame, and Ctrl+Z takes it from the card
    // and from the view's area, leaving nothing more to undo.
    void UndoTheNewFrame(const QImage& before, const QRect& area, int16_t frames)
    {
        ASSERT_TRUE(Enabled(kCmdEditUndo));
        EXPECT_EQ(Action(kCmdEditUndo)->text().remove('&').section('\t', 0, 0), "Undo New Frame");
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(CardDocument()->PageManager()->FrameCount(), frames) << "the undone frame stayed";
        EXPECT_EQ(Changed(before, ViewPixels(), area), 0) << "the undone rectangle still shows";
        EXPECT_FALSE(Enabled(kCmdEditUndo));
    }
};

TEST_F(ArrangingJourney, TheToolButtonsStillAnswerThePointerAfterADragInTheView)
{
    QToolButton* rectangle = ToolButton("Draw a rectangle");
    ASSERT_NE(rectangle, nullptr);
    auto pointAt = [this](QWidget* widget) {
        PointerDrive pointer(widget);
        pointer.Move(QPoint(4, 4));
        pointer.Move(QPoint(6, 6));
        Settle();
    };
    // A click that picks a frame and a drag that draws one: after either,
    // the pointer over a tool button gives its prompt, as before.
    Click(CardPoint(200, 118));
    pointAt(rectangle);
    EXPECT_EQ(MainWindow()->MainStatusBar()->MessageText(), "Draw a rectangle");
    pointAt(CardView());
    ASSERT_TRUE(Trigger("Object > Delete"));
    ChooseTheRectangleTool();
    Drag(CardPoint(180, 100), {CardPoint(200, 115), CardPoint(230, 130)});
    pointAt(rectangle);
    EXPECT_TRUE(rectangle->underMouse()) << "the view kept the pointer after the drag";
    EXPECT_EQ(MainWindow()->MainStatusBar()->MessageText(), "Draw a rectangle");
}

TEST_F(ArrangingJourney, AFrameOutOverThePageEdgeMovesOnlyTheWayItIsPushed)
{
    // The rule under the company name, made taller than the page through
    // Object Info, reaches out below the page.
    Click(CardPoint(150, 43));
    OnNextDialog([](QWidget* dialog) {
        auto* info = dynamic_cast<CDlgObjectInfo*>(dialog);
        ASSERT_NE(info, nullptr);
        info->HeightEdit()->selectAll();
        QTest::keyClicks(info->HeightEdit(), "6");
        info->accept();
    });
    ASSERT_TRUE(Trigger("Object > Object Info..."));
    const double before = OriginDown();

    // Down (the arrow key, then a drag) can't take it further out; it
    // must not lift it either.
    Key(Qt::Key_Down);
    EXPECT_GE(OriginDown(), before) << "the Down key moved the frame up";
    Drag(CardPoint(210, 80), {CardPoint(210, 90), CardPoint(210, 100), CardPoint(210, 110)});
    EXPECT_GE(OriginDown(), before) << "a drag down moved the frame up";
    // Up, away from the edge it is past, it still goes.
    Key(Qt::Key_Up);
    EXPECT_LT(OriginDown(), before);
}

TEST_F(ArrangingJourney, TheAlignmentPreviewShowsTheFramesWhereTheyStandOnTheCard)
{
    // The name (14, 62, 166 wide) and the barcode (172, 104, 73 wide) of
    // the 252-point card.
    Click(CardPoint(100, 78));
    Click(CardPoint(208, 118), Qt::ShiftModifier);
    std::vector<AlignEntry> entries;
    IntRect card;
    OnNextDialog([&](QWidget* dialog) {
        auto* align = dynamic_cast<CDlgAlignment*>(dialog);
        ASSERT_NE(align, nullptr);
        entries = align->Entries();
        card = align->CardRect();
        static_cast<QDialog*>(dialog)->reject();
    });
    ASSERT_TRUE(Trigger("Object > Align Object..."));
    ASSERT_EQ(entries.size(), 2u);
    const double scale = double(card.right - card.left) / 252;
    EXPECT_NEAR(entries[0].bounds.left, 14 * scale, 2);
    EXPECT_NEAR(entries[0].bounds.right - entries[0].bounds.left, 166 * scale, 2);
    EXPECT_NEAR(entries[1].bounds.left, 172 * scale, 2);
    EXPECT_NEAR(entries[1].bounds.bottom, 133 * double(card.bottom - card.top) / 144, 2);
}

// A group in the selection is one outline in the preview and moves there
// by the one offset OK moves it by.
TEST_F(ArrangingJourney, TheAlignmentPreviewMovesAGroupAsOne)
{
    // The name and the barcode grouped; then the rule under the company
    // first, the group second, aligned right to the rule.
    Click(CardPoint(100, 78));
    Click(CardPoint(208, 118), Qt::ShiftModifier);
    Key(Qt::Key_G, Qt::ControlModifier);
    Click(CardPoint(150, 43));
    Click(CardPoint(100, 78), Qt::ShiftModifier);
    CurrPageMng* pages = CardDocument()->PageManager();
    const auto bounds = [pages] {
        std::vector<IntRect> all(size_t(pages->FrameCount()));
        for (int16_t i = 0; i < pages->FrameCount(); ++i)
            pages->FrameAt(i)->GetBounds(&all[size_t(i)], kGeometryCurrent);
        return all;
    };
    const std::vector<IntRect> before = bounds();
    std::vector<AlignEntry> entries;
    IntRect card;
    OnNextDialog([&](QWidget* dialog) {
        auto* align = dynamic_cast<CDlgAlignment*>(dialog);
        ASSERT_NE(align, nullptr);
        QTest::mouseClick(align->ToFirstBox(), Qt::LeftButton);
        QTest::mouseClick(align->HorizontalGroup()->button(3), Qt::LeftButton);
        entries = align->Entries();
        card = align->CardRect();
        align->accept();
    });
    ASSERT_TRUE(Trigger("Object > Align Object..."));
    ASSERT_EQ(entries.size(), 3u);
    int drawn = 0;
    for (const AlignEntry& e : entries)
        drawn += e.type != kAlignTypeRepeatedGroup;
    EXPECT_EQ(drawn, 2) << "the group is not one outline";
    EXPECT_EQ(entries[1].dx, entries[2].dx) << "the group's frames move apart";
    EXPECT_TRUE(RectEqual(entries[1].bounds, entries[2].bounds));

    // OK moved the whole group by what the preview showed: its right edge
    // from 245 to the rule's 238.
    const std::vector<IntRect> after = bounds();
    ASSERT_EQ(after.size(), before.size());
    std::vector<int32_t> moved;
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i].left != before[i].left)
            moved.push_back(after[i].left - before[i].left);
    ASSERT_FALSE(moved.empty());
    for (int32_t dx : moved)
        EXPECT_EQ(dx, moved.front());
    const double scale = double(card.right - card.left) / (CardDocument()->PageGeometry().slots[0].right -
                                                            CardDocument()->PageGeometry().slots[0].left);
    EXPECT_NEAR(entries[1].dx, moved.front() * scale, 2);
}

TEST_F(ArrangingJourney, TextFlowsBackWhereADeletedFrameStood)
{
    // A rectangle drawn over the right of the name's lines pushes them
    // aside; deleted, the lines stand as they did before it.
    const QRect name = CardRect(14, 62, 166, 32);
    const QImage before = ViewPixels();
    ASSERT_NO_FATAL_FAILURE(ChooseTheRectangleTool());
    Drag(CardPoint(40, 60), {CardPoint(80, 80), CardPoint(178, 97)});
    ASSERT_GT(Changed(before, ViewPixels(), name), 100) << "no rectangle was drawn over the name";
    Key(Qt::Key_Delete);
    EXPECT_EQ(Changed(before, ViewPixels(), name), 0) << "the name still wraps around the deleted rectangle";
    // Undone, the rectangle pushes the name aside again; redone, it goes.
    Key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_GT(Changed(before, ViewPixels(), name), 100) << "the deletion was not undone";
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Changed(before, ViewPixels(), name), 0) << "the name still wraps around the rectangle deleted again";

    // The same with several frames deleted at once, grouped.
    ChooseTheRectangleTool();
    Drag(CardPoint(40, 60), {CardPoint(80, 80), CardPoint(178, 97)});
    Click(CardPoint(208, 118), Qt::ShiftModifier);
    Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_GT(Changed(before, ViewPixels(), name), 100);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Changed(before, ViewPixels(), name), 0) << "the name still wraps around the deleted group";
}

TEST_F(ArrangingJourney, UndoTakesBackAFrameDrawnWithCtrlHeld)
{
    // Ctrl keeps the rectangle tool after the drag; the frame it made is
    // what Edit offers to undo, and undone it goes from the card.
    const QRect area = CardRect(170, 20, 70, 30);
    const QImage before = ViewPixels();
    const int16_t frames = CardDocument()->PageManager()->FrameCount();
    ASSERT_NO_FATAL_FAILURE(ChooseTheRectangleTool());
    const int16_t tool = CardDocument()->GetCurrentToolIndex();
    DragTheRectangle(Qt::ControlModifier);
    ASSERT_EQ(CardDocument()->GetCurrentToolIndex(), tool) << "Ctrl did not keep the tool";
    ASSERT_EQ(CardDocument()->PageManager()->FrameCount(), frames + 1);
    ASSERT_GT(Changed(before, ViewPixels(), area), 100) << "no rectangle was drawn";
    ASSERT_NO_FATAL_FAILURE(UndoTheNewFrame(before, area, frames));
    // The tool is still the rectangle's and draws again.
    DragTheRectangle(Qt::ControlModifier);
    EXPECT_EQ(CardDocument()->PageManager()->FrameCount(), frames + 1);
}

// Without Ctrl the Object tool comes back with the new frame selected, and
// Edit still takes the frame back; choosing a tool forgets it.
TEST_F(ArrangingJourney, UndoTakesBackAFrameJustDrawnFromTheObjectTool)
{
    const QRect area = CardRect(170, 20, 70, 30);
    const QImage before = ViewPixels();
    const int16_t frames = CardDocument()->PageManager()->FrameCount();
    ASSERT_NO_FATAL_FAILURE(ChooseTheRectangleTool());
    DragTheRectangle();
    ASSERT_EQ(CardDocument()->GetCurrentToolIndex(), 0) << "the Object tool did not come back";
    ASSERT_EQ(CardDocument()->PageManager()->FrameCount(), frames + 1);
    ASSERT_NO_FATAL_FAILURE(UndoTheNewFrame(before, area, frames));
    // Nothing is left selected: Delete has nothing to take.
    EXPECT_FALSE(Enabled(kCmdDelete));

    ChooseTheRectangleTool();
    DragTheRectangle();
    ASSERT_EQ(CardDocument()->PageManager()->FrameCount(), frames + 1);
    ChooseTheRectangleTool();
    EXPECT_FALSE(Enabled(kCmdEditUndo)) << "a tool chosen after drawing kept the undo";
}

// Deleting several frames at once asks first, in a question's own box: the
// program's title and OK and Cancel, not a box that reports an error.
TEST_F(ArrangingJourney, DeletingSeveralFramesIsAskedAsAQuestion)
{
    const auto frames = CardDocument()->PageManager()->FrameCount();
    ASSERT_TRUE(Trigger("Edit > Select All"));
    alerts.answer(kIdCancel);
    ASSERT_TRUE(Trigger("Object > Delete"));
    ASSERT_EQ(alerts.boxes().size(), 1u);
    const AlertCapture::Box& box = alerts.boxes().back();
    EXPECT_EQ(box.text, "This will delete several items and\ncannot be undone. Ok to continue ?");
    EXPECT_EQ(box.caption, kAppMessageCaption);
    EXPECT_EQ(box.style, kMbOkCancel | kMbIconQuestion);
    EXPECT_EQ(CardDocument()->PageManager()->FrameCount(), frames) << "Cancel deleted the frames";
}

}  // namespace
