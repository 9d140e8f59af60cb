/*
 * Holds the two-sided pairing list and the Import database dialog that owns its data. The dialog
 * keeps two ImportEntry vectors, left_ for the columns of the record the reader stands on and
 * right_ for the database fields, and hands the list pointers to them. The list paints each row
 * through a delegate and changes those vectors in place on mouse and key input. SetData comes
 * before Open: it puts the reader on record 1 and stores the names and counts that Open shows.
 * After Open, a new record number or delimiter re-reads the reader and rebuilds the left texts,
 * and GetData turns the rows into a field-to-column order.
 */
#include "dbdoc/import_db_dialog.h"

#include <algorithm>
#include <cstring>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "dbdoc/column_names.h"
#include "dbdoc/export_report_db_dialogs.h"
#include "dialogs/filtered_edit.h"
#include "dialogs/object_dialog_kit.h"
#include "dialogs/up_down_buttons.h"
#include "foundation/cp1252.h"
#include "foundation/import_reader.h"
#include "resources/artwork_resources.h"

namespace {

// Caps both the spin buttons and the clamp in RefreshFromReader; its five digits match the record
// edit's maximum length.
constexpr int32_t kMostRecord = 32767;

// The whole buffer is zeroed before at most 31 bytes are copied, so the text always ends in a NUL
// and longer text is cut to 31 characters.
void PutText(ImportEntry* entry, const char* text)
{
    std::memset(entry->text, 0, sizeof entry->text);
    std::strncpy(entry->text, text, sizeof entry->text - 1);
}

// Paints one row in three parts: the column text on the left, a raised strip in the middle and the
// field name on the right. Only the side that LeftActive names takes the selection colours.
class ImportRowDelegate : public QStyledItemDelegate {
public:
    explicit ImportRowDelegate(CImportFieldListBox* list)
        : QStyledItemDelegate(list), list_(list), marker_(LoadResourceBitmap(133).convertToFormat(QImage::Format_RGB32))
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int32_t row = index.row();
        const auto* left = list_->Left();
        const auto* right = list_->Right();
        // Nothing is painted for a row that either vector lacks, or before SetEntries has given
        // the vectors.
        if (!left || !right || row < 0 || row >= int32_t(left->size()) || row >= int32_t(right->size()))
            return;
        const ImportEntry& l = (*left)[row];
        const ImportEntry& r = (*right)[row];
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        const QRect whole = option.rect;
        // With a viewport 400 pixels wide, MiddleLeft is 400/2 - 18/2 = 191: the left part ends
        // before 191, the strip covers 191 to 208, and the right part runs from 209 to the row's
        // right edge inclusive.
        const QRect leftPart(whole.left(), whole.top(), list_->MiddleLeft() - whole.left(), whole.height());
        const QRect middle(list_->MiddleLeft(), whole.top(), CImportFieldListBox::kMiddleWidth, whole.height());
        const QRect rightPart(list_->MiddleRight(), whole.top(), whole.right() - list_->MiddleRight() + 1,
                              whole.height());
        painter->save();
        // A skipped left column is drawn in red whether or not it is selected. The lit side gets a
        // dotted rectangle, inset by one pixel at the right and bottom so that it stays inside its
        // part.
        const auto part = [&](const QRect& rect, const ImportEntry& e, bool active, bool skipped) {
            const bool lit = selected && active;
            painter->fillRect(rect, pal.color(lit ? QPalette::Highlight : QPalette::Base));
            painter->setPen(skipped ? QColor(255, 0, 0) : pal.color(lit ? QPalette::HighlightedText : QPalette::Text));
            painter->drawText(rect.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                              Cp1252ToQString(std::string_view(e.text, strnlen(e.text, sizeof e.text))));
            if (lit) {
                painter->setPen(QPen(pal.color(QPalette::HighlightedText), 1, Qt::DotLine));
                painter->drawRect(rect.adjusted(0, 0, -1, -1));
            }
        };
        part(leftPart, l, list_->LeftActive(), l.number == 0);
        // The right side is never drawn as skipped.
        part(rightPart, r, !list_->LeftActive(), false);
        // The middle strip, raised, with the pairing mark of a used column.
        const QColor face = pal.color(QPalette::Button);
        painter->fillRect(middle, face);
        painter->setPen(Qt::white);
        painter->drawLine(middle.left() + 1, middle.top(), middle.left() + 1, middle.bottom());
        painter->drawLine(middle.left() + 2, middle.top(), middle.left() + 2, middle.bottom());
        // The marker is drawn only on used columns, centred in the strip.
        if (l.number != 0 && !marker_.isNull()) {
            // Bitmap 133 combined with SRCAND: its white leaves the strip.
            const QPoint at(middle.left() + (middle.width() - marker_.width()) / 2,
                            middle.top() + (middle.height() - marker_.height()) / 2);
            painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
            painter->drawImage(at, marker_);
        }
        // Undoes the pen and the composition mode so that the next row starts from the painter's
        // own state.
        painter->restore();
    }

private:
    CImportFieldListBox* list_;
    QImage marker_;  // the field-order marker, 8 x 7
};

}  // namespace

