/*
 * A print preview dialog: a pane that paints the sheet, or one card, at a zoom fitted to the pane,
 * and a side column with Print and Close, a sheet/one-card toggle, previous and next buttons, and
 * the record (or card) range and page number shown. Init takes the card's size and pages from the
 * document and the job's paper from its PrintManager, then LayOut works out the zoom and where the
 * sheet lies in the pane. Paint reads that state, moves the current database record cell by cell
 * and draws each card through the document's page manager. OnNext and OnPrevious step through the
 * card's pages first, then through sheets of records. RunPrintPreview wraps the dialog: it puts
 * the document in preview mode, keeps the user's record, prints on Print, and reopens the page
 * that was shown before.
 */
#include "carddoc/print_preview_dialog.h"

#include <algorithm>
#include <cmath>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "carddoc/labels_doc.h"
#include "carddoc/print_manager.h"
#include "carddoc/print_target_view.h"
#include "database/open_database_registry.h"
#include "foundation/alert_sink.h"
#include "foundation/byte_order.h"
#include "foundation/int_math.h"
#include "frames/curr_page_mng.h"
#include "frames/eps_preview_cache.h"
#include "graphics/beep.h"
#include "platform/dc.h"
#include "platform/print_printer.h"
#include "platform/window_surface.h"
#include "records/label_stock.h"
#include "typography/button_bitmap.h"

namespace {

// The buttons' pictures: arrows, and the view toggle's one-card and sheet
// pictures.
enum : int32_t {
    // Picture numbers SetButtonBitmap takes; the toggle swaps between the last two as the view
    // changes.
    kBitmapNext = 520,
    kBitmapPrevious = 521,
    kBitmapOneCardView = 522,
    kBitmapSheetView = 523,
};

// Pixels kept clear on each side of the pane when the sheet or card is fitted to it.
constexpr int32_t kBorder = 15;
// Fills the band of the sheet outside the printable area.
constexpr ColorRef kLightGrey = 0xC0C0C0;
// Colour of the outlines round the cells that get a card.
constexpr ColorRef kPureGreen = 0x00FF00;

// Truncates v*n/d; a zero denominator leaves v unscaled. Example: 612 points at 470/792 give
// 363.18, so 363 pixels.
int32_t Scaled(double v, int16_t n, int16_t d) { return d ? TruncToInt32(v * n / d) : TruncToInt32(v); }

// The pixels a card's side takes at the zoom: the frames' outlines take in
// the pixel at the far end of what they surround, so a border along the
// card's right or bottom edge lies one past its scaled side.
int32_t CardPixels(int32_t side, int16_t n, int16_t d) { return Scaled(side, n, d) + 1; }

// A cell's outline goes round the card and under it: drawn on the card's
// edge pixels, or over a neighbour where cells touch, it would hide what
// the card prints along its edges, such as a border.
void OutlineCell(Dc* dc, const IntRect& cell)
{
    // The rectangle given is one pixel larger than the cell on every side: a cell {10,10,110,60}
    // is outlined on {9,9,111,61}.
    dc->frameRect(IntRect{cell.left - 1, cell.top - 1, cell.right + 1, cell.bottom + 1}, Brush::Solid(kPureGreen));
}

// The card drawing that belongs to one paint: the page at the sheet's
// origin and at the pane's zoom, undone when the paint is over.
class PageForPane {
public:
    // Sets up card drawing for the page at the pane's zoom; LayOut keeps n and d between 1 and
    // INT16_MAX, so the casts to uint16_t keep their values.
    PageForPane(CLabelsDoc* document, int16_t page, int16_t n, int16_t d) : manager_(document->PageManager())
    {
        page_ = page;
        manager_->BeginPageOutput(1, page_);
        manager_->SetZoom(uint16_t(n), uint16_t(d), -1, 1);
    }
    // Runs on every way out of Paint, early returns included, so each BeginPageOutput is matched
    // by an EndPageOutput for the same page.
    ~PageForPane()
    {
        manager_->EndPageOutput(page_);
        manager_->RecalcAll();
    }
    PageForPane(const PageForPane&) = delete;
    PageForPane& operator=(const PageForPane&) = delete;

private:
    CurrPageMng* manager_;
    int16_t page_;
};

}  // namespace

