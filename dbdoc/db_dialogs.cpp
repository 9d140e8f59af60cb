/*
 * Builds the database window's dialogs: Find One (also used for Find All and Default Card Info),
 * Query, Search All Fields, Sorting Criteria, Name Custom Fields, Bulk Mail Sorting and
 * Preferences. Each dialog is loaded by a Set call from a header block or structure and returns
 * its edits through a matching Get call, copying fixed-size CP-1252 text slots with zero padding.
 * Find One and Search All Fields also run as single modeless windows. ShowModeless creates or
 * reuses the one instance held in a QPointer and reloads it from the current document's header.
 * That instance closes and deletes itself when accepted or rejected, which clears the pointer.
 */
#include "dbdoc/db_dialogs.h"

#include <algorithm>
#include <cstring>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "database/data_file.h"
#include "database/merge_text.h"
#include "database/open_database_registry.h"
#include "database/record_file_format.h"
#include "dbdoc/cdb_document.h"
#include "dbdoc/field_form.h"
#include "dialogs/filtered_edit.h"
#include "dialogs/object_dialog_kit.h"
#include "foundation/byte_order.h"
#include "foundation/cp1252.h"

namespace {

// The single modeless Find One window. QPointer turns null once the dialog is deleted, so
// ShowModeless and Open never reach a dead window.
QPointer<CDlgFindOne> g_findOne;

// A window manager cuts a title that is wider than its window: a small
// dialog is made wide enough for its title and the title bar's buttons.
void FitTitle(QDialog* dialog)
{
    QFont font = dialog->font();
    font.setBold(true);
    // The title is measured in bold; the fixed extra width leaves room for the title bar's
    // buttons. A larger minimum already set is kept.
    const int needed = QFontMetrics(font).horizontalAdvance(dialog->windowTitle()) + 150;
    dialog->setMinimumWidth(std::max(dialog->minimumWidth(), needed));
}

// The single modeless Search All Fields window, tracked like g_findOne.
QPointer<CDlgSearchAllFields> g_searchAll;

// Button ids of the Find One dialog.
constexpr int32_t kIdPrev = 1093;
constexpr int32_t kIdNext = 1092;
constexpr int32_t kIdActiveRecord = 1095;

// Zero-fills all size bytes of out, then copies at most min(text length, limit, size - 1) bytes,
// so out ends in a zero when size is at least 1. For example, 300 characters with limit 255 and
// size 256 copy 255 bytes and leave byte 255 zero.
void CopyText(char* out, size_t size, const std::string& text, size_t limit)
{
    std::memset(out, 0, size);
    std::memcpy(out, text.data(), std::min({text.size(), limit, size - 1}));
}

// Reads a fixed slot that may lack a terminator: stops at the first zero byte or after size bytes,
// whichever comes first.
std::string SlotText(const uint8_t* slot, size_t size)
{
    const auto* text = reinterpret_cast<const char*>(slot);
    return std::string(text, strnlen(text, size));
}

// With withNone, "None" takes index 0 and every field column moves down by one. The sort combos
// rely on this offset.
void FillFieldCombo(QComboBox* combo, bool withNone)
{
    if (withNone)
        combo->addItem("None");
    for (int32_t column = 0; column < kEntryColumnCount; ++column)
        combo->addItem(ColumnFieldName(column));
}

}  // namespace

// Display name of an entry column, taken from its field id and converted from CP-1252.
QString ColumnFieldName(int32_t column)
{
    char name[kFieldTypeNameSize] = {};
    FieldTypeName(FieldIdByIndex(column), name, true, true);
    return Cp1252ToQString(name);
}

// ---- Find One ----

