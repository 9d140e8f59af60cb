/*
 * Shows and edits one line record for a selection: its style, pattern, colour, shade, width,
 * units, end points, caps and the printable, locked and visible boxes. The caller fills record_
 * with flag bits marking the fields that hold one value over the whole selection; Open() loads the
 * controls from it and then clears the flags. From then on each handler writes its field into
 * record_ and sets its bit, and accept() checks the width and shade before closing. CLineCapsWnd
 * draws the line with its caps from a copy of record_, which UpdatePane refreshes. A click in the
 * pane's left or right half opens that end's icon menu, and the choice comes back through
 * CapCommand. ready_ stays false while Open fills the controls, so handlers ignore those changes.
 */
#include "dialogs/line_info_dialog.h"

#include <cstring>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "dialogs/color_combo_box.h"
#include "dialogs/numeric_edit.h"
#include "dialogs/object_dialog_kit.h"
#include "dialogs/style_list_box.h"
#include "foundation/alerts.h"
#include "graphics/brush_state.h"
#include "graphics/fill_patterns.h"
#include "graphics/frame_border.h"
#include "graphics/pen_state.h"
#include "platform/dc.h"
#include "platform/menus.h"
#include "resources/artwork_resources.h"
#include "typography/icon_menu.h"
#include "typography/menu_bitmaps.h"