CPrintPreviewWnd::CPrintPreviewWnd(CDlgPrintPreview* dialog) : QWidget(dialog), dialog_(dialog)
{
    setObjectName(QStringLiteral("previewPane"));
    // Leaves the pane well over the 2*kBorder that LayOut takes off each side.
    setMinimumSize(420, 420);
}

void CPrintPreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Paint gets the pane's right and bottom edges as its width and height.
    PaintWithDc(&painter, rect(), [this](Dc* dc, const IntRect& r) { dialog_->Paint(dc, r.right, r.bottom); });
}

CDlgPrintPreview::CDlgPrintPreview(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Print Preview"));
    auto* layout = new QHBoxLayout(this);
    pane_ = new CPrintPreviewWnd(this);
    // Pictures that could not wait for Ghostscript show their stand-ins;
    // the pane is painted again as each drawing ends.
    drawingsHeard_ = EpsPreviewCache::Shared().AddListener([pane = pane_](const std::string&) { pane->update(); });
    layout->addWidget(pane_, 1);

    auto* side = new QVBoxLayout;
    auto* buttons = new QDialogButtonBox(Qt::Vertical, this);
    buttons->addButton(QStringLiteral("Print"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    // Both buttons end in the overridden accept and reject, which call Closing before the dialog
    // closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgPrintPreview::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgPrintPreview::reject);
    side->addWidget(buttons);

    auto* toggleRow = new QHBoxLayout;
    toggle_ = new QToolButton(this);
    toggle_->setCheckable(true);
    SetButtonBitmap(toggle_, kBitmapSheetView);
    toggleLabel_ = new QLabel(this);
    toggleRow->addWidget(toggle_);
    toggleRow->addWidget(toggleLabel_, 1);
    side->addLayout(toggleRow);
    // The checked state is the view: on shows one card, off the whole sheet.
    connect(toggle_, &QToolButton::toggled, this, &CDlgPrintPreview::SetOneCardView);

    auto* stepRow = new QHBoxLayout;
    previous_ = new QToolButton(this);
    SetButtonBitmap(previous_, kBitmapPrevious);
    next_ = new QToolButton(this);
    SetButtonBitmap(next_, kBitmapNext);
    stepRow->addWidget(previous_);
    stepRow->addWidget(next_);
    stepRow->addStretch();
    side->addLayout(stepRow);
    // The step's result only decides the beep inside ShowStep; the buttons ignore it.
    connect(next_, &QToolButton::clicked, this, [this] { OnNext(); });
    connect(previous_, &QToolButton::clicked, this, [this] { OnPrevious(); });

    rangeGroup_ = new QGroupBox(this);
    auto* range = new QGridLayout(rangeGroup_);
    fromLabel_ = new QLabel(rangeGroup_);
    toLabel_ = new QLabel(rangeGroup_);
    fromValue_ = new QLabel(rangeGroup_);
    toValue_ = new QLabel(rangeGroup_);
    range->addWidget(fromLabel_, 0, 0);
    range->addWidget(fromValue_, 0, 1);
    range->addWidget(toLabel_, 1, 0);
    range->addWidget(toValue_, 1, 1);
    side->addWidget(rangeGroup_);

    pagesGroup_ = new QGroupBox(QStringLiteral("Pages"), this);
    auto* pages = new QGridLayout(pagesGroup_);
    pageValue_ = new QLabel(pagesGroup_);
    pageCountValue_ = new QLabel(pagesGroup_);
    pages->addWidget(new QLabel(QStringLiteral("N#:"), pagesGroup_), 0, 0);
    pages->addWidget(pageValue_, 0, 1);
    pages->addWidget(new QLabel(QStringLiteral("Of:"), pagesGroup_), 1, 0);
    pages->addWidget(pageCountValue_, 1, 1);
    side->addWidget(pagesGroup_);
    side->addStretch();
    layout->addLayout(side);
}

void CDlgPrintPreview::Init(bool withRecords, CLabelsDoc* document)
{
    withRecords_ = withRecords;
    document_ = document;
    uint8_t layout[kLabelTypeSize];
    document_->GetLabelLayout(layout);
    cardRect_ = IntRect{0, 0, TruncToInt32(document_->PageGeometry().cardWidth),
                        TruncToInt32(document_->PageGeometry().cardHeight)};
    firstPage_ = document_->PageGeometry().firstPage;
    // At least 1, so a card that reports no pages still shows one; the Pages box appears only from
    // two pages.
    pageCount_ = std::max<int16_t>(document_->GetPageCount(), 1);
    page_ = firstPage_;
    QRect paper, printable;
    // The job's paper and printable area in points; without a printer they are the page a PDF job
    // would get.
    document_->Printer().GetJobPage(&paper, &printable);
    paper_ = IntSize{paper.width(), paper.height()};
    // The QRect's left and width become the IntRect's left and right edges.
    printable_ = IntRect{printable.left(), printable.top(), printable.left() + printable.width(),
                         printable.top() + printable.height()};
    // Switches the document to the shown page before anything is laid out or drawn.
    ShowPage();
    firstRecord_ = 1;
    cardIndex_ = 1;
    // Runs after paper_ and printable_ are set, as it scales them; firstRecord_ and cardIndex_ are
    // set first because ShowRange and ShowButtons read them.
    LayOut();
    ShowLabels();
    ShowRange();
    ShowButtons();
}

int32_t CDlgPrintPreview::Cells() const
{
    const uint8_t* layout = document_->LabelLayout();
    // Never below 1, so CounterNumber never divides by zero and a step of firstRecord_ always
    // moves; a damaged layout with 0 rows counts as one cell.
    return std::max(GetI16LE(layout + kLabelTypeColumnsOffset) * GetI16LE(layout + kLabelTypeRowsOffset), 1);
}

// Records of the current database still live; 0 when the preview has no database.
int32_t CDlgPrintPreview::Total() const { return withRecords_ ? GetCurrentLiveRecordCount() : 0; }

void CDlgPrintPreview::ShowPage()
{
    document_->SwitchToPage(page_);
    // Counted from the card's first page: page_ one past firstPage_ shows 2.
    pageValue_->setText(QString::number(page_ - firstPage_ + 1));
    pageCountValue_->setText(QString::number(pageCount_));
    pagesGroup_->setVisible(pageCount_ >= 2);
}

void CDlgPrintPreview::LayOut()
{
    // At least 2*kBorder+1, so the room the ratios divide by is at least one pixel.
    const int32_t width = std::max(pane_->width(), 2 * kBorder + 1);
    const int32_t height = std::max(pane_->height(), 2 * kBorder + 1);
    pane_rect_ = IntRect{0, 0, width, height};
    const IntSize content = oneCard_ ? IntSize{cardRect_.right, cardRect_.bottom} : paper_;
    const int32_t cw = std::max(content.width, 1), ch = std::max(content.height, 1);
    // The side whose content fills more of its room decides the zoom. Example: pane 600x500, paper
    // 612x792: rx=612/570=1.07, ry=792/470=1.69, so n=470 and d=792.
    const double rx = double(cw) / (width - 2 * kBorder), ry = double(ch) / (height - 2 * kBorder);
    int32_t n = 1, d = 1;
    if (rx >= ry) {
        n = width - 2 * kBorder;
        d = cw;
    } else {
        n = height - 2 * kBorder;
        d = ch;
    }
    // The fraction is kept in 16 bits, as the page zoom is.
    while (n > INT16_MAX || d > INT16_MAX) {
        n /= 2;
        // Keeps d at least 1 as both halve; n=40000, d=300 becomes 20000/150.
        d = std::max(d / 2, 1);
    }
    zoomNumerator_ = int16_t(std::max(n, 1));
    zoomDenominator_ = int16_t(std::max(d, 1));

    const int32_t sw = Scaled(paper_.width, zoomNumerator_, zoomDenominator_);
    const int32_t sh = Scaled(paper_.height, zoomNumerator_, zoomDenominator_);
    // The sheet is centred in the pane, shifted one pixel up and left. Example: 363x470 in 600x500
    // gives left 117, top 14.
    const int32_t left = (width - sw) / 2 - 1, top = (height - sh) / 2 - 1;
    sheetImage_ = IntRect{left, top, left + sw, top + sh};
    // The printable area is taken as centred on the paper: each side loses half the difference,
    // whatever the printable area's own corner. Paper 612 wide with 552 printable loses 30 points
    // each side.
    const int32_t insetX = Scaled((paper_.width - (printable_.right - printable_.left)) / 2.0, zoomNumerator_,
                                  zoomDenominator_);
    const int32_t insetY = Scaled((paper_.height - (printable_.bottom - printable_.top)) / 2.0, zoomNumerator_,
                                  zoomDenominator_);
    printableImage_ = IntRect{sheetImage_.left + insetX, sheetImage_.top + insetY, sheetImage_.right - insetX,
                              sheetImage_.bottom - insetY};

    // With centring on, the grid is centred on this paper and the offsets are handed to the
    // document; CellImage adds the layout's centre offsets whenever centring is on.
    if (GetU32LE(document_->LabelLayout() + kLabelTypeCenteringOffset) != 0) {
        LabelTypeRecord record;
        LabelTypeDecode(document_->LabelLayout(), &record);
        double x = 0, y = 0;
        CenterLabelGrid(&record, paper_.width, paper_.height, &x, &y);
        document_->SetCentringOffsets(TruncToInt32(x), TruncToInt32(y));
    }
}

// The cell's corner in points is its column or row times spacing plus card size, plus the margin
// and any centre offset, truncated then scaled. Example: column 2, spacing 9, width 180, margin 18
// gives 396 points, 235 pixels at 470/792.
IntRect CDlgPrintPreview::CellImage(int32_t column, int32_t row) const
{
    const uint8_t* layout = document_->LabelLayout();
    const double w = document_->PageGeometry().cardWidth, h = document_->PageGeometry().cardHeight;
    double x = column * (GetF64LE(layout + kLabelTypeHorizontalSpacingOffset) + w) +
               GetF64LE(layout + kLabelTypeLeftMarginOffset);
    double y = row * (GetF64LE(layout + kLabelTypeVerticalSpacingOffset) + h) +
               GetF64LE(layout + kLabelTypeTopMarginOffset);
    if (GetU32LE(layout + kLabelTypeCenteringOffset) != 0) {
        x += GetI32LE(layout + kLabelTypeCenterLeftOffset);
        y += GetI32LE(layout + kLabelTypeCenterTopOffset);
    }
    const int32_t left = sheetImage_.left + Scaled(TruncToInt32(x), zoomNumerator_, zoomDenominator_);
    const int32_t top = sheetImage_.top + Scaled(TruncToInt32(y), zoomNumerator_, zoomDenominator_);
    // The cell is one pixel wider and taller than the scaled card, so a border on its far edge
    // stays inside it.
    return IntRect{left, top, left + CardPixels(cardRect_.right, zoomNumerator_, zoomDenominator_),
                   top + CardPixels(cardRect_.bottom, zoomNumerator_, zoomDenominator_)};
}

void CDlgPrintPreview::ShowLabels()
{
    toggleLabel_->setText(oneCard_ ? QStringLiteral("View All Cards") : QStringLiteral("View One Card"));
    rangeGroup_->setTitle(oneCard_ ? QStringLiteral("Cards") : QStringLiteral("Records"));
    fromLabel_->setText(oneCard_ ? QStringLiteral("N#:") : QStringLiteral("From:"));
    toLabel_->setText(oneCard_ ? QStringLiteral("Of:") : QStringLiteral("To:"));
}

int32_t CDlgPrintPreview::CardsShown() const
{
    const int32_t cells = Cells();
    // Cards on the shown sheet: the cells, or the records left from firstRecord_ when fewer.
    // Example: 10 cells, 23 records, first record 21 gives 3. It can be 0 or less when the
    // database has none.
    return withRecords_ ? std::min(cells, Total() - firstRecord_ + 1) : cells;
}

void CDlgPrintPreview::ShowRange()
{
    const int32_t cells = Cells();
    if (oneCard_) {
        fromValue_->setText(QString::number(cardIndex_));
        toValue_->setText(QString::number(CardsShown()));
        rangeGroup_->setVisible(true);
        return;
    }
    rangeGroup_->setVisible(withRecords_);
    fromValue_->setText(QString::number(firstRecord_));
    // Example: first record 21, 10 cells, 23 records shows 21 to 23.
    toValue_->setText(QString::number(std::min(firstRecord_ + cells - 1, Total())));
}

void CDlgPrintPreview::ShowButtons()
{
    const int32_t cells = Cells();
    if (oneCard_) {
        next_->setEnabled(cardIndex_ < CardsShown());
        previous_->setEnabled(cardIndex_ != 1);
        return;
    }
    if (withRecords_) {
        // Next stays on while the card has pages left or records lie beyond this sheet; Previous
        // goes off only on the first page of the first sheet.
        next_->setEnabled(page_ != LastPage() || firstRecord_ + cells - 1 < Total());
        previous_->setEnabled(!(page_ == firstPage_ && firstRecord_ == 1));
    } else {
        // Without records OnNext and OnPrevious wrap round the pages, yet the buttons still go off
        // at either end.
        next_->setEnabled(page_ != LastPage());
        previous_->setEnabled(page_ != firstPage_);
    }
}

void CDlgPrintPreview::Refresh()
{
    ShowRange();
    ShowButtons();
    pane_->update();
}

bool CDlgPrintPreview::ShowStep(bool ok)
{
    // A step that could not be made beeps; the pane and labels refresh either way.
    if (!ok)
        MessageBeep(0xFFFFFFFF);
    Refresh();
    return ok;
}

// Order of steps: each page of the card for one sheet, then the next sheet from the first page.
// Example: 2 pages, 10 cells, 23 records: page 1 records 1-10, page 2 records 1-10, page 1 records
// 11-20, and so on.
bool CDlgPrintPreview::OnNext()
{
    bool ok = true;
    const int32_t cells = Cells();
    if (oneCard_) {
        if (cardIndex_ < CardsShown())
            ++cardIndex_;
        else
            ok = false;
    } else {
        if (page_ < LastPage()) {
            ++page_;
        } else if (withRecords_) {
            // Another sheet only when a record remains: first record 11 with 10 cells and 23
            // records moves to 21, then 31 exceeds 23 and the step fails.
            if (firstRecord_ + cells <= Total()) {
                firstRecord_ += cells;
                page_ = firstPage_;
            } else {
                ok = false;
            }
        } else {
            page_ = firstPage_;
        }
        // In sheet view the page is shown and laid out again even when the step failed.
        ShowPage();
        LayOut();
    }
    return ShowStep(ok);
}

bool CDlgPrintPreview::OnPrevious()
{
    bool ok = true;
    const int32_t cells = Cells();
    if (oneCard_) {
        if (cardIndex_ > 1)
            --cardIndex_;
        else
            ok = false;
    } else {
        if (page_ != firstPage_) {
            --page_;
        } else if (withRecords_) {
            // First record 21 with 10 cells goes back to 11, on the card's last page; below 1 it
            // stays at 1 and the step fails.
            if (firstRecord_ - cells >= 1) {
                firstRecord_ -= cells;
                page_ = LastPage();
            } else {
                firstRecord_ = 1;
                ok = false;
            }
        } else {
            page_ = LastPage();
        }
        ShowPage();
        LayOut();
    }
    return ShowStep(ok);
}

void CDlgPrintPreview::SetOneCardView(bool on)
{
    oneCard_ = on;
    // The signal is blocked so that setting the button here does not call this method again
    // through toggled.
    if (toggle_->isChecked() != on) {
        const QSignalBlocker block(toggle_);
        toggle_->setChecked(on);
    }
    SetButtonBitmap(toggle_, on ? kBitmapOneCardView : kBitmapSheetView);
    ShowLabels();
    // The fitted content switches between the card and the paper, so the zoom is worked out again.
    LayOut();
    Refresh();
}

int32_t CDlgPrintPreview::CounterNumber() const
{
    if (!withRecords_)
        return oneCard_ ? cardIndex_ : 1;
    const int32_t cells = Cells();
    // Sheet number times cells, plus the card's place. Example: 10 cells, first record 21: base
    // 20, so 21 in sheet view or 23 for the third card; Paint gives the counter one less.
    const int32_t base = ((firstRecord_ + cells - 1) / cells - 1) * cells;
    return base + (oneCard_ ? cardIndex_ : 1);
}

void CDlgPrintPreview::DrawCard(Dc* dc, const IntRect& cell)
{
    CurrPageMng* manager = document_->PageManager();
    FrameView* view = document_->View();
    // The view draws into this dc for the card and is given back its target at the end.
    if (view)
        view->PushDrawTarget(dc, 0);
    if (!manager->ApplyAlignments())
        manager->RelayoutTextFrames();
    IntPoint corners[2] = {{cell.left, cell.top}, {cell.right, cell.bottom}};
    // The clip is set in device units, so the cell's logical corners are converted after the
    // caller has moved the viewport origin.
    dc->lpToDp(corners, 2);
    const Region clip = Region::FromRect(IntRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y});
    dc->selectClipRgn(&clip);
    manager->ResetFrameStates(1);
    manager->DrawAll(dc, 1);
    dc->selectClipRgn(nullptr);
    // Undoes the alignment offsets after drawing, so the next cell starts from the same frame
    // positions.
    manager->RevertAlignOffsets();
    if (view)
        view->PopDrawTarget();
}

void CDlgPrintPreview::Paint(Dc* dc, int32_t width, int32_t height)
{
    dc->fillRect(IntRect{0, 0, width, height}, Brush::Solid(kWhite));
    if (!document_)
        return;
    // A pane that changed size since the last layout gets a new zoom before drawing.
    if (pane_rect_.right != width || pane_rect_.bottom != height)
        LayOut();
    dc->setTextAlign(TA_BASELINE | TA_UPDATECP);
    LentPrintView lent(document_);
    // Card drawing at the pane's zoom for this paint only; PageForPane's destructor undoes it.
    PageForPane page(document_, document_->GetCurrentPage(), zoomNumerator_, zoomDenominator_);
    document_->PageManager()->SetCounterValue(CounterNumber() - 1);

    if (oneCard_) {
        const int32_t w = Scaled(cardRect_.right, zoomNumerator_, zoomDenominator_);
        const int32_t h = Scaled(cardRect_.bottom, zoomNumerator_, zoomDenominator_);
        const IntRect card{(width - w) / 2, (height - h) / 2, (width - w) / 2 + w, (height - h) / 2 + h};
        // Zero-based record: first record 21 and card 3 move to index 22, the 23rd record. When it
        // cannot be reached, only the white pane is shown.
        if (withRecords_ && !GotoCurrentDatabaseRecord(firstRecord_ + cardIndex_ - 2))
            return;
        // The card is drawn from its own corner and the origin is put back after.
        dc->setViewportOrg(card.left, card.top);
        const IntRect whole{0, 0, CardPixels(cardRect_.right, zoomNumerator_, zoomDenominator_),
                            CardPixels(cardRect_.bottom, zoomNumerator_, zoomDenominator_)};
        OutlineCell(dc, whole);
        DrawCard(dc, whole);
        dc->setViewportOrg(0, 0);
        return;
    }

    const Pen oldPen = dc->selectPen(Pen{PS_SOLID, 1, kBlack});
    const Brush oldBrush = dc->selectBrush(Brush::Hollow());
    dc->rectangle(sheetImage_.left, sheetImage_.top, sheetImage_.right, sheetImage_.bottom);
    // The returned pen is the one-pixel pen, selected back once the two-pixel shadow along the
    // bottom and right edges is drawn.
    const Pen shadow = dc->selectPen(Pen{PS_SOLID, 2, kBlack});
    dc->moveTo(sheetImage_.left + 2, sheetImage_.bottom);
    dc->lineTo(sheetImage_.right, sheetImage_.bottom);
    dc->lineTo(sheetImage_.right, sheetImage_.top + 2);
    dc->selectPen(shadow);
    Region band = Region::FromRect(IntRect{sheetImage_.left + 1, sheetImage_.top + 1, sheetImage_.right - 1,
                                           sheetImage_.bottom - 1});
    // The sheet's inside less the printable area: the band the printer cannot reach, filled grey.
    band.combine(band, Region::FromRect(printableImage_), RGN_DIFF);
    dc->fillRgn(band, Brush::Solid(kLightGrey));
    dc->selectBrush(oldBrush);
    dc->selectPen(oldPen);

    const uint8_t* layout = document_->LabelLayout();
    const int32_t columns = GetI16LE(layout + kLabelTypeColumnsOffset);
    const int32_t rows = GetI16LE(layout + kLabelTypeRowsOffset);
    // A layout with no cell or too many draws only the empty sheet.
    if (columns < 1 || rows < 1 || columns > kLabelTypeMaxCount || rows > kLabelTypeMaxCount)
        return;
    // The cells that get a card are outlined first, all of them under the
    // cards.
    const int32_t cards = std::max(0, CardsShown());
    for (int32_t i = 0; i < cards; ++i)
        OutlineCell(dc, CellImage(i % columns, i / columns));
    const int32_t total = Total();
    int32_t record = firstRecord_;
    // Every cell gets its sheet drawing; with records, running out or failing to reach a record
    // leaves only the current row, so each later row draws its first cell and stops again.
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const IntRect cell = CellImage(column, row);
            document_->DrawSheetCell(dc, cell, &cell, int16_t(row), int16_t(column));
            if (withRecords_) {
                // record counts from 1, the database call from 0.
                if (record > total || !GotoCurrentDatabaseRecord(record - 1))
                    break;
                ++record;
            }
            // The frames are drawn from the cell's own corner, as the print
            // draws them from the label's: moving them by the cell's place
            // in view units would round that place twice, and shift the
            // card's content off its cell by up to a pixel or two.
            dc->setViewportOrg(cell.left, cell.top);
            DrawCard(dc, IntRect{0, 0, cell.right - cell.left, cell.bottom - cell.top});
            dc->setViewportOrg(0, 0);
        }
    }
}

