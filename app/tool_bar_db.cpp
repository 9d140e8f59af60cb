/*
 * Builds the database tool bar: labels, three combo boxes (find, sort and insert field) and
 * command buttons. Create connects each combo's choice to the sink as a command id with a data
 * object. The document side pushes state back through RefreshFieldCombos, SetSortField,
 * SetInsertField, SetFindText and the enable calls, and each of these returns quietly if its combo
 * was never made. Item 0 of the sort list is "None", so sort index n is field column n-1, while
 * insert index n is column n.
 */
#include "app/tool_bar_db.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "app/tool_bar_buttons.h"
#include "database/field_table.h"
#include "dbdoc/cdb_document.h"
#include "foundation/cp1252.h"
#include "records/command_ids.h"

namespace {

// The position of each entry is the index sent in CChoosenFind, and SetFindText selects an entry
// by that same index.
const char* const kFindEntries[] = {"Find One", "Find All", "Search All Fields", "Query", "Show All Records"};

// Empty slots between the controls, in pixels, by slot.
int32_t GapWidth(size_t slot)
{
    // Every separator slot of kDatabaseButtons (1, 3, 5, 7, 12, 15 and 17) gets a blank here, so
    // this bar draws no separator lines. A separator added at any other slot falls to 0 and would
    // draw a line.
    switch (slot) {
    case 1:
    case 5:
    case 17:
        return 6;
    case 3:
        return 13;
    case 7:
    case 15:
        return 12;
    case 12:
        return 9;
    default:
        return 0;
    }
}

QComboBox* MakeCombo(QWidget* parent, bool editable, int32_t width)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    // With NoInsert, text typed into an editable box never becomes a list item.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setFixedWidth(width);
    // 350 / 15 allows 23 visible rows. The combo starts disabled until EnableAll turns it on.
    combo->setMaxVisibleItems(350 / 15);
    combo->setEnabled(false);
    return combo;
}

QString FieldName(int32_t column)
{
    // The buffer is zero-filled so that it reads as empty if nothing is written into it.
    char name[kFieldTypeNameSize] = {};
    FieldTypeName(FieldIdByIndex(column), name, true, false);
    return Cp1252ToQString(name);
}

}  // namespace

CToolBarDB::CToolBarDB(QWidget* parent) : QToolBar(parent)
{
    setObjectName("DatabaseBar");
    setWindowTitle("Database");
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
}

bool CToolBarDB::Create(int32_t resourceId, BarCommandSink sink)
{
    // The sink is stored before layout because every handler connected below calls it.
    sink_ = std::move(sink);
    const bool laidOut = LayOutToolBar(this, resourceId, GapWidth, [this](const ToolBarButton& b) {
        // These three ids are the label slots; each shows its table label, right-aligned next to
        // the control that follows.
        if (b.id == 33241 || b.id == 33242 || b.id == 33255) {
            auto* label = new QLabel(QString::fromLatin1(b.label), this);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            addWidget(label);
        } else if (b.id == kCmdFindCombo) {
            find_ = MakeCombo(this, true, 105);
            addWidget(find_);
        } else if (b.id == kCmdSortCombo) {
            sort_ = MakeCombo(this, false, 105);
            addWidget(sort_);
        } else if (b.id == kCmdInsertFieldCombo) {
            insert_ = MakeCombo(this, false, 90);
            addWidget(insert_);
        } else {
            AddCommandButton(this, b);
        }
    });
    // A resource that lacks any of the three combo ids fails here, even though its other slots
    // have already been added to the bar.
    if (!laidOut || !find_ || !sort_ || !insert_)
        return false;
    for (const char* entry : kFindEntries)
        find_->addItem(QString::fromLatin1(entry));
    // With no current index, the box starts empty instead of showing the first entry.
    find_->setCurrentIndex(-1);
    // The widths were made for a smaller system font: the choices show
    // whole in the font this desktop uses.
    int32_t text = 0;
    for (const char* entry : kFindEntries)
        text = std::max<int32_t>(text, find_->fontMetrics().horizontalAdvance(QString::fromLatin1(entry)));
    QStyleOptionComboBox option;
    option.initFrom(find_);
    option.editable = true;
    // The style adds the combo's frame and arrow to the widest entry plus 6 pixels of room. The
    // width can only grow past the 105 set at creation, never shrink below it.
    const QSize needed = find_->style()->sizeFromContents(
        QStyle::CT_ComboBox, &option, QSize(text + 6, find_->fontMetrics().height()), find_);
    find_->setFixedWidth(std::max(find_->width(), needed.width()));

    connect(find_, &QComboBox::activated, this, [this](int index) {
        auto data = std::make_unique<CChoosenFind>();
        data->index = index;
        data->text = QStringToCp1252(find_->itemText(index));
        if (sink_)
            sink_(kCmdFindCombo, std::move(data));
    });
    // textEdited fires only on the user's own typing, so the text that SetFindText puts in is not
    // sent back. Each keystroke sends index -1 with the whole text.
    connect(find_->lineEdit(), &QLineEdit::textEdited, this, &CToolBarDB::SendFindTyped);
    connect(sort_, &QComboBox::activated, this, [this](int index) {
        auto data = std::make_unique<CChoosenField>();
        data->index = index;
        data->text = QStringToCp1252(sort_->itemText(index));
        if (sink_)
            sink_(kCmdSortCombo, std::move(data));
    });
    connect(insert_, &QComboBox::activated, this, [this](int index) {
        // Each field column has its own command id, counted up from kCmdPlaceFieldFirst, and it is
        // sent with no data.
        if (sink_ && index >= 0)
            sink_(kCmdPlaceFieldFirst + uint32_t(index), nullptr);
    });
    RefreshFieldCombos();
    return true;
}

