// Paragraph Info, Tabs and Character Info.
#include <gtest/gtest.h>

#include <cstring>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/auto_repeat_button.h"
#include "dialogs/char_info_dialog.h"
#include "dialogs/color_combo_box.h"
#include "dialogs/numeric_edit.h"
#include "dialogs/paragraph_info_dialog.h"
#include "dialogs/tab_combo_box.h"
#include "dialogs/tabs_dialog.h"
#include "foundation/units.h"
#include "frames/tab_stops.h"
#include "platform/dc.h"
#include "tests/dialogs/dialog_test_util.h"
#include "support/alert_capture.h"
#include "typography/color_table.h"
#include "typography/font_combo_box.h"
#include "typography/font_list.h"
#include "typography/font_table.h"

namespace {

// Stored measures are in points, and the Units combo only changes how they are shown: 72 points
// redisplay as "1.00" inches and 14 points of leading as "0.19" (14 / 72 = 0.194).
TEST(ParagraphInfoTest, UnitsRedisplayEveryMeasureAndTypedValuesAreStoredInPoints)
{
    CDlgParagraphInfo dialog;
    ParagraphInfoRecord in;
    in.leftIndent = 72;
    in.leading = 14;
    in.spaceAfter = 6;
    in.units = kUnitPoints;
    in.alignment = kParaAlignRight;
    in.keepWithNext = 1;
    dialog.SetRecord(in);
    Open(dialog);
    EXPECT_EQ(dialog.Alignment()->currentText(), "Right");
    EXPECT_TRUE(dialog.KeepWithNext()->isChecked());
    // Setting the combo's index directly must be enough to redisplay every measure edit in inches,
    // with no other event needed.
    dialog.Units()->setCurrentIndex(kUnitInches);
    EXPECT_EQ(dialog.Edit(1259)->text(), "1.00");
    EXPECT_EQ(dialog.Edit(1262)->text(), "0.19");  // leading too
    // Typing "0.5" inches here comes back in the record as spaceBefore 36 points (0.5 × 72).
    TypeInto(dialog.Edit(1263), "0.5");
    dialog.Alignment()->setCurrentIndex(kParaAlignJustified);
    ClickOk(dialog);
    const ParagraphInfoRecord& out = dialog.Record();
    EXPECT_DOUBLE_EQ(out.spaceBefore, 36.0);
    EXPECT_DOUBLE_EQ(out.leading, 14.0);  // shown again, not changed
    EXPECT_EQ(out.units, kUnitInches);
    EXPECT_EQ(out.alignment, kParaAlignJustified);
}

// A record of a text area 200 points wide with margins 0 and 200.
TabRecord Paragraph(std::initializer_list<int16_t> tabs)
{
    // Sets up a text area 200 points wide with both margins and the first line at 0. Every entry
    // is first marked unused with position -1, then the given stops fill slots from 0 as left
    // tabs. The defined flag is set only when at least one stop was given.
    TabRecord r;
    TabStops t(r.bytes);
    t.SetMaxWidth(200);
    t.SetLeftMargin(0);
    t.SetFirstLine(0);
    t.SetRightMargin(200);
    for (int k = 0; k < kTabEntries; ++k)
        t.SetPosition(k, -1);
    int i = 0;
    for (int16_t p : tabs) {
        t.SetPosition(i, p);
        t.SetAlignment(i, kTabLeft);
        ++i;
    }
    t.SetDefined(i > 0 ? 1 : 0);
    return r;
}

// Each entry starts at byte 2 + 8 × index and holds its position little-endian at +2 and +3, so
// 0x1234 is stored as 0x34 then 0x12.
TEST(TabRecordTest, FieldsSitAtTheirOffsets)
{
    TabRecord r;
    TabStops t(r.bytes);
    t.SetPosition(3, 0x1234);
    t.SetAlignment(3, kTabCentre);
    t.SetFillAndFlags(3, ' ', 1);
    t.SetRightMargin(-2);
    EXPECT_EQ(r.bytes[2 + 8 * 3 + 2], 0x34);
    EXPECT_EQ(r.bytes[2 + 8 * 3 + 3], 0x12);
    // After SetFillAndFlags with flags 1, byte 5 holds the alignment together with an extra bit of
    // value 8.
    EXPECT_EQ(r.bytes[2 + 8 * 3 + 5], kTabCentre | 8);
    EXPECT_EQ(r.bytes[2 + 8 * 3 + 6], ' ');
    // The right margin lives at bytes 136 and 137, little-endian, so -2 is stored as 0xFE 0xFF in
    // 16-bit two's complement.
    EXPECT_EQ(r.bytes[136], 0xFE);
    EXPECT_EQ(r.bytes[137], 0xFF);
    EXPECT_EQ(TabPosition(r.bytes, 3), 0x1234);  // the text engine reads the same stop
    EXPECT_EQ(TabKind(r.bytes, 3), kTabCentre);
}

TEST(TabsDialogTest, NoTabsArriveAsSixteenUnusedEntries)
{
    TabRecord in = Paragraph({});
    // Clearing the 128 bytes of all 16 eight-byte entries makes every position 0. Because the
    // defined flag is 0, the dialog must still normalise every slot to position -1, fill ' ' and
    // flags 1.
    std::memset(in.bytes + 2, 0, 128);  // positions 0, but the flag says none
    CDlgTabs dialog;
    dialog.Init(kUnitPoints, in);
    Open(dialog);
    // `t` reads the dialog's record bytes where they are, so each later check sees the current
    // state without fetching the record again.
    TabStops t(const_cast<uint8_t*>(dialog.Record().bytes));
    for (int i = 0; i < kTabEntries; ++i) {
        EXPECT_EQ(t.GetPosition(i), -1);
        EXPECT_EQ(t.GetFill(i), ' ');
        EXPECT_EQ(t.GetFlags(i), 1);
    }
}

TEST(TabsDialogTest, AddDeleteAndClearKeepTheFlagTrue)
{
    CDlgTabs dialog;
    dialog.Init(kUnitPoints, Paragraph({}));
    Open(dialog);
    TypeInto(dialog.Position(), "50");
    ChooseItem(dialog.Kind(), 1);  // Center tab
    dialog.AddButton()->click();
    // A stop within 3 points of an existing one is refused, so 52 is not added. A stop left of the
    // left margin plus 6 is moved to that limit, so 2 becomes 6.
    TypeInto(dialog.Position(), "52");  // within 3 points of the first
    dialog.AddButton()->click();
    TypeInto(dialog.Position(), "2");  // held to the left margin + 6
    dialog.AddButton()->click();
    TabStops t(const_cast<uint8_t*>(dialog.Record().bytes));
    ASSERT_EQ(t.UsedCount(), 2);
    // Stops stay in the order they were added, not sorted by position, so 50 remains in slot 0
    // ahead of 6.
    EXPECT_EQ(t.GetPosition(0), 50);
    EXPECT_EQ(t.GetAlignment(0), kTabCentre);
    EXPECT_EQ(t.GetPosition(1), 6);
    EXPECT_EQ(t.GetDefined(), 1);

    // Pick the first tab on the ruler and delete it: the second stays
    // reachable.
    const QRect first = dialog.Ruler()->MarkerRect(0);
    QTest::mousePress(dialog.Ruler(), Qt::LeftButton, {}, first.center());
    QTest::mouseRelease(dialog.Ruler(), Qt::LeftButton, {}, first.center());
    // Picking a marker loads its kind and position into the controls: the centre tab shows as kind
    // index 1 and position "50".
    EXPECT_EQ(dialog.SharedMarker(), 0);
    EXPECT_EQ(dialog.Kind()->currentIndex(), 1);
    EXPECT_EQ(dialog.Position()->text(), "50");
    dialog.DeleteButton()->click();
    // Deleting shifts the later entries down and clears the selection, so the stop at 6 moves to
    // slot 0.
    ASSERT_EQ(t.UsedCount(), 1);
    EXPECT_EQ(t.GetPosition(0), 6);
    EXPECT_EQ(dialog.SharedMarker(), kMarkerNone);
    EXPECT_EQ(t.GetDefined(), 1);

    const QRect last = dialog.Ruler()->MarkerRect(0);
    QTest::mouseClick(dialog.Ruler(), Qt::LeftButton, {}, last.center());
    dialog.DeleteButton()->click();
    // Removing the last remaining stop drops the defined flag to 0. Clear All does the same after
    // a fresh add.
    EXPECT_EQ(t.GetDefined(), 0);

    TypeInto(dialog.Position(), "80");
    dialog.AddButton()->click();
    dialog.ClearAllButton()->click();
    EXPECT_EQ(t.UsedCount(), 0);
    EXPECT_EQ(t.GetDefined(), 0);
}

TEST(TabsDialogTest, MarginsFollowTheirLimits)
{
    CDlgTabs dialog;
    TabRecord in = Paragraph({});
    TabStops(in.bytes).SetFirstLine(20);
    TabStops(in.bytes).SetLeftMargin(10);
    dialog.Init(kUnitPoints, in);
    Open(dialog);
    CTabRulerWnd* ruler = dialog.Ruler();
    TabStops t(const_cast<uint8_t*>(dialog.Record().bytes));

    // The left margin moves 10 points: the first line goes with it.
    const QRect left = ruler->MarkerRect(kMarkerLeftMargin);
    QTest::mousePress(ruler, Qt::LeftButton, {}, left.center());
    EXPECT_EQ(dialog.SharedMarker(), kMarkerLeftMargin);
    EXPECT_EQ(dialog.Kind()->ShownSelection(), kMarkerLeftMargin);
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, left.center() + QPoint(10, 0));
    EXPECT_EQ(t.GetLeftMargin(), 20);
    EXPECT_EQ(t.GetFirstLine(), 30);

