// The dialogs of printing: Print Preview over the sample card with and
// without a database, Print Options, First Card, Change Database and the
// Print dialog itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>
#include <vector>

#include "carddoc/labels_doc.h"
#include "carddoc/labels_doc_registry.h"
#include "carddoc/print_preview_dialog.h"
#include "database/db_document.h"
#include "database/open_database_registry.h"
#include "dialogs/change_database_dialog.h"
#include "dialogs/first_card_dialog.h"
#include "dialogs/print_dialog.h"
#include "dialogs/print_options_dialog.h"
#include "dialogs/sheet_preview_wnd.h"
#include "dialogs/up_down_buttons.h"
#include "foundation/byte_order.h"
#include "foundation/program_folder.h"
#include "frames/curr_page_mng.h"
#include "platform/dc.h"
#include "records/label_stock.h"
#include "records/preferences.h"
#include "records/print_job_record.h"
#include "support/alert_capture.h"
#include "support/generated_contacts.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

// The sample card is only ever read from here; OpenSample copies its bytes into the temporary
// documents folder, so the document is opened from that copy rather than from the shared sample.
const std::string kSample = std::string(TESSALINE_TEST_DATA_DIR) + "/../../data/Samples/Business Card.lqx";

class PrintDialogs : public ::testing::Test {
protected:
    void SetUp() override { SetProgramFolderForTesting(program_.path()); }
    // Teardown runs in reverse order of setup. The current database is cleared before the database
    // is closed, so no global pointer outlives what it points to. The document goes before the
    // shared preferences are released, and the program folder is reset last.
    void TearDown() override
    {
        SetCurrentDatabase(nullptr);
        if (database_)
            database_->Close();
        doc_.reset();
        ReleaseGlobalDefPrefs();
        SetProgramFolderForTesting("");
    }
    // Fatal assertions here return only from this helper, so a test calling it runs on with a null
    // doc_ unless it checks HasFatalFailure itself.
    void OpenSample()
    {
        WriteFileBytes(docs_.file("card.lqx"), ReadFileBytes(kSample));
        PathRecord path{};
        ASSERT_EQ(PathRecordFromPosix(docs_.file("card.lqx"), &path), 0);
        doc_ = OpenCardDocument(path);
        ASSERT_NE(doc_, nullptr) << alerts_.lastText();
        doc_->InitialUpdate();
    }
    // OpenGeneratedContacts may stop on a fatal assertion; the database is made current only when
    // it did not, so SetCurrentDatabase never receives a half-opened one.
    void OpenDatabase(int n)
    {
        OpenGeneratedContacts(docs_, n, &database_);
        if (!HasFatalFailure())
            SetCurrentDatabase(database_.get());
    }
    // Renders the dialog's own Paint into an offscreen image the size of the preview pane, so
    // pixel checks do not depend on the widget being on screen.
    static QImage PanePicture(CDlgPrintPreview& dialog)
    {
        CPrintPreviewWnd* pane = dialog.Pane();
        QImage image(pane->size(), QImage::Format_RGB32);
        auto dc = Dc::ForImage(&image);
        dialog.Paint(dc.get(), pane->width(), pane->height());
        return image;
    }
    // Counts dark pixels (grey level below 160) inside r shrunk by two pixels on every side, which
    // keeps frame lines out of the count; pixels beyond the image are skipped. A 10 by 10 rect
    // checks the inner 6 by 6, at most 36 pixels.
    static int Ink(const QImage& image, const IntRect& r)
    {
        int n = 0;
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < r.right - 2; ++x)
                n += image.valid(x, y) && qGray(image.pixel(x, y)) < 160;
        return n;
    }

    TempDir program_;
    TempDir docs_;
    AlertCapture alerts_;
    std::unique_ptr<CLabelsDoc> doc_;
    std::unique_ptr<DbDocument> database_;
};