void CToolBarDB::SendFindTyped(const QString& text)
{
    QLineEdit* edit = find_->lineEdit();
    if (!edit || !sink_)
        return;
    auto data = std::make_unique<CChoosenFind>();
    data->index = -1;
    data->text = QStringToCp1252(text);
    // The handler may move the focus; the user goes on typing where he was.
    const int32_t cursor = edit->cursorPosition();
    const int32_t selStart = edit->selectionStart();
    const int32_t selLength = int32_t(edit->selectedText().size());
    sink_(kCmdFindCombo, std::move(data));
    edit->setFocus();
    if (selStart >= 0)
        edit->setSelection(selStart, selLength);
    else
        edit->setCursorPosition(cursor);
}

void CToolBarDB::RefreshFieldCombos()
{
    if (!sort_ || !insert_)
        return;
    // Both lists are rebuilt from the current field names. The sort list ends up with
    // kEntryColumnCount + 1 items because of "None", and neither list is left with a current
    // choice.
    sort_->clear();
    insert_->clear();
    sort_->addItem("None");
    for (int32_t column = 0; column < kEntryColumnCount; ++column) {
        const QString name = FieldName(column);
        sort_->addItem(name);
        insert_->addItem(name);
    }
    sort_->setCurrentIndex(-1);
    insert_->setCurrentIndex(-1);
}

void CToolBarDB::EnableAll(bool enable)
{
    for (QComboBox* combo : {find_, sort_, insert_})
        if (combo)
            combo->setEnabled(enable);
}

void CToolBarDB::EnableInsertField(bool enable)
{
    if (insert_)
        insert_->setEnabled(enable);
}

int32_t CToolBarDB::GetSortSelection() const
{
    // -1 when nothing is chosen or the combo does not exist.
    return sort_ ? sort_->currentIndex() : -1;
}

int32_t CToolBarDB::GetInsertFieldSelection() const
{
    return insert_ ? insert_->currentIndex() : -1;
}

std::string CToolBarDB::GetSortText() const
{
    // Returned in CP-1252, and empty when nothing is chosen.
    return sort_ && sort_->currentIndex() >= 0 ? QStringToCp1252(sort_->currentText()) : std::string();
}

std::string CToolBarDB::GetInsertFieldText() const
{
    return insert_ && insert_->currentIndex() >= 0 ? QStringToCp1252(insert_->currentText()) : std::string();
}

bool CToolBarDB::IsMissingFromInsertField(const std::string& text) const
{
    // Also true when there is no insert combo. The match is exact and case-sensitive.
    return !insert_ || insert_->findText(Cp1252ToQString(text), Qt::MatchExactly | Qt::MatchCaseSensitive) < 0;
}

void CToolBarDB::SetSortField(int32_t index)
{
    if (!sort_)
        return;
    // The bulk-mail order is the Print Bulk Mail command's, no field to
    // choose: its entry is there only while the list is in that order.
    const bool bulkMail = index == kSortByBulkMail;
    // The entry is appended only when the list holds exactly kSortByBulkMail items, so it lands at
    // that index. Any other choice removes it again, so choosing a field never leaves it behind.
    if (bulkMail && sort_->count() == kSortByBulkMail)
        sort_->addItem("Bulk Mail");
    else if (!bulkMail && sort_->count() > kSortByBulkMail)
        sort_->removeItem(kSortByBulkMail);
    sort_->setCurrentIndex(index);
}

void CToolBarDB::SetInsertField(int32_t index)
{
    if (insert_)
        insert_->setCurrentIndex(index);
}

void CToolBarDB::SetFindText(int32_t index, const std::string& text)
{
    if (!find_)
        return;
    // An index of -1 puts the text in the edit field with no entry selected. Because this is not
    // user editing, nothing is sent to the sink.
    if (index == -1)
        find_->setEditText(Cp1252ToQString(text));
    else
        find_->setCurrentIndex(index);
}