// --- The pairing list -----------------------------------------------------------

CImportFieldListBox::CImportFieldListBox(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("importFields"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The delegate is parented to the list and is deleted with it.
    setItemDelegate(new ImportRowDelegate(this));
}

// Only the pointers are kept. The caller owns the vectors, which must outlive the list, and every
// paint and edit goes through them.
void CImportFieldListBox::SetEntries(std::vector<ImportEntry>* left, std::vector<ImportEntry>* right)
{
    left_ = left;
    right_ = right;
}

// Signals are blocked while the items are cleared and re-added. The items are blank placeholders,
// because the delegate paints from the vectors. The current row survives only when it still fits.
void CImportFieldListBox::SetRows(int32_t rows)
{
    const QSignalBlocker quiet(this);
    const int32_t current = currentRow();
    clear();
    rows_ = rows;
    for (int32_t i = 0; i < rows; ++i)
        addItem(QString());
    if (current >= 0 && current < rows)
        setCurrentRow(current);
}

int32_t CImportFieldListBox::MiddleLeft() const { return viewport()->width() / 2 - kMiddleWidth / 2; }

// A row of -1, which indexAt gives below the last row, is ignored. A press on the left starts a
// selection drag; a press on the right records the row as the field being carried.
void CImportFieldListBox::PressAt(bool leftSide, int32_t row)
{
    if (row < 0 || row >= rows_)
        return;
    activeLeft_ = leftSide;
    setCurrentRow(row);
    leftDragging_ = leftSide;
    rightDragging_ = !leftSide;
    rightSource_ = leftSide ? -1 : row;
    viewport()->update();
}

// Does nothing unless a press started a drag, or when the pointer is outside the rows.
void CImportFieldListBox::DragTo(int32_t row)
{
    if (row < 0 || row >= rows_ || (!leftDragging_ && !rightDragging_))
        return;
    // On the left the selection follows; on the right the field travels
    // with it, one row at a time.
    if (rightDragging_ && right_ && rightSource_ >= 0) {
        // Adjacent entries are swapped one step at a time. For example, a field carried from row 1
        // to row 4 is swapped 1↔2, 2↔3 and 3↔4, so it lands on row 4 and the fields that were on
        // rows 2 to 4 move up to rows 1 to 3.
        const int32_t step = row > rightSource_ ? 1 : -1;
        while (rightSource_ != row) {
            std::swap((*right_)[rightSource_], (*right_)[rightSource_ + step]);
            rightSource_ += step;
        }
    }
    setCurrentRow(row);
    viewport()->update();
}

// Ends both drags, so later moves do nothing until the next press.
void CImportFieldListBox::Release()
{
    leftDragging_ = false;
    rightDragging_ = false;
    rightSource_ = -1;
}

// Always makes the left side active, even for a double-click on the right, where only the
// highlight changes. On the left the mark flips between 0 (skip) and 1.
void CImportFieldListBox::DoubleClickAt(bool leftSide, int32_t row)
{
    activeLeft_ = true;
    if (leftSide && left_ && row >= 0 && row < int32_t(left_->size())) {
        ImportEntry& e = (*left_)[row];
        e.number = e.number > 0 ? 0 : 1;
    }
    viewport()->update();
}

bool CImportFieldListBox::ToggleSkip()
{
    const int32_t row = currentRow();
    if (!left_ || row < 0 || row >= int32_t(left_->size()))
        return false;
    // Shares the mouse's flip, so the keyboard and the mouse change a column the same way.
    DoubleClickAt(true, row);
    return true;
}

bool CImportFieldListBox::MoveField(int32_t step)
{
    const int32_t row = currentRow();
    const int32_t to = row + step;
    // A move past either end is refused. For example, row 0 with step -1 gives to = -1 and returns
    // false.
    if (!right_ || row < 0 || to < 0 || to >= rows_ || to >= int32_t(right_->size()))
        return false;
    std::swap((*right_)[size_t(row)], (*right_)[size_t(to)]);
    // The field moved is the one highlighted, as while it is dragged.
    activeLeft_ = false;
    setCurrentRow(to);
    viewport()->update();
    return true;
}

void CImportFieldListBox::keyPressEvent(QKeyEvent* event)
{
    const bool control = event->modifiers() & Qt::ControlModifier;
    // Space, with no modifier besides the keypad flag, and Ctrl+Up and Ctrl+Down are consumed even
    // when nothing changes; every other key reaches QListWidget's own navigation.
    if (event->key() == Qt::Key_Space && !(event->modifiers() & ~Qt::KeypadModifier)) {
        ToggleSkip();
        return;
    }
    if (control && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        MoveField(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    QListWidget::keyPressEvent(event);
}

void CImportFieldListBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Presses are not passed on to QListWidget, so the selection changes only through PressAt. The
    // strip and everything to its right count as the right side.
    if (event->button() == Qt::LeftButton)
        PressAt(at.x() < MiddleLeft(), indexAt(at).row());
}

void CImportFieldListBox::mouseMoveEvent(QMouseEvent* event) { DragTo(indexAt(event->position().toPoint()).row()); }

void CImportFieldListBox::mouseReleaseEvent(QMouseEvent*) { Release(); }

void CImportFieldListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    DoubleClickAt(at.x() < MiddleLeft(), indexAt(at).row());
}


// --- The dialog -----------------------------------------------------------

CDlgImportDB::CDlgImportDB(QWidget* parent) : OpeningDialog("Import database", "importDbDialog", parent)
{
    list_ = new CImportFieldListBox(this);
    // The list works directly on the dialog's own vectors, which live as long as the dialog.
    list_->SetEntries(&left_, &right_);
    record_ = Named(new QLineEdit(this), "recordToShow");
    record_->setMaxLength(5);
    spin_ = new UpDownButtons(record_, this);
    spin_->SetRange(1, kMostRecord);
    delimiterCombo_ = Named(new QComboBox(this), "delimiter");
    // Wide enough for its longest entry, "Double Quotes AND Comma".
    delimiterCombo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    delimiterCombo_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    firstLabel_ = Named(new QLabel(this), "firstName");
    secondLabel_ = Named(new QLabel(this), "secondName");

    auto* heads = new QGridLayout;
    heads->addWidget(new QLabel(QStringLiteral("Contents of "), this), 0, 0);
    heads->addWidget(firstLabel_, 0, 1);
    heads->addWidget(new QLabel(QStringLiteral("Contents of "), this), 0, 2);
    heads->addWidget(secondLabel_, 0, 3);
    auto* leftGuide = new QLabel(QStringLiteral("Double click on a field to skip while importing"), this);
    auto* rightGuide = new QLabel(QStringLiteral("Drag the fields into the sequence you prefer for import"), this);
    leftGuide->setWordWrap(true);
    rightGuide->setWordWrap(true);
    heads->addWidget(leftGuide, 1, 0, 1, 2);
    heads->addWidget(rightGuide, 1, 2, 1, 2);
    // The list's own keys, for whoever works without a mouse.
    auto* keys = Named(new QLabel(QStringLiteral("&Fields: Space skips or uses a column; Ctrl+Up and Ctrl+Down move "
                                                 "a field"),
                                  this),
                       "importKeys");
    keys->setWordWrap(true);
    keys->setBuddy(list_);
    auto* controls = new QHBoxLayout;
    auto* recordCaption = new QLabel(QStringLiteral("Show &record :"), this);
    recordCaption->setBuddy(record_);
    controls->addWidget(recordCaption);
    controls->addWidget(record_);
    controls->addWidget(spin_);
    controls->addSpacing(20);
    auto* delimiterCaption = new QLabel(QStringLiteral("&Delimiter :"), this);
    delimiterCaption->setBuddy(delimiterCombo_);
    controls->addWidget(delimiterCaption);
    controls->addWidget(delimiterCombo_);
    controls->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heads);
    layout->addWidget(keys);
    layout->addWidget(list_, 1);
    layout->addLayout(controls);
    layout->addLayout(OkCancelRow(this));
    resize(DialogUnitsX(330), DialogUnitsY(230));

    // Both signals rebuild the rows, but RefreshFromReader returns early until Open has set
    // initialised_.
    connect(record_, &QLineEdit::textChanged, this, [this] { RefreshFromReader(); });
    connect(delimiterCombo_, &QComboBox::currentIndexChanged, this, [this] { RefreshFromReader(); });
}