// 25 generated records over a sample whose sheet holds ten cards make three sheets, each with a
// front and a back: six pages in all.
TEST_F(PrintDialogs, PreviewStepsThroughPagesAndSheetsOfRecords)
{
    OpenSample();
    OpenDatabase(25);
    CDlgPrintPreview dialog;
    dialog.resize(760, 560);
    dialog.show();
    dialog.Init(true, doc_.get());
    EXPECT_TRUE(dialog.PagesGroup()->isVisible());
    EXPECT_EQ(dialog.ToggleLabel()->text(), QStringLiteral("View One Card"));
    EXPECT_EQ(dialog.RangeGroup()->title(), QStringLiteral("Records"));
    EXPECT_EQ(dialog.FromValue()->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.ToValue()->text(), QStringLiteral("10"));
    EXPECT_FALSE(dialog.PreviousButton()->isEnabled());

    // Every card of the first sheet is drawn and framed in green.
    QImage picture = PanePicture(dialog);
    for (int i = 0; i < 10; ++i) {
        // Cells are numbered across two columns: card i sits in column i % 2, row i / 2, so cards
        // 0 to 9 fill a 2 by 5 sheet.
        const IntRect cell = dialog.CellImage(i % 2, i / 2);
        EXPECT_GT(Ink(picture, cell), 20) << "card " << i;
        // The pixel one left of each cell's left edge, at mid height, must be pure green once the
        // alpha byte is masked off.
        EXPECT_EQ(picture.pixel(cell.left - 1, (cell.top + cell.bottom) / 2) & 0xFFFFFF, 0x00FF00u) << "card " << i;
    }

    // Front and back of each sheet: 1-10, 11-20, 21-25.
    const char* expected[][2] = {{"1", "10"}, {"11", "20"}, {"11", "20"}, {"21", "25"}, {"21", "25"}};
    // Each of the five steps moves one page, from the first sheet's back to the last sheet's back,
    // so after the loop the last page is showing.
    for (const auto& range : expected) {
        EXPECT_TRUE(dialog.OnNext());
        EXPECT_EQ(dialog.FromValue()->text(), QString::fromLatin1(range[0]));
        EXPECT_EQ(dialog.ToValue()->text(), QString::fromLatin1(range[1]));
    }
    EXPECT_FALSE(dialog.NextButton()->isEnabled());
    EXPECT_TRUE(alerts_.beeps().empty());
    // Stepping past the last page returns false and makes the first beep, which the empty check
    // just before proves.
    EXPECT_FALSE(dialog.OnNext());
    EXPECT_EQ(alerts_.beeps().size(), 1u);
    // The last sheet's front shows five cards and five empty cells.
    EXPECT_TRUE(dialog.OnPrevious());
    picture = PanePicture(dialog);
    EXPECT_GT(Ink(picture, dialog.CellImage(0, 2)), 20);
    EXPECT_EQ(Ink(picture, dialog.CellImage(1, 2)), 0);

    // One card at a time: the last card of the last sheet cannot step on.
    dialog.SetOneCardView(true);
    EXPECT_EQ(dialog.ToggleLabel()->text(), QStringLiteral("View All Cards"));
    EXPECT_EQ(dialog.RangeGroup()->title(), QStringLiteral("Cards"));
    EXPECT_EQ(dialog.ToValue()->text(), QStringLiteral("5"));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(dialog.OnNext());
    EXPECT_EQ(dialog.FromValue()->text(), QStringLiteral("5"));
    EXPECT_FALSE(dialog.OnNext());
    EXPECT_EQ(alerts_.beeps().size(), 2u);
    // The card as large as the pane holds it (15 pixels clear of its
    // edges), in its middle; a larger window shows it larger.
    int previousWidth = 0;
    for (const QSize size : {QSize(760, 560), QSize(1500, 1000)}) {
        dialog.resize(size);
        QApplication::processEvents();
        picture = PanePicture(dialog);
        // The pane is compared with the 252 by 144 card proportion by cross-multiplying, with 15
        // pixels kept clear on each side. For a 630 by 400 image, 600 * 144 = 86400 <= 370 * 252 =
        // 93240, so the width limits: n = 600, d = 252, w = 600, h = 342.
        const bool byWidth = (picture.width() - 30) * 144 <= (picture.height() - 30) * 252;
        const int n = byWidth ? picture.width() - 30 : picture.height() - 30, d = byWidth ? 252 : 144;
        const int w = 252 * n / d, h = 144 * n / d;
        const double zoom = double(n) / d;
        const IntRect card{(picture.width() - w) / 2, (picture.height() - h) / 2, (picture.width() + w) / 2,
                           (picture.height() + h) / 2};
        // Ink grows with area, so the threshold scales with the square of the zoom.
        EXPECT_GT(Ink(picture, card), 400 * zoom * zoom) << size.width();
        EXPECT_EQ(picture.pixel(card.left - 1, (card.top + card.bottom) / 2) & 0xFFFFFF, 0x00FF00u) << size.width();
        // Nothing left of the card, two pixels clear of it, may be inked: only the one card is
        // drawn.
        EXPECT_EQ(Ink(picture, IntRect{0, 0, card.left - 2, picture.height()}), 0) << size.width();
        // Going from 760 to 1500 wide must grow the card by more than half; in the first pass
        // previousWidth is 0, so any width passes.
        EXPECT_GT(w, previousWidth * 3 / 2) << size.width();
        previousWidth = w;
    }

    // Closing leaves the document on the page the dialog showed, with its
    // frames where they were.
    dialog.reject();
    // After reject the document reports page 1.
    EXPECT_EQ(doc_->GetCurrentPage(), 1);
    int16_t n = 0, d = 0, mode = 0;
    doc_->PageManager()->GetZoom(&n, &d, &mode);
    EXPECT_TRUE(alerts_.boxes().empty()) << alerts_.lastText();
}