CDlgFindOne::CDlgFindOne(int32_t mode, QWidget* parent) : QDialog(parent), mode_(mode)
{
    // One class serves three modes. The switch at the end relabels and hides buttons to suit the
    // mode.
    setWindowTitle("Find One");
    auto* outer = new QVBoxLayout(this);
    auto* form = new QWidget(this);
    BuildFieldForm(form, FieldEditKind::Text, edits_, labels_);
    // Each edit accepts up to 255 characters, matching the 256-byte value slots with their
    // terminator.
    for (CFilteredEdit* edit : edits_)
        edit->Setup(QString(), 255, QString(), 0, nullptr);
    outer->addWidget(form);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton("OK", this);
    cancel_ = new QPushButton("Cancel", this);
    prev_ = new QPushButton("Prev", this);
    next_ = new QPushButton("Next", this);
    active_ = new QPushButton("Active Record", this);
    for (QPushButton* b : {ok_, cancel_, prev_, next_, active_}) {
        // Only OK may be the default button, so Enter never triggers Prev, Next or Active Record.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    ok_->setDefault(true);
    outer->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &CDlgFindOne::accept);
    connect(cancel_, &QPushButton::clicked, this, &CDlgFindOne::reject);
    connect(prev_, &QPushButton::clicked, this, [this] { Search(kFindBackward); });
    connect(next_, &QPushButton::clicked, this, [this] { Search(kFindForward); });
    // Active Record copies the current record's fields into the edits. The search values in the
    // document are not touched.
    connect(active_, &QPushButton::clicked, this, [this] { FillFromActiveRecord(); });

    switch (mode_) {
    case kFindOne:
        ok_->setText("Find");
        cancel_->setText("Close");
        active_->hide();
        break;
    case kFindAll:
        ok_->setText("Find All");
        setWindowTitle("Find All");
        prev_->hide();
        next_->hide();
        active_->hide();
        break;
    case kDefaultCardInfo:
        setWindowTitle("Default Card Info");
        prev_->hide();
        next_->hide();
        // Default Card Info can copy from a record only when a data file is open when the dialog
        // is built.
        active_->setEnabled(GetCurrentDataFile() != nullptr);
        break;
    default:
        // An unknown mode falls back to Find One, but with OK hidden, so only the Prev, Next and
        // Cancel buttons work.
        mode_ = kFindOne;
        ok_->hide();
        break;
    }
}

CDlgFindOne::~CDlgFindOne()
{
    // Clears the shared pointer only when it refers to this dialog, so a separate modal instance
    // leaves the modeless one tracked.
    if (g_findOne == this)
        g_findOne = nullptr;
}

// Ids 1 and 2 name OK and Cancel. The others are the kId constants above; any other id gives null.
QPushButton* CDlgFindOne::Button(int32_t id) const
{
    switch (id) {
    case 1: return ok_;
    case 2: return cancel_;
    case kIdPrev: return prev_;
    case kIdNext: return next_;
    case kIdActiveRecord: return active_;
    default: return nullptr;
    }
}

void CDlgFindOne::SetFields(const char values[kEntryColumnCount][256], const uint8_t* names, uint8_t dateOrder)
{
    // dateOrder is stored for later use; this method does not use it for display.
    dateOrder_ = dateOrder;
    for (int32_t column = 0; column < kEntryColumnCount; ++column) {
        std::memcpy(values_[column], values[column], 256);
        // Forces a terminator even when the caller's 256-byte slot has none.
        values_[column][255] = 0;
        edits_[column]->setText(Cp1252ToQString(values_[column]));
    }
    // names holds six 32-byte custom-field slots. An empty or placeholder name, or a null names
    // pointer, shows the default label for that custom field.
    for (int32_t i = 0; i < 6; ++i) {
        const std::string name = names ? SlotText(names + 32 * i, 32) : std::string();
        if (!name.empty() && !IsCustomNamePlaceholder(name.c_str()))
            ShowCustomLabel(labels_[i], Cp1252ToQString(name));
        else
            SetCustomLabelText(labels_[i], i);
    }
}

// Copies each edit into values_, clipped to 255 bytes. Every path that reads values_ runs this
// first.
void CDlgFindOne::TakeTexts()
{
    for (int32_t column = 0; column < kEntryColumnCount; ++column)
        CopyText(values_[column], 256, QStringToCp1252(edits_[column]->text()), 255);
}

void CDlgFindOne::GetFields(char values[kEntryColumnCount][256]) const
{
    // Only Default Card Info returns full 255-byte values. The search modes clip to 40 bytes, the
    // size of a header find slot.
    const size_t limit = mode_ == kDefaultCardInfo ? 255 : 40;
    for (int32_t column = 0; column < kEntryColumnCount; ++column)
        CopyText(values[column], 256, values_[column], limit);
}