void CDlgImportDB::SetData(const std::string& fileName, const std::string& secondName, int32_t fieldCount,
                           int32_t delimiter)
{
    fileName_ = fileName;
    secondName_ = secondName;
    // The field count is clamped to 0..kEntryColumnCount, so GetData and BuildRows never go past
    // the column table.
    fieldCount_ = std::clamp(fieldCount, 0, kEntryColumnCount);
    delimiter_ = delimiter;
    ImportSeekLine(1);
    {
        // Blocked so that setting the text does not start a refresh.
        const QSignalBlocker quiet(record_);
        record_->setText(QStringLiteral("1"));
    }
    BuildRows(true);
}

void CDlgImportDB::BuildRows(bool fresh)
{
    const int32_t n = ImportGetFieldCount();
    // A pairing made on a longer record stays in view on a shorter one.
    rows_ = std::max({rows_, n, fieldCount_});
    // A fresh build gives the right side the field names in order, numbered from 1, and leaves
    // every row past the field count unnumbered and empty.
    if (fresh) {
        left_.clear();
        right_.clear();
        const auto names = ColumnNames();
        for (int32_t i = 0; i < rows_; ++i) {
            ImportEntry l;
            ImportEntry r;
            if (i < fieldCount_) {
                PutText(&r, names[size_t(i)].c_str());
                r.number = int16_t(i + 1);
            }
            left_.push_back(l);
            right_.push_back(r);
        }
    }
    // Grows both vectors with default entries when a non-fresh build brings more rows.
    left_.resize(size_t(rows_));
    right_.resize(size_t(rows_));
    char field[kImportFieldSize];
    for (int32_t i = 0; i < rows_; ++i) {
        ImportEntry& l = left_[size_t(i)];
        if (l.number == 0)
            l.number = int16_t(i + 1);
        // A column the shown record does not have shows empty.
        PutText(&l, i < n && ImportGetField(i, field) ? field : "");
    }
}