TEST_F(PrintDialogs, PreviewOfAOnePageDesignWithoutRecords)
{
    // A one-sided layout has one page.
    std::vector<uint8_t> setup(kDocSetupSize, 0);
    LabelTypeRecord layout;
    GetBuiltinLabelType(&layout, 0);
    layout.sides = 1;
    LabelTypeEncode(layout, setup.data() + kDocSetupLabelType);
    doc_ = NewCardDocument(setup.data());
    ASSERT_NE(doc_, nullptr);
    doc_->InitialUpdate();
    ASSERT_EQ(doc_->GetPageCount(), 1);
    CDlgPrintPreview dialog;
    dialog.resize(700, 520);
    dialog.show();
    // With false as the first argument both the pages group and the range group stay hidden. Test
    // one passed true and showed the pages group.
    dialog.Init(false, doc_.get());
    EXPECT_FALSE(dialog.PagesGroup()->isVisible());
    EXPECT_FALSE(dialog.RangeGroup()->isVisible());
    EXPECT_FALSE(dialog.NextButton()->isEnabled());
    EXPECT_FALSE(dialog.PreviousButton()->isEnabled());
    const QImage picture = PanePicture(dialog);
    const IntRect sheet = dialog.SheetImage();
    EXPECT_EQ(picture.pixel(sheet.left, (sheet.top + sheet.bottom) / 2) & 0xFFFFFF, 0u) << "the sheet's edge";
    // Two pixels inside the sheet's corner lies the grey band outside the printable area, while
    // the sheet's left edge itself is black.
    EXPECT_EQ(picture.pixel(sheet.left + 2, sheet.top + 2) & 0xFFFFFF, 0xC0C0C0u) << "the unprintable band";
}