// Widens the header's 40-byte find slots into 256-byte strings before loading them. A slot with no
// zero byte yields all 40 characters.
void CDlgFindOne::SetFields40(const uint8_t* values, const uint8_t* names, uint8_t dateOrder)
{
    char wide[kEntryColumnCount][256] = {};
    for (int32_t column = 0; column < kEntryColumnCount; ++column)
        CopyText(wide[column], 256, SlotText(values + 40 * column, 40), 40);
    SetFields(wide, names, dateOrder);
}

void CDlgFindOne::GetFields40(uint8_t* values) const
{
    // A slot of 40 bytes holds 40 characters when it needs no terminator.
    for (int32_t column = 0; column < kEntryColumnCount; ++column) {
        // A value of exactly 40 characters fills its slot with no terminator; shorter values are
        // zero-padded.
        const size_t length = std::min<size_t>(std::strlen(values_[column]), 40);
        std::memset(values + 40 * column, 0, 40);
        std::memcpy(values + 40 * column, values_[column], length);
    }
}

// Writes the typed values into the current document's find slots, then runs the search there.
// Without a document nothing happens.
void CDlgFindOne::Search(int32_t direction)
{
    TakeTexts();
    CDBDocument* document = CurrentDbDocument();
    if (!document)
        return;
    GetFields40(document->Header() + dbh::kFindValues);
    document->FindOne(direction);
}

void CDlgFindOne::FillFromActiveRecord()
{
    DataFile* data = GetCurrentDataFile();
    if (!data)
        return;
    for (int32_t column = 0; column < kEntryColumnCount; ++column) {
        char text[256] = {};
        // Each column's display text from the active record replaces the edit's text. The values_
        // copy is updated only on the next TakeTexts.
        data->GetFieldDisplayText(FieldIdByIndex(column), false, text);
        edits_[column]->setText(Cp1252ToQString(text));
    }
}

void CDlgFindOne::accept()
{
    TakeTexts();
    // Find One searches from the first record and then destroys itself. The other modes stay
    // alive, so the caller can read GetFields after exec returns.
    if (mode_ == kFindOne) {
        Search(kFindFromFirst);
        close();
        deleteLater();
        return;
    }
    QDialog::accept();
}

void CDlgFindOne::reject()
{
    if (mode_ == kFindOne) {
        close();
        deleteLater();
        return;
    }
    QDialog::reject();
}

// Gives the modeless Find One window, or null when none is open.
CDlgFindOne* CDlgFindOne::Open() { return g_findOne.data(); }

void CDlgFindOne::ShowModeless(QWidget* parent)
{
    CDBDocument* document = CurrentDbDocument();
    // Only one Find One window exists. A second call reuses it and reloads it from the current
    // document.
    if (!g_findOne) {
        g_findOne = new CDlgFindOne(kFindOne, parent);
        g_findOne->setModal(false);
    }
    // The find values, custom field names and date order come from fixed offsets in the document
    // header.
    if (document)
        g_findOne->SetFields40(document->Header() + dbh::kFindValues, document->Header() + dbh::kCustomNames,
                               document->Header()[dbh::kVerification]);
    g_findOne->show();
    g_findOne->raise();
    g_findOne->activateWindow();
    // The sort toolbar is refreshed after the window appears.
    if (document)
        document->UpdateSortToolBar();
}

// ---- Query ----

const char* const kQueryOperators[kQueryOperatorCount] = {
    "Starts With",   "Ends With",     "Contains",       "Does Not Contain",       "Is Greater Than",        "Is Less Than",
    "Length Equals", "Length does not Equal", "Length is Greater Than", "Length is Less Than", "Is Blank", "Is not Blank",
};