    // The right margin stops at the text area's width.
    const QRect right = ruler->MarkerRect(kMarkerRightMargin);
    QTest::mousePress(ruler, Qt::LeftButton, {}, right.center());
    // The move is built by hand with the left button held, so the ruler sees a drag in progress.
    // The drag goes 60 points past the margin, and the margin is then clamped to the area's
    // maximum width of 200.
    QMouseEvent move(QEvent::MouseMove, QPointF(right.center() + QPoint(60, 0)),
                     ruler->mapToGlobal(QPointF(right.center() + QPoint(60, 0))), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(ruler, &move);
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, right.center() + QPoint(60, 0));
    EXPECT_EQ(t.GetRightMargin(), 200);

    // Typing a position moves the selected margin, in the shown unit.
    TypeInto(dialog.Position(), "150");
    EXPECT_EQ(t.GetRightMargin(), 150);
}

TEST(TabsDialogTest, TabsDraggedOffTheRulerGoAway)
{
    CDlgTabs dialog;
    dialog.Init(kUnitPoints, Paragraph({40, 80, 120}));
    Open(dialog);
    CTabRulerWnd* ruler = dialog.Ruler();
    const QRect middle = ruler->MarkerRect(1);
    QTest::mousePress(ruler, Qt::LeftButton, {}, middle.center());
    // Releasing 20 pixels below the ruler's bottom edge deletes the middle stop, and the remaining
    // stops close up to 40 and 120.
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(middle.center().x(), ruler->height() + 20));
    TabStops t(const_cast<uint8_t*>(dialog.Record().bytes));
    ASSERT_EQ(t.UsedCount(), 2);
    EXPECT_EQ(t.GetPosition(0), 40);
    EXPECT_EQ(t.GetPosition(1), 120);
    EXPECT_EQ(t.GetDefined(), 1);

    // A click on the bare ruler places a tab of the current kind there.
    QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(CTabRulerWnd::kInset + 100, 26));
    EXPECT_EQ(t.UsedCount(), 3);
    EXPECT_EQ(t.GetPosition(2), 100);
}