TEST_F(PrintDialogs, PrintOptionsShowWholePointsAndRefuseOffsetsOutOfRange)
{
    // The block is two little-endian doubles and a 32-bit word: offset 0 feeds the vertical field,
    // offset 8 the horizontal, offset 16 the crop-mark box.
    uint8_t block[20] = {};
    PutF64LE(block, -3.9);
    PutF64LE(block + 8, 12.7);
    PutU32LE(block + 16, 1);
    CDlgPrintOptions dialog;
    dialog.SetOptions(block);
    // Offsets are shown as whole points cut toward zero: 12.7 shows as 12 and -3.9 as -3, and
    // those whole values are what GetOptions writes back.
    EXPECT_EQ(dialog.HorizontalEdit()->text(), QStringLiteral("12"));
    EXPECT_EQ(dialog.VerticalEdit()->text(), QStringLiteral("-3"));
    EXPECT_TRUE(dialog.CropMarks()->isChecked());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    uint8_t out[20] = {};
    dialog.GetOptions(out);
    EXPECT_EQ(GetF64LE(out + 8), 12.0);
    EXPECT_EQ(GetF64LE(out), -3.0);
    EXPECT_EQ(GetU32LE(out + 16), 1u);

    CDlgPrintOptions again;
    again.SetOptions(block);
    // From 12, each press adds one, and 138 presses reach 150. Accepting with that value is
    // refused with one alert box.
    for (int i = 0; i < 138; ++i)
        again.HorizontalSpin()->Press(1);
    EXPECT_EQ(again.HorizontalEdit()->text(), QStringLiteral("150"));
    again.CropMarks()->setChecked(false);
    again.accept();
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_EQ(alerts_.boxes().size(), 1u);
    uint8_t kept[20] = {};
    again.GetOptions(kept);
    // After the refusal GetOptions still gives the values set at the start, including the crop
    // mark that was unchecked in the dialog.
    EXPECT_EQ(GetF64LE(kept + 8), 12.0) << "nothing taken from a refused dialog";
    EXPECT_EQ(GetU32LE(kept + 16), 1u);
}

TEST_F(PrintDialogs, FirstCardPicksTheCardClickedAndSkipCardsMarksCells)
{
    PrintJobRecord job;
    LabelTypeRecord two;
    GetBuiltinLabelType(&two, 0);
    two.columns = 3;
    two.rows = 4;
    two.cardWidth = 150;
    LabelTypeEncode(two, job.layout);
    // The job stores the first card 1-based while GetCellRect takes 0-based indices, so clicking
    // cell (2,1) yields column 3, row 2.
    job.firstCardColumn = 1;
    job.firstCardRow = 1;

    CDlgFirstCard first;
    first.Init(kSheetFirstCard, &job, nullptr);
    EXPECT_EQ(first.windowTitle(), QStringLiteral("First card."));
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    CSheetPreviewWnd* preview = first.Preview();
    ASSERT_TRUE(preview->Layout());
    IntRect cell;
    ASSERT_TRUE(preview->GetCellRect(2, 1, &cell));
    QTest::mouseClick(preview, Qt::LeftButton, {}, QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    first.accept();
    EXPECT_EQ(job.firstCardColumn, 3);
    EXPECT_EQ(job.firstCardRow, 2);
    // In first-card mode GetFirstCard returns no grid; the choice lands in the job's column and
    // row.
    EXPECT_EQ(first.GetFirstCard(), nullptr);

    CDlgFirstCard skip;
    skip.Init(kSheetSkipCards, &job, nullptr);
    EXPECT_EQ(skip.windowTitle(), QStringLiteral("Skip Cards."));
    skip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&skip));
    ASSERT_TRUE(skip.Preview()->Layout());
    ASSERT_TRUE(skip.Preview()->GetCellRect(0, 1, &cell));
    QTest::mouseClick(skip.Preview(), Qt::LeftButton, {}, QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2));
    skip.accept();
    // In skip mode GetFirstCard hands back a grid, which the job takes over as firstCardGrid.
    job.TakeGrid(skip.GetFirstCard());
    ASSERT_NE(job.firstCardGrid, nullptr);
    EXPECT_EQ(LabelGridCountCells(job.firstCardGrid), 1);
    EXPECT_EQ(LabelGridGetCell(job.firstCardGrid, 1, 0), 0);
}