// The operator list order is stored as a byte in the query block, so changing kQueryOperators
// changes the meaning of stored queries.
CDlgQuery::CDlgQuery(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Query");
    FitTitle(this);
    auto* outer = new QVBoxLayout(this);
    auto* group = new QGroupBox("Find Records if:", this);
    auto* row = new QHBoxLayout(group);
    field_ = new QComboBox(group);
    operator_ = new QComboBox(group);
    value_ = new QLineEdit(group);
    // 62 characters leaves room for a terminator in the stored value slot.
    value_->setMaxLength(62);
    FillFieldCombo(field_, false);
    for (const char* op : kQueryOperators)
        operator_->addItem(op);
    row->addWidget(field_);
    row->addWidget(operator_);
    row->addWidget(value_, 1);
    outer->addWidget(group);
    outer->addWidget(OkCancelBox(this));
    connect(operator_, &QComboBox::activated, this, &CDlgQuery::OperatorChosen);
}

void CDlgQuery::OperatorChosen(int index)
{
    // Indexes 10 and 11 are "Is Blank" and "Is not Blank", which take no value, so the value edit
    // is disabled for them.
    value_->setEnabled(index < 10);
}

// The whole block is kept in block_, so bytes this dialog does not edit go back unchanged through
// GetData.
void CDlgQuery::SetData(const uint8_t* block)
{
    std::memcpy(block_, block, kQueryBlockSize);
    const int32_t op = block_[dbh::kQueryOperator - kQueryBlockOffset];
    // An operator byte out of range, such as 0xFF, leaves no operator selected (index -1).
    operator_->setCurrentIndex(op < kQueryOperatorCount ? op : -1);
    char text[dbh::kQueryValueSize] = {};
    std::memcpy(text, block_ + (dbh::kQueryValue - kQueryBlockOffset), dbh::kQueryValueSize - 1);
    value_->setText(Cp1252ToQString(text));
    const int32_t column = FieldIndexOfId(GetU16LE(block_ + (dbh::kQueryField - kQueryBlockOffset)), 0);
    // An unknown field id falls back to the first column.
    field_->setCurrentIndex(column >= 0 && column < kEntryColumnCount ? column : 0);
    // A stored "Is Blank" query has no value to edit.
    value_->setEnabled(operator_->currentIndex() < 10);
}

void CDlgQuery::GetData(uint8_t* block)
{
    // With no field selected, column 0 is stored.
    const int32_t column = std::max(field_->currentIndex(), 0);
    PutU16LE(block_ + (dbh::kQueryField - kQueryBlockOffset), uint16_t(FieldIdByIndex(column)));
    // No selected operator is stored as 0xFF, which SetData reads back as no selection.
    block_[dbh::kQueryOperator - kQueryBlockOffset] = uint8_t(operator_->currentIndex() < 0 ? 0xFF : operator_->currentIndex());
    uint8_t* value = block_ + (dbh::kQueryValue - kQueryBlockOffset);
    std::memset(value, 0, dbh::kQueryValueSize);
    const std::string text = QStringToCp1252(value_->text());
    // Text beyond 62 bytes is dropped; the slot was zero-filled first, so the value keeps a
    // terminator.
    std::memcpy(value, text.data(), std::min<size_t>(text.size(), 62));
    std::memcpy(block, block_, kQueryBlockSize);
}

// ---- Search All Fields ----

CDlgSearchAllFields::CDlgSearchAllFields(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Search All Fields");
    FitTitle(this);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel("Search all fields for :", this));
    text_ = new QLineEdit(this);
    text_->setMaxLength(62);
    outer->addWidget(text_);
    auto* row = new QHBoxLayout;
    auto* all = new QPushButton("Search All", this);
    search_ = new QPushButton("Search", this);
    auto* cancel = new QPushButton("Cancel", this);
    all->setDefault(true);
    row->addWidget(all);
    row->addWidget(search_);
    row->addWidget(cancel);
    outer->addLayout(row);
    connect(all, &QPushButton::clicked, this, &CDlgSearchAllFields::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgSearchAllFields::reject);
    // Search keeps the dialog open and searches from the first record with the text written into
    // the header. kind_ 1 marks this path, 2 marks Search All.
    connect(search_, &QPushButton::clicked, this, [this] {
        kind_ = 1;
        if (CDBDocument* document = CurrentDbDocument()) {
            GetData(document->Header());
            document->SearchAllFields(kFindFromFirst);
        }
    });
}

CDlgSearchAllFields::~CDlgSearchAllFields()
{
    if (g_searchAll == this)
        g_searchAll = nullptr;
}