TEST(TabsDialogTest, ShowingAPositionDoesNotMoveItsMarker)
{
    // 100 points show as "3.53" centimetres, which read back would be 99.
    CDlgTabs dialog;
    dialog.Init(kUnitCentimeters, Paragraph({100}));
    Open(dialog);
    const QRect tab = dialog.Ruler()->MarkerRect(0);
    // Selecting the marker fills the position edit, but that filled-in text must not be written
    // back into the record.
    QTest::mouseClick(dialog.Ruler(), Qt::LeftButton, {}, tab.center());
    EXPECT_EQ(dialog.Position()->text(), "3.53");
    TabStops t(const_cast<uint8_t*>(dialog.Record().bytes));
    EXPECT_EQ(t.GetPosition(0), 100);
    // What the user types is taken, truncated to whole points.
    TypeInto(dialog.Position(), "2");
    EXPECT_EQ(t.GetPosition(0), 56);
}

TEST(TabsDialogTest, ScrollingStopsAtBothEnds)
{
    CDlgTabs dialog;
    TabRecord in = Paragraph({});
    TabStops(in.bytes).SetMaxWidth(1000);
    dialog.Init(kUnitPoints, in);
    Open(dialog);
    CTabRulerWnd* ruler = dialog.Ruler();
    // Scrolling left from offset 0 is clamped and stays at 0.
    ruler->Scroll(-1);
    EXPECT_EQ(ruler->ScrollOffset(), 0);
    // The 200 presses are far more than a 1000-point area needs. Scrolling stops at the first step
    // where the visible right edge reaches 1020, so it overshoots by less than one kScrollStep.
    for (int i = 0; i < 200; ++i)
        Q_EMIT dialog.ScrollOn()->ScrollPressed(1290);
    EXPECT_GT(ruler->ScrollOffset(), 0);
    EXPECT_LT(ruler->ScrollOffset() + ruler->width(), 1020 + CTabRulerWnd::kScrollStep);
    EXPECT_GE(ruler->ScrollOffset() + ruler->width(), 1020);
}