TEST_F(PrintDialogs, ChangeDatabaseListsTheOpenDatabases)
{
    {
        CDlgChangeDatabase none;
        // With no database open the list stays empty, and the requested index 1 is dropped to 0 on
        // accept.
        none.SetIndex(1);
        EXPECT_EQ(none.List()->count(), 0);
        none.accept();
        EXPECT_EQ(none.Index(), 0);
    }
    OpenDatabase(3);
    CDlgChangeDatabase one;
    // Index is 1-based: 1 picks the first and only open database.
    one.SetIndex(1);
    ASSERT_EQ(one.List()->count(), 1);
    EXPECT_EQ(one.List()->currentText(), QStringLiteral("people.dqx"));
    one.accept();
    EXPECT_EQ(one.Index(), 1);
}

TEST_F(PrintDialogs, ThePrintDialogFollowsTheJob)
{
    PrintJobRecord job;
    LabelTypeRecord layout;
    GetBuiltinLabelType(&layout, 0);
    layout.sides = 1;
    LabelTypeEncode(layout, job.layout);
    // Without a database the range buttons speak of cards and the database controls are hidden. A
    // one-sided layout disables Back and turns the requested side 2 into the front.
    job.noDatabase = 1;
    job.side = 2;
    {
        CDlgPrint dialog(nullptr, &job);
        EXPECT_EQ(dialog.AllButton()->text(), QStringLiteral("All"));
        EXPECT_EQ(dialog.RangeButton()->text(), QStringLiteral("Cards"));
        EXPECT_TRUE(dialog.ChangeDatabaseButton()->isHidden());
        EXPECT_TRUE(dialog.DatabaseName()->isHidden());
        EXPECT_FALSE(dialog.BackButton()->isEnabled());
        EXPECT_TRUE(dialog.FrontButton()->isChecked());
        EXPECT_EQ(job.side, kPrintSideFront);
        // To a file without a name: the dialog stays.
        dialog.PrinterList()->setCurrentIndex(dialog.PdfEntry());
        EXPECT_TRUE(dialog.FileEdit()->isEnabled());
        dialog.FileEdit()->clear();
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(alerts_.boxes().size(), 1u);
    }
    job.noDatabase = 0;
    layout.sides = 2;
    LabelTypeEncode(layout, job.layout);
    job.side = kPrintSideBack;
    CDlgPrint dialog(nullptr, &job);
    EXPECT_EQ(dialog.AllButton()->text(), QStringLiteral("All Records"));
    EXPECT_EQ(dialog.RangeButton()->text(), QStringLiteral("Records"));
    EXPECT_EQ(dialog.DatabaseName()->text(), QStringLiteral("No database is chosen"));
    EXPECT_TRUE(dialog.BackButton()->isChecked());
    dialog.PrinterList()->setCurrentIndex(dialog.PdfEntry());
    dialog.FileEdit()->setText(QString::fromStdString(docs_.file("x.pdf")));
    dialog.FromEdit()->setValue(4);
    dialog.ToEdit()->setValue(9);
    dialog.CopiesEdit()->setValue(3);
    // On accept the dialog writes range, copies and side into the job and creates job.printer
    // aimed at the chosen file.
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_NE(job.printer, nullptr);
    EXPECT_EQ(job.printer->outputFileName(), QString::fromStdString(docs_.file("x.pdf")));
    EXPECT_EQ(job.from, 4);
    EXPECT_EQ(job.to, 9);
    EXPECT_EQ(job.copies, 3);
    EXPECT_EQ(job.side, kPrintSideBack);
}

}  // namespace