// Reads 62 bytes of the header's search text slot into a zeroed buffer.
void CDlgSearchAllFields::SetData(const uint8_t* header)
{
    char text[dbh::kSearchTextSize] = {};
    std::memcpy(text, header + dbh::kSearchText, 62);
    text_->setText(Cp1252ToQString(text));
}

void CDlgSearchAllFields::GetData(uint8_t* header) const
{
    const std::string text = QStringToCp1252(text_->text());
    std::memset(header + dbh::kSearchText, 0, dbh::kSearchTextSize);
    // Zero-fills the whole slot, then writes at most 62 bytes of the CP-1252 text.
    std::memcpy(header + dbh::kSearchText, text.data(), std::min<size_t>(text.size(), 62));
}

void CDlgSearchAllFields::accept()
{
    // Search All hands the typed text straight to the document instead of writing it into the
    // header, then closes and deletes the dialog.
    kind_ = 2;
    if (CDBDocument* document = CurrentDbDocument())
        document->ApplySearchAll(QStringToCp1252(text_->text()));
    close();
    deleteLater();
}

void CDlgSearchAllFields::reject()
{
    // deleteLater runs the destructor, which clears g_searchAll so the next ShowModeless builds a
    // new window.
    close();
    deleteLater();
}

CDlgSearchAllFields* CDlgSearchAllFields::Open() { return g_searchAll.data(); }

void CDlgSearchAllFields::ShowModeless(QWidget* parent)
{
    // Reuses the existing window; only its text is reloaded from the current document's header.
    if (!g_searchAll)
        g_searchAll = new CDlgSearchAllFields(parent);
    if (CDBDocument* document = CurrentDbDocument())
        g_searchAll->SetData(document->Header());
    g_searchAll->show();
    g_searchAll->raise();
    g_searchAll->activateWindow();
}

// ---- Sorting Criteria ----

CDlgSortCriteria::CDlgSortCriteria(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Sorting Criteria");
    FitTitle(this);
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* labels[3] = {"First :", "Second :", "Third :"};
    for (int32_t i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(labels[i], this), i, 0);
        combos_[i] = new QComboBox(this);
        FillFieldCombo(combos_[i], true);
        grid->addWidget(combos_[i], i, 1);
    }
    outer->addLayout(grid);
    order_ = new QButtonGroup(this);
    auto* ascending = new QRadioButton("Ascending Order", this);
    auto* descending = new QRadioButton("Descending Order", this);
    order_->addButton(ascending, 0);
    order_->addButton(descending, 1);
    // Ascending is checked by default; SetData replaces it from the sort structure.
    ascending->setChecked(true);
    outer->addWidget(ascending);
    outer->addWidget(descending);
    outer->addWidget(OkCancelBox(this));
}

// The whole SortSpec is kept, so fields this dialog does not show go back unchanged through
// GetData.
void CDlgSortCriteria::SetData(const SortSpec& order)
{
    sortOrder_ = order;
    for (int32_t i = 0; i < 3; ++i) {
        const uint16_t id = order.fields[i];
        // Combo index is column + 1 because of the "None" entry. For example, a field in column 2
        // selects index 3, and dbsort::kNone or an unknown id selects index 0.
        const int32_t column = id == dbsort::kNone ? -1 : FieldIndexOfId(id, 0);
        combos_[i]->setCurrentIndex(column >= 0 && column < kEntryColumnCount ? column + 1 : 0);
    }
    SetDescending(order.descending != 0);
}

void CDlgSortCriteria::SetDescending(bool on)
{
    // Button id 1 is Descending and 0 is Ascending, as added in the constructor.
    order_->button(on ? 1 : 0)->setChecked(true);
}

void CDlgSortCriteria::GetData(SortSpec* order) const
{
    *order = sortOrder_;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t entry = combos_[i]->currentIndex();
        // Index 0 ("None") and no selection both store dbsort::kNone; index n stores the field of
        // column n - 1.
        order->fields[i] = entry <= 0 ? dbsort::kNone : uint16_t(FieldIdByIndex(entry - 1));
    }
    order->descending = order_->checkedId() == 1 ? 1 : 0;
}

// ---- Name Custom Fields ----