TEST(TabsDialogTest, KindComboShowsMarginsOnlyInTheClosedBox)
{
    CDlgTabs dialog;
    dialog.Init(kUnitPoints, Paragraph({}));
    Open(dialog);
    CTabComboBox* kind = dialog.Kind();
    ASSERT_EQ(kind->count(), 3);
    EXPECT_EQ(kind->itemText(2), "Right tab");
    EXPECT_EQ(kind->ItemHeight(), 19);
    // A margin marker has no item in the list, so the list shows index 0. The marker is kept only
    // as the shown selection, and an unknown value such as 7 leaves it unchanged.
    kind->SetSelection(kMarkerFirstLine);
    EXPECT_EQ(kind->currentIndex(), 0);
    EXPECT_EQ(kind->ShownSelection(), kMarkerFirstLine);
    kind->SetSelection(7);  // ignored
    EXPECT_EQ(kind->ShownSelection(), kMarkerFirstLine);
    QImage field(120, 19, QImage::Format_RGB32);
    QImage item(120, 19, QImage::Format_RGB32);
    {
        std::unique_ptr<Dc> a = Dc::ForImage(&field);
        kind->DrawItem(a.get(), IntRect{0, 0, 120, 19}, 0, true, false, false);
        std::unique_ptr<Dc> b = Dc::ForImage(&item);
        kind->DrawItem(b.get(), IntRect{0, 0, 120, 19}, 0, false, false, false);
    }
    // With the first-line marker selected, item 0 drawn as the closed field must differ from the
    // same item drawn as a list row.
    EXPECT_NE(field, item);
    // The kind combo orders its entries left, centre, right, and these two helpers convert between
    // that index and the stored alignment.
    EXPECT_EQ(KindIndexOfAlignment(kTabRight), 2);
    EXPECT_EQ(AlignmentOfKindIndex(1), kTabCentre);
}

// --- Character Info -----------------------------------------------------

class CharInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Courier must come with a list of sizes, checked just below. Arial's spec is also entered
        // in the document's font table, so arialId (the table's id) is separate from arial (the
        // font list's index).
        arial = fonts.AddFont("Arial", 0x22, 2048, 4, true);
        courier = fonts.AddFont("Courier", 0x31, 0, 2, true);
        FontRecord r = fonts.GetAt(courier);
        ASSERT_TRUE(r.sizes.has_value());
        FontSpec fontSpec;
        ASSERT_TRUE(fonts.GetFontSpec(arial, 0, &fontSpec));
        arialId = table.AddFont(&fontSpec);
        document.fonts = &table;
        document.colors = &colors;
    }
    CharInfoRecord Plain12()
    {
        CharInfoRecord r;
        r.font = int16_t(arialId);
        r.colour = 3;
        r.size = 12;
        r.shade = 100;
        r.plain = 1;
        r.extendedStylesAllowed = 1;
        return r;
    }
    // The record, document and font list are all set before Open, so the dialog fills its controls
    // from all three.
    void Start(CDlgCharInfo& dialog, const CharInfoRecord& r)
    {
        dialog.SetRecord(r);
        dialog.SetDocument(document);
        dialog.SetFontList(&fonts);
        Open(dialog);
    }

    FontList fonts;
    FontTable table;
    ColorTable colors;
    CharInfoDocument document;
    int32_t arial = -1;
    int32_t courier = -1;
    int32_t arialId = -1;
};