namespace {

constexpr int32_t kCapCount = 7;
constexpr int32_t kCapCellWidth = 25;
constexpr int32_t kCapCellHeight = 20;
// The pane always draws its sample at this width, whatever width the record holds.
constexpr int16_t kPaneLineWidth = 10;

// A float edit with its control id and an object name.
CFloatEdit* PointEdit(int32_t id, const char* name, QWidget* parent)
{
    auto* edit = new CFloatEdit(parent);
    edit->SetControlId(id);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

}  // namespace

// Bitmaps 26020 (left ends) and 179 (right ends): the seven caps, one
// 25 x 20 cell each, top to bottom.
QImage CapMenuStrip(bool leftEnd)
{
    const QImage strip = LoadResourceBitmap(leftEnd ? 26020 : 179);
    // A null image comes back as it is; any other is converted to 32-bit RGB.
    return strip.isNull() ? strip : strip.convertToFormat(QImage::Format_RGB32);
}

// --- CLineCapsWnd ---------------------------------------------------------

CLineCapsWnd::CLineCapsWnd(QWidget* parent) : SamplePane(100, 56, parent)
{
    setObjectName(QStringLiteral("capsPane"));
    setCursor(Qt::PointingHandCursor);
}

// Keeps the table pointer rather than a copy, so the table must outlive the pane. The font is
// reset to zeros before its fields are set, so nothing carries over from an earlier Setup.
void CLineCapsWnd::Setup(const IntRect& leftArea, const IntRect& rightArea, const ColorTable* table)
{
    left_ = leftArea;
    right_ = rightArea;
    table_ = table;
    font_ = LogFont{};
    font_.height = 14;
    font_.weight = FW_NORMAL;
    font_.charSet = ANSI_CHARSET;
    std::strcpy(font_.faceName, "Arial");
}

// A null record leaves the last copy in place. The copy is a snapshot, so later edits show only
// after another SetData, which UpdatePane makes.
void CLineCapsWnd::SetData(const LineInfoRecord* record)
{
    if (record)
        record_ = *record;
}

void CLineCapsWnd::Draw(Dc* dc, const IntRect& c)
{
    const ColorRef window = PaletteColour(this, QPalette::Base);
    dc->fillRect(c, Brush::Solid(window));
    // Each setting is saved here and restored in reverse order below, so the Dc leaves this block
    // as it came in.
    const LogFont oldFont = dc->selectFont(font_);
    const TextMetrics metrics = dc->getTextMetrics();
    const uint32_t oldAlign = dc->setTextAlign(TA_CENTER | TA_BOTTOM);
    const int32_t oldMode = dc->setBkMode(TRANSPARENT);
    const ColorRef oldText = dc->setTextColor(PaletteColour(this, QPalette::Text));
    // Centred across the pane, with its baseline 5 pixels plus the font's external leading above
    // the bottom edge.
    dc->textOut((c.left + c.right) / 2, c.bottom - 5 - metrics.externalLeading, "Click Left\\Right Caps");
    dc->setTextColor(oldText);
    dc->setBkMode(oldMode);
    dc->setTextAlign(oldAlign);
    dc->selectFont(oldFont);

    const ColorTable& table = TableOrDefaults(table_);
    // The line's colour is the table entry at the record's shade. The pen and brush states restore
    // the Dc when they go out of scope.
    const ColorRef colour = Tint(table, record_.colour, record_.shade);
    PenState pen(dc);
    BrushState brush(dc);
    pen.SetPen(colour, 1, PenState::kSetColour | PenState::kSetWidth);
    // A pattern number outside the fill patterns draws as solid.
    brush.Set(colour, window, IsFillPattern(record_.pattern) ? record_.pattern : int32_t(kFillSolid),
              BrushState::kSetText | BrushState::kSetBackground);
    LineRecord line;
    // For the 146 by 87 pixel pane made from 100 by 56 dialog units, y = 87 / 2 + 7 = 50, and the
    // line runs from x 7 to x 139.
    const int32_t y = c.bottom / 2 + 7;
    line.start = IntPoint{c.left + 7, y};
    line.end = IntPoint{c.right - 7, y};
    // Only the low four bits of each cap are kept, which is enough for the seven caps numbered 0
    // to 6.
    line.leftCap = uint8_t(record_.leftCap & 0xF);
    line.rightCap = uint8_t(record_.rightCap & 0xF);
    line.lineWidth = kPaneLineWidth;
    line.lineStyle = int16_t(record_.borderStyle);
    DrawFrameBorder(dc, line, 0);
}

void CLineCapsWnd::mousePressEvent(QMouseEvent* event)
{
    // The hit tests use widget coordinates, but the signal carries the screen point, where the
    // menu pops up.
    const QPoint p = event->position().toPoint();
    lastClick_ = mapToGlobal(p);
    // The left area ends where the right one starts.
    if (p.x() >= left_.left && p.x() < left_.right && p.y() >= left_.top && p.y() < left_.bottom)
        Q_EMIT CapsClicked(lastClick_, true);
    else if (p.x() >= right_.left && p.x() < right_.right && p.y() >= right_.top && p.y() < right_.bottom)
        Q_EMIT CapsClicked(lastClick_, false);
    // The base handler still runs, whether or not a cap area was hit.
    SamplePane::mousePressEvent(event);
}

// --- CDlgLineInfo -----------------------------------------------------------

CDlgLineInfo::CDlgLineInfo(QWidget* parent) : RecordDialog("Line Information", "lineInfoDialog", parent)
{
    styles_ = Named(new CStyleListBox(this), "style");
    patterns_ = Named(new CStyleListBox(this), "pattern");
    colour_ = Named(new CColorComboBox(this), "colour");
    shade_ = NumberCombo("shade", this);
    width_ = NumberCombo("width", this);
    printable_ = TriStateBox("Printable", this);
    locked_ = TriStateBox("Locked", this);
    visible_ = TriStateBox("Visible", this);
    units_ = Named(new QComboBox(this), "units");
    leftAcross_ = PointEdit(1241, "leftAcross", this);
    leftDown_ = PointEdit(1242, "leftDown", this);
    rightAcross_ = PointEdit(1243, "rightAcross", this);
    rightDown_ = PointEdit(1244, "rightDown", this);
    caps_ = new CLineCapsWnd(this);
    leftMenu_ = new IconMenu(this);
    rightMenu_ = new IconMenu(this);

    auto* styleBox = GroupAround("Style", styles_, this);
    auto* patternBox = GroupAround("Pattern", patterns_, this);
    // In a Qt title, "&&" shows one ampersand instead of marking a shortcut.
    auto* capsBox = GroupAround("Caps && Way", caps_, this);
    auto* attributes = FormRows({{"Color :", colour_}, {"Shade :", shade_}, {"Width :", width_}, {"Units :", units_}});
    auto* leftEnd = new QGroupBox(QStringLiteral("Left End Point"), this);
    auto* leftForm = new QFormLayout(leftEnd);
    leftForm->addRow(QStringLiteral("Across :"), leftAcross_);
    leftForm->addRow(QStringLiteral("Down :"), leftDown_);
    auto* rightEnd = new QGroupBox(QStringLiteral("Right End Point"), this);
    auto* rightForm = new QFormLayout(rightEnd);
    rightForm->addRow(QStringLiteral("Across :"), rightAcross_);
    rightForm->addRow(QStringLiteral("Down :"), rightDown_);
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(printable_);
    boxes->addWidget(locked_);
    boxes->addWidget(visible_);
    auto* grid = new QGridLayout;
    // The style and pattern lists span rows 0 and 1. Column 2 holds the caps pane over the
    // attribute rows, and row 2 holds the two end points and the boxes.
    grid->addWidget(styleBox, 0, 0, 2, 1);
    grid->addWidget(patternBox, 0, 1, 2, 1);
    grid->addWidget(capsBox, 0, 2);
    grid->addLayout(attributes, 1, 2);
    grid->addWidget(leftEnd, 2, 0);
    grid->addWidget(rightEnd, 2, 1);
    grid->addLayout(boxes, 2, 2);
    SetBody(grid);

    fields_.AddLength(rightDown_, &record_.rightDown, 4);
    fields_.AddLength(rightAcross_, &record_.rightAcross, 8);
    fields_.AddLength(leftDown_, &record_.leftDown, kFieldOriginDown);
    fields_.AddLength(leftAcross_, &record_.leftAcross, kFieldOriginAcross);

    for (CFloatEdit* e : {leftAcross_, leftDown_, rightAcross_, rightDown_})
        connect(e, &CFilteredEdit::EditChanged, this, [this] {
            // ReadModified returns the bits of edited length fields, and they are added to the
            // record's flags before the pane is redrawn.
            record_.flags |= fields_.ReadModified();
            UpdatePane();
        });
    connect(caps_, &CLineCapsWnd::CapsClicked, this,
            [this](QPoint at, bool leftEnd) { OpenCapMenu(at + QPoint(5, 5), leftEnd); });
    for (IconMenu* menu : {leftMenu_, rightMenu_})
        connect(menu, &QMenu::triggered, this, [this](QAction* action) { CapCommand(MenuGetCommandId(action)); });
    connect(units_, &QComboBox::activated, this, [this](int index) { UnitsChosen(index); });
    connect(styles_, &QListWidget::itemSelectionChanged, this, [this] {
        const int row = SelectedRow(styles_);
        // Open's setCurrentRow also fires this signal, so ready_ is tested. A row of -1 means the
        // selection was cleared, and nothing is recorded.
        if (!ready_ || row < 0)
            return;
        // Styles are stored from 1: list row 0 is style 1.
        record_.borderStyle = row + 1;
        record_.flags |= kFieldBorderStyle;
        UpdatePane();
    });
    connect(patterns_, &QListWidget::itemSelectionChanged, this, [this] {
        const int row = SelectedRow(patterns_);
        if (!ready_ || row < 0)
            return;
        record_.pattern = row;
        record_.flags |= kFieldBorderPattern;
        UpdatePane();
    });
    connect(colour_, &QComboBox::activated, this, [this](int index) {
        if (!ready_)
            return;
        // The colour is stored as the combo index, which is the colour table entry.
        record_.colour = index;
        record_.flags |= kFieldLineColour;
        UpdatePane();
    });
    // Typed text and a picked item both run this lambda; for a pick, the item's text is passed,
    // because activated gives only its index.
    const auto shadeText = [this](const QString& text) {
        if (!ready_)
            return;
        record_.shade = PercentOfText(text);
        record_.flags |= kFieldLineShade;
        UpdatePane();
    };
    connect(shade_->lineEdit(), &QLineEdit::textEdited, this, shadeText);
    connect(shade_, &QComboBox::activated, this, [this, shadeText](int i) { shadeText(shade_->itemText(i)); });
    // Unlike shade, no UpdatePane follows, because the pane draws at kPaneLineWidth whatever the
    // width.
    const auto widthText = [this](const QString& text) {
        if (!ready_)
            return;
        record_.width = PercentOfText(text);
        record_.flags |= kFieldLineWidth;
    };
    connect(width_->lineEdit(), &QLineEdit::textEdited, this, widthText);
    connect(width_, &QComboBox::activated, this, [this, widthText](int i) { widthText(width_->itemText(i)); });
    connect(printable_, &QCheckBox::clicked, this, [this] { BoxClicked(printable_, kFieldPrintable); });
    connect(locked_, &QCheckBox::clicked, this, [this] { BoxClicked(locked_, kFieldLocked); });
    connect(visible_, &QCheckBox::clicked, this, [this] { BoxClicked(visible_, kFieldVisible); });
}

void CDlgLineInfo::Open()
{
    ready_ = false;
    // The flags are kept here because they are cleared at the end of Open; known decides which
    // controls show a value and which stay blank or mixed.
    const uint32_t known = record_.flags;
    FillUnitsCombo(units_);
    // A units value outside the combo's items shows as item 0.
    units_->setCurrentIndex(record_.units >= 0 && record_.units < units_->count() ? record_.units : 0);
    fields_.SetPointsPerUnit(PointsPerUnit(record_.units));
    styles_->Init(CStyleListBox::kModeBorderStyles, 9, 20, 208);
    patterns_->Init(CStyleListBox::kModePatterns, GetFillPatternCount(), 20, 246);
    colour_->SetColors(table_);
    FillShadeCombo(shade_);
    FillLineWidthCombo(width_);

    // A field unknown over the selection selects no row, yet it gets a default value so that the
    // pane can still draw.
    if (known & kFieldBorderStyle)
        styles_->setCurrentRow(record_.borderStyle - 1);
    else
        record_.borderStyle = 1;
    if (known & kFieldBorderPattern)
        patterns_->setCurrentRow(record_.pattern);
    else
        record_.pattern = 0;
    if (!(known & kFieldLineColour))
        record_.colour = 0;
    colour_->setCurrentIndex(record_.colour);

    // With the pane's fixed width of 146 pixels, half is 73: clicks at x 0 to 72 pick the left
    // end, and clicks at x 73 to 145 pick the right.
    const int32_t half = caps_->width() / 2;
    caps_->Setup(IntRect{0, 0, half, caps_->height()}, IntRect{half, 0, caps_->width(), caps_->height()}, &table_);
    caps_->SetData(&record_);

    const bool leftBuilt =
        leftMenu_->AddIconItem(CapMenuStrip(true), kCapCount, kCapCellWidth, kCapCellHeight, kMenuCheckIcon,
                               kCapCommandFirst, kCapCommandLast, true) != 0;
    const bool rightBuilt =
        rightMenu_->AddIconItem(CapMenuStrip(false), kCapCount, kCapCellWidth, kCapCellHeight, kMenuCheckIcon,
                                kCapCommandFirst, kCapCommandLast, true) != 0;
    // A failed menu is reported, but the dialog still opens.
    if (!leftBuilt || !rightBuilt)
        AlertNote("Popup Initialization failed", 0);
    // Actions are made checkable so that OpenCapMenu can tick the current cap.
    for (IconMenu* menu : {leftMenu_, rightMenu_})
        for (QAction* action : menu->actions())
            action->setCheckable(true);

    fields_.SetupAll();
    fields_.BlankUnknown(known);
    ShowComboNumber(shade_, known & kFieldLineShade, record_.shade);
    ShowComboNumber(width_, known & kFieldLineWidth, record_.width);
    SetBoxState(printable_, known & kFieldPrintable ? record_.printable : kBoxMixed);
    SetBoxState(locked_, known & kFieldLocked ? record_.locked : kBoxMixed);
    SetBoxState(visible_, known & kFieldVisible ? record_.visible : kBoxMixed);
    // An endPointLock above 1 locks the right end point's fields.
    if (record_.endPointLock > 1) {
        rightAcross_->setEnabled(false);
        rightDown_->setEnabled(false);
    }
    // shown_ keeps the known fields for UnitsChosen. Flags now start at 0, so on return they hold
    // only what the user set.
    shown_ = known;
    record_.flags = 0;
    ready_ = true;
}

void CDlgLineInfo::UpdatePane()
{
    caps_->SetData(&record_);
    caps_->Redraw();
}

void CDlgLineInfo::OpenCapMenu(QPoint screenPoint, bool leftEnd)
{
    IconMenu* menu = leftEnd ? leftMenu_ : rightMenu_;
    // menuEnd_ is 1 for the left end, 2 for the right, and 0 when no menu is open.
    menuEnd_ = leftEnd ? 1 : 2;
    const int32_t cap = leftEnd ? record_.leftCap : record_.rightCap;
    for (QAction* action : menu->actions())
        action->setChecked(MenuGetCommandId(action) == kCapCommandFirst + uint32_t(cap));
    menu->popup(screenPoint);
}

bool CDlgLineInfo::CapCommand(uint32_t id)
{
    // A command is refused when no cap menu was opened or its id lies outside the cap range.
    if (menuEnd_ == 0 || id < kCapCommandFirst || id > kCapCommandLast)
        return false;
    const int32_t cap = int32_t(id - kCapCommandFirst);
    if (menuEnd_ == 1) {
        record_.leftCap = cap;
        record_.flags |= kFieldLeftSide;
    } else {
        record_.rightCap = cap;
        record_.flags |= kFieldRightSide;
    }
    // Cleared so that a later command without a newly opened menu is refused.
    menuEnd_ = 0;
    UpdatePane();
    return true;
}

void CDlgLineInfo::UnitsChosen(int index)
{
    // Picking the unit already in use does nothing.
    if (index < 0 || index == record_.units)
        return;
    record_.units = index;
    fields_.SetPointsPerUnit(PointsPerUnit(index));
    record_.flags |= kFieldUnitsChanged;
    // Fields the user has set are added to shown_, so the lengths shown again in the new unit
    // include them rather than blanks.
    shown_ |= record_.flags;
    const bool wasReady = ready_;
    // ready_ is cleared while the edits are rewritten and restored after, so handlers that test it
    // ignore the rewrite.
    ready_ = false;
    fields_.ShowLengths(shown_);
    ready_ = wasReady;
}

void CDlgLineInfo::BoxClicked(QCheckBox* box, uint32_t bit)
{
    // Clicks are recorded only after Open has finished.
    if (ready_)
        NoteBoxClick(box, bit, &record_.flags);
}

void CDlgLineInfo::accept()
{
    // A width or shade is a whole number from 0 to 100, as Other Width and
    // Other Shade take it: the line keeps whole widths only, so a width of
    // 0.5 is refused rather than kept as 0.
    if (!TakeComboNumber(width_, kFieldLineWidth, &record_.flags, 0, 100, &record_.width) ||
        !TakeComboNumber(shade_, kFieldLineShade, &record_.flags, 0, 100, &record_.shade))
        return;
    // These run only once both combos pass; a refusal returns above and leaves the dialog open.
    record_.printable = BoxState(printable_);
    record_.locked = BoxState(locked_);
    record_.visible = BoxState(visible_);
    record_.units = units_->currentIndex();
    QDialog::accept();
}