CDlgNameCustomFields::CDlgNameCustomFields(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Name Custom Fields");
    FitTitle(this);
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int32_t i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(QString("Custom Field %1").arg(i + 1), this), i, 0);
        edits_[i] = new QLineEdit(this);
        // A custom name slot is 32 bytes; 31 characters leave room for its terminator.
        edits_[i]->setMaxLength(31);
        grid->addWidget(edits_[i], i, 1);
    }
    outer->addLayout(grid);
    outer->addWidget(OkCancelBox(this));
    edits_[0]->setFocus();
}

void CDlgNameCustomFields::SetNames(const uint8_t* names)
{
    for (int32_t i = 0; i < 6; ++i)
        edits_[i]->setText(Cp1252ToQString(SlotText(names + 32 * i, 31)));
    edits_[0]->selectAll();
}

void CDlgNameCustomFields::GetNames(uint8_t* names) const
{
    for (int32_t i = 0; i < 6; ++i) {
        const std::string text = QStringToCp1252(edits_[i]->text());
        std::memset(names + 32 * i, 0, 32);
        // The slot is zeroed first, so every stored name ends in a zero.
        std::memcpy(names + 32 * i, text.data(), std::min<size_t>(text.size(), 31));
    }
}

// ---- Bulk Mail Sorting ----

CDlgBulkMailSort::CDlgBulkMailSort(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Bulk Mail Sorting");
    FitTitle(this);
    auto* outer = new QVBoxLayout(this);
    // Neither button starts checked: GetMode returns 0 until SetMode or the user picks one.
    group_ = new QButtonGroup(this);
    auto* first = new QRadioButton("First Class Bulk Mail Presort", this);
    auto* standard = new QRadioButton("Standard Mail (A) Presort", this);
    group_->addButton(first, 0);
    group_->addButton(standard, 1);
    outer->addWidget(first);
    outer->addWidget(standard);
    outer->addWidget(OkCancelBox(this));
}

void CDlgBulkMailSort::SetMode(int32_t mode)
{
    // Mode 1 checks First Class and mode 2 checks Standard Mail. Values outside 1..2 are clamped,
    // so 0 selects First Class and 5 selects Standard Mail.
    group_->button(std::clamp(mode - 1, 0, 1))->setChecked(true);
}

int32_t CDlgBulkMailSort::GetMode() const
{
    const int32_t id = group_->checkedId();
    // Button ids 0 and 1 map back to modes 1 and 2; with nothing checked the result is 0.
    return id < 0 ? 0 : id + 1;
}

// ---- Preferences ----

CDlgDBPreferences::CDlgDBPreferences(QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Preferences");
    FitTitle(this);
    auto* outer = new QVBoxLayout(this);
    deleteIndex_ = new QCheckBox("Delete the Index file after a database closing", this);
    outer->addWidget(deleteIndex_);
    // Kept in the block but not offered: they pass through unchanged.
    fastFind_ = new QCheckBox("Fast Find", this);
    fastFind_->hide();
    verification_ = new QButtonGroup(this);
    for (int32_t i = 0; i < 3; ++i) {
        sortCombos_[i] = new QComboBox(this);
        FillFieldCombo(sortCombos_[i], true);
        sortCombos_[i]->hide();
    }
    outer->addWidget(OkCancelBox(this));
}

void CDlgDBPreferences::SetData(const uint8_t* block)
{
    // block_ keeps the whole block so GetData can return the bytes this dialog does not show.
    std::memcpy(block_, block, sizeof block_);
    // The first 16-bit little-endian word is the delete-index flag, and the word at byte 14 is the
    // fast-find flag.
    deleteIndex_->setChecked(GetU16LE(block_) != 0);
    fastFind_->setChecked(GetU16LE(block_ + 14) != 0);
}

void CDlgDBPreferences::GetData(uint8_t* block) const
{
    uint8_t out[24];
    std::memcpy(out, block_, sizeof out);
    // Only the first word is rewritten; the other bytes of the 24 come back as SetData received
    // them, fast-find included.
    PutU16LE(out, deleteIndex_->isChecked() ? 1 : 0);
    std::memcpy(block, out, sizeof out);
}