TEST_F(CharInfoTest, OpensWithTheFontAndItsSizesAndAlwaysReportsTheFont)
{
    CDlgCharInfo dialog;
    Start(dialog, Plain12());
    // The font combo is indexed by font-list position, while the record reports the font by its
    // document font-table id.
    EXPECT_EQ(dialog.Font()->currentIndex(), arial);
    EXPECT_EQ(dialog.Size()->currentText(), "12");
    EXPECT_EQ(dialog.Size()->count(), 16);
    EXPECT_EQ(dialog.Colour()->currentIndex(), 3);
    ClickOk(dialog);
    // Even with nothing changed, OK reports the font and no other attribute.
    EXPECT_EQ(dialog.Record().flags, uint32_t(kCharFont));
    EXPECT_EQ(dialog.Record().font, arialId);
    EXPECT_EQ(dialog.Record().size, 12);
}

TEST_F(CharInfoTest, StyleBoxesExcludeEachOther)
{
    CDlgCharInfo dialog;
    Start(dialog, Plain12());
    // Checking any style unchecks Plain, superscript and subscript exclude each other, and Plain
    // unchecks every other style.
    dialog.Bold()->click();
    EXPECT_FALSE(dialog.Plain()->isChecked());
    dialog.Subscript()->click();
    dialog.Superscript()->click();
    EXPECT_FALSE(dialog.Subscript()->isChecked());
    dialog.Plain()->click();
    for (QCheckBox* b : {dialog.Bold(), dialog.Italic(), dialog.Underlined(), dialog.Superscript(),
                         dialog.Subscript(), dialog.SmallCaps()})
        EXPECT_FALSE(b->isChecked());
    dialog.SmallCaps()->click();
    ClickOk(dialog);
    const CharInfoRecord& out = dialog.Record();
    // Style and script are reported because their boxes were clicked, even though those boxes end
    // up unchecked.
    EXPECT_EQ(out.flags, uint32_t(kCharFont | kCharStyle | kCharScript | kCharSmallCaps));
    EXPECT_EQ(out.plain, 0);
    EXPECT_EQ(out.smallCaps, 1);
    EXPECT_EQ(out.bold, 0);
}

TEST_F(CharInfoTest, MixedMarkersOpenBlankOrWithTheUsualChoice)
{
    CDlgCharInfo dialog;
    CharInfoRecord in = Plain12();
    in.colour = kCharMixed;
    in.shade = kCharMixedOther;
    Start(dialog, in);
    // kCharMixed opens the colour on index 15, while kCharMixedOther leaves the shade field blank.
    EXPECT_EQ(dialog.Colour()->currentIndex(), 15);
    EXPECT_EQ(dialog.Shade()->currentText(), "");
    EXPECT_EQ(dialog.Size()->currentText(), "12");

    CDlgCharInfo other;
    in.colour = kCharMixedOther;
    in.font = kCharMixed;
    Start(other, in);
    // For colour, kCharMixedOther leaves no item chosen, and kCharMixed does the same for the
    // font.
    EXPECT_EQ(other.Colour()->currentIndex(), -1);
    EXPECT_EQ(other.Font()->currentIndex(), -1);
    EXPECT_EQ(other.Size()->currentText(), "12");
    ClickOk(other);
    // No font was chosen for a selection of several: none is applied.
    EXPECT_EQ(other.Record().font, kCharMixed);
    EXPECT_EQ(other.Record().flags & kCharFont, 0u);
}