void CDlgImportDB::RefreshFromReader()
{
    if (!initialised_)
        return;
    // An empty or zero entry shows record 1, and anything above kMostRecord shows record
    // kMostRecord. The combo's index is passed straight on as the reader's separator code.
    const int32_t shown = std::clamp(LeadingInteger(record_->text()), 1, kMostRecord);
    delimiter_ = delimiterCombo_->currentIndex();
    ImportSetSeparator(int16_t(delimiter_));
    ImportSeekLine(shown);
    BuildRows(false);
    list_->SetRows(rows_);
}

void CDlgImportDB::GetData(uint16_t* order, int32_t* delimiter) const
{
    // The caller's order must hold fieldCount_ entries. For example, field 3 on row 5 with a used
    // left column gives order[2] = 5; a field whose row's column is skipped stays 0.
    std::fill(order, order + fieldCount_, uint16_t(0));
    for (int32_t i = 0; i < rows_; ++i) {
        const int32_t f = right_[size_t(i)].number;
        if (f > 0 && f <= fieldCount_ && left_[size_t(i)].number >= 1)
            order[f - 1] = uint16_t(i + 1);
    }
    *delimiter = delimiter_;
}

ImportOptions CDlgImportDB::Record() const
{
    ImportOptions options;
    int32_t delimiter = 0;
    // options.matching receives fieldCount_ entries.
    GetData(options.matching, &delimiter);
    options.delimiter = int16_t(delimiter);
    return options;
}

void CDlgImportDB::Open()
{
    firstLabel_->setText(Cp1252ToQString(fileName_));
    secondLabel_->setText(Cp1252ToQString(secondName_));
    {
        // The combo is filled under a blocker, so setting its index does not refresh before the
        // rows exist.
        const QSignalBlocker quiet(delimiterCombo_);
        FillDelimiterCombo(delimiterCombo_);
        delimiterCombo_->setCurrentIndex(delimiter_);
    }
    // Resets the row count so that it starts again from this record and the field count instead of
    // from an earlier build.
    rows_ = 0;
    BuildRows(true);
    list_->SetRows(rows_);
    // Set last, so that refreshes follow only once the rows and the list are in place.
    initialised_ = true;
}