// Stops the cache from updating a pane that is gone.
CDlgPrintPreview::~CDlgPrintPreview() { EpsPreviewCache::Shared().RemoveListener(drawingsHeard_); }

void CDlgPrintPreview::Closing()
{
    if (!document_)
        return;
    // Leaves the document on the page the preview last showed, counter at 0 and frames recomputed,
    // whichever button closed it.
    document_->SwitchToPage(page_);
    CurrPageMng* manager = document_->PageManager();
    manager->SetCounterValue(0);
    manager->RecalcAll();
    manager->MarkAllChanged();
    manager->ResetFrameStates(1);
}

void CDlgPrintPreview::accept()
{
    Closing();
    QDialog::accept();
}

void CDlgPrintPreview::reject()
{
    Closing();
    QDialog::reject();
}

void RunPrintPreview(CLabelsDoc* document, QWidget* owner)
{
    // A failed selection would preview blank cards; the message has been shown and nothing opens.
    if (SayIfSelectionFailed())
        return;
    const bool withRecords = GetCurrentDatabaseDoc() != nullptr;
    const int16_t page = document->GetCurrentPage();
    CDlgPrintPreview dialog(owner);
    // Pages closed and preview mode on for the dialog's whole life; both are undone below.
    document->ClosePages();
    document->SetPrintPreview(true);
    int result = 0;
    {
        // The preview's cards step through the records; the user's stays
        // shown.
        CurrentRecordKeeper record;
        dialog.Init(withRecords, document);
        result = dialog.exec();
    }
    document->SetPrintPreview(false);
    // Printing starts only after preview mode is off and the user's record is back.
    if (result == QDialog::Accepted)
        document->PrintDocument(owner);
    document->ClosePages();
    // Reopens the page current before the preview, at its own zoom, then refreshes the frames and
    // the view.
    document->OpenPages(page, 1, 1);
    CurrPageMng* manager = document->PageManager();
    manager->RecalcAll();
    manager->ResetFrameStates(2);
    manager->MarkAllChanged();
    manager->RefreshRecordFrames();
    manager->ApplyAlignments();
    document->RefreshView();
    // The preview may have closed on another side: the page bar names the
    // one shown again.
    document->UpdatePageBar();
}