TEST_F(CharInfoTest, ASizeTheFontsListLacksIsShownAsItIs)
{
    CDlgCharInfo dialog;
    CharInfoRecord in = Plain12();
    in.size = 13;
    Start(dialog, in);
    EXPECT_EQ(dialog.Size()->currentText(), "13");  // not a standard size, but the text's
    // Picking items from the lists sets the matching change flags. Shade item 5 comes back as 50
    // and colour item 6 as 6.
    ChooseItem(dialog.Size(), 3);
    ChooseItem(dialog.Shade(), 5);
    ChooseItem(dialog.Colour(), 6);
    ClickOk(dialog);
    const CharInfoRecord& out = dialog.Record();
    EXPECT_EQ(out.flags, uint32_t(kCharFont | kCharSize | kCharShade | kCharColour));
    EXPECT_EQ(out.size, dialog.Size()->itemText(3).toInt());
    EXPECT_EQ(out.shade, 50);
    EXPECT_EQ(out.colour, 6);
}

// A size or shade typed outside its range, or not a whole number, is
// refused with a word and the dialog stays open; left blank, it changes
// nothing.
TEST_F(CharInfoTest, TypedSizesAndShadesAreTakenOnlyWithinTheirRanges)
{
    AlertCapture alerts;
    // The four refused entries cover below the range, above it, no number at all, and a decimal
    // written with a comma.
    for (const char* refused : {"5", "401", "abc", "10,5"}) {
        CDlgCharInfo dialog;
        Start(dialog, Plain12());
        TypeIntoCombo(dialog.Size(), QString::fromLatin1(refused));
        ClickOk(dialog);
        // A refused value keeps the dialog open, which shows as a result of 0.
        EXPECT_EQ(dialog.result(), 0) << refused;
        EXPECT_EQ(alerts.lastText(), "Please enter an integer between 6 and 400.") << refused;
    }
    // Both ends of the range, 6 and 400, are accepted.
    for (const char* taken : {"6", "400"}) {
        CDlgCharInfo dialog;
        Start(dialog, Plain12());
        TypeIntoCombo(dialog.Size(), QString::fromLatin1(taken));
        ClickOk(dialog);
        EXPECT_EQ(dialog.result(), int(QDialog::Accepted)) << taken;
        EXPECT_EQ(dialog.Record().size, QString::fromLatin1(taken).toInt()) << taken;
    }
    // The alerts are cleared here, so the check below can only match the alert raised for the
    // shade.
    alerts.clear();
    CDlgCharInfo shade;
    Start(shade, Plain12());
    TypeIntoCombo(shade.Shade(), "101");
    ClickOk(shade);
    EXPECT_EQ(alerts.lastText(), "Please enter an integer between 0 and 100.");
    ExpectEmptiedComboTakenAsUnchanged(shade, shade.Shade(), kCharShade);
}

TEST_F(CharInfoTest, WithoutExtendedStylesTheirBoxesKeepTheirValues)
{
    CDlgCharInfo dialog;
    CharInfoRecord in = Plain12();
    in.extendedStylesAllowed = 0;
    in.superscript = 1;
    in.outlined = 1;
    Start(dialog, in);
    // With extended styles disallowed, their boxes are disabled, and OK passes their incoming
    // values through unchanged.
    EXPECT_FALSE(dialog.Superscript()->isEnabled());
    EXPECT_FALSE(dialog.SmallCaps()->isEnabled());
    ClickOk(dialog);
    EXPECT_EQ(dialog.Record().superscript, 1);
    EXPECT_EQ(dialog.Record().outlined, 1);
}

TEST_F(CharInfoTest, SampleDrawsTheWordInTheChosenColour)
{
    CDlgCharInfo dialog;
    CharInfoRecord in = Plain12();
    in.colour = 6;  // blue
    in.size = 36;
    Start(dialog, in);
    // At 36 points the sample word covers enough pixels for the count. Only exact (0, 0, 255)
    // pixels are counted, and more than 50 of them are needed.
    const QImage shot = dialog.Sample()->grab().toImage();
    int blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == QColor(0, 0, 255))
                ++blue;
    EXPECT_GT(blue, 50);
}

}  // namespace
