/*
 * Edits one label sheet layout held in record_: card size, margins, spacing, card counts, paper,
 * orientation and centring, with a preview redrawn after each edit. Open reads mode_ and record_,
 * so both must be set before it runs, and picks one of three modes. Choose mode lists the types
 * read from the label file. Document mode lists the built-in types and then the source's formats.
 * Any other mode shows a name edit. Each widget's handler writes straight into record_, and
 * filling_ stops these handlers while the dialog itself fills the widgets. accept stores the
 * chosen or typed name in the record.
 */
#include "dialogs/label_type_dlg.h"

#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialogs/label_type_list.h"
#include "dialogs/label_type_page.h"
#include "dialogs/length_spin_box.h"
#include "dialogs/object_dialog_kit.h"
#include "dialogs/sheet_preview_wnd.h"
#include "foundation/alert_sink.h"
#include "foundation/cp1252.h"
#include "foundation/cursors.h"
#include "foundation/paper_table.h"
#include "foundation/units.h"
#include "platform/printer_paper.h"

// Shown in choose mode when the label table reports a pending error after the file was opened and
// read.
const char* const kLabelFileOpenErrorText = "Error opening db file";

namespace {

// A function-local static, so every dialog shares one source. An empty source gives document mode
// no formats of its own.
LabelDocFormatSource& DocFormatSource()
{
    static LabelDocFormatSource source;
    return source;
}

// The box shows a length in the chosen unit, the record's value divided by factor_. It is bounded
// above at 10000 and steps by 0.01.
QDoubleSpinBox* LengthEdit(double minimum, const char* name, QWidget* parent)
{
    auto* e = new CLengthSpinBox(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setRange(minimum, 10000.0);
    e->setSingleStep(0.01);
    e->setAccelerated(true);
    return e;
}

// A card count runs from 1 to kLabelTypeMaxCount.
QSpinBox* CountEdit(const char* name, QWidget* parent)
{
    auto* e = new QSpinBox(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setRange(1, kLabelTypeMaxCount);
    return e;
}

// A group of two captioned edits.
QGroupBox* Pair(const char* title, const char* first, QWidget* a, const char* second, QWidget* b, QWidget* parent)
{
    // The buddies let each caption's accelerator move the focus to its edit.
    auto* box = new QGroupBox(QString::fromLatin1(title), parent);
    auto* grid = new QGridLayout(box);
    auto* la = new QLabel(QString::fromLatin1(first), box);
    auto* lb = new QLabel(QString::fromLatin1(second), box);
    la->setBuddy(a);
    lb->setBuddy(b);
    grid->addWidget(la, 0, 0);
    grid->addWidget(a, 0, 1);
    grid->addWidget(lb, 1, 0);
    grid->addWidget(b, 1, 1);
    return box;
}

// The same sheet: named alike, with cards of the same size in the same
// places (paper, orientation and centring aside).
bool SameSheet(const LabelTypeRecord& a, const LabelTypeRecord& b)
{
    return LabelTypeName(a) == LabelTypeName(b) && a.cardWidth == b.cardWidth && a.cardHeight == b.cardHeight &&
           a.topMargin == b.topMargin && a.leftMargin == b.leftMargin &&
           a.horizontalSpacing == b.horizontalSpacing && a.verticalSpacing == b.verticalSpacing &&
           a.columns == b.columns && a.rows == b.rows;
}

}  // namespace

// Takes the old source out, installs the new one and hands the old one back, so a caller can put
// it back when done.
LabelDocFormatSource SetLabelDocFormatSource(LabelDocFormatSource source)
{
    LabelDocFormatSource previous = std::move(DocFormatSource());
    DocFormatSource() = std::move(source);
    return previous;
}

CDlgLabelType::CDlgLabelType(QWidget* parent) : OpeningDialog("Label Type", "labelTypeDialog", parent)
{
    // The combo is editable so a name can be typed, and its editTextChanged keeps the OK button in
    // step.
    formatLabel_ = new QLabel(QStringLiteral("Document &format :"), this);
    format_ = Named(new CLabelTypeComboBox(this), "documentFormat");
    format_->setEditable(true);
    formatLabel_->setBuddy(format_);
    nameLabel_ = new QLabel(QStringLiteral("&Name :"), this);
    name_ = Named(new QLineEdit(this), "labelName");
    name_->setMaxLength(int(kLabelTypeNameMax));
    nameLabel_->setBuddy(name_);

    // Width and height stay positive, while margins and spacing may go down to -10000.
    width_ = LengthEdit(0.01, "width", this);
    height_ = LengthEdit(0.01, "height", this);
    top_ = LengthEdit(-10000.0, "top", this);
    left_ = LengthEdit(-10000.0, "left", this);
    horizontal_ = LengthEdit(-10000.0, "horizontal", this);
    vertical_ = LengthEdit(-10000.0, "vertical", this);
    across_ = CountEdit("across", this);
    down_ = CountEdit("down", this);

    units_ = Named(new QComboBox(this), "units");
    auto* unitsLabel = new QLabel(QStringLiteral("&Units :"), this);
    unitsLabel->setBuddy(units_);
    centering_ = Named(new QCheckBox(QStringLiteral("&Centering"), this), "centering");

    paperType_ = Named(new QComboBox(this), "paperType");
    // Each entry's index is its PaperTable index, which ShowRecord and OnPaperChosen use as
    // record_.paper.
    for (int32_t i = 0; i < kPaperTableCount; ++i)
        paperType_->addItem(Cp1252ToQString(PaperTable[i].name));
    auto* paperLabel = new QLabel(QStringLiteral("&Paper Type:"), this);
    paperLabel->setBuddy(paperType_);
    auto* orientationBox = new QGroupBox(QStringLiteral("Paper Orientation"), this);
    auto* orientationRow = new QHBoxLayout(orientationBox);
    const char* const orientationNames[3] = {"Any &orientation", "Po&rtrait", "Land&scape"};
    // Buttons 0, 1 and 2 are any orientation, portrait and landscape. Only the button turned on
    // reports, so the one turned off does not call the handler a second time.
    for (int32_t i = 0; i < 3; ++i) {
        orientation_[i] = new QRadioButton(QString::fromLatin1(orientationNames[i]), orientationBox);
        orientation_[i]->setObjectName(QStringLiteral("orientation%1").arg(i));
        orientationRow->addWidget(orientation_[i]);
        connect(orientation_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                OnOrientationChosen(i);
        });
    }

    preview_ = Named(new CSheetPreviewWnd(this), "preview");
    preview_->setMinimumSize(200, 250);

    auto* buttons = OkCancelBox(this);
    ok_ = buttons->button(QDialogButtonBox::Ok);

    auto* top = new QGridLayout;
    top->addWidget(formatLabel_, 0, 0);
    top->addWidget(format_, 0, 1);
    top->addWidget(nameLabel_, 1, 0);
    top->addWidget(name_, 1, 1);
    auto* groups = new QGridLayout;
    groups->addWidget(Pair("Dimensions", "&Width", width_, "&Height", height_, this), 0, 0);
    groups->addWidget(Pair("Margins", "&Top", top_, "&Left", left_, this), 0, 1);
    groups->addWidget(Pair("Spacing", "Hori&zontal", horizontal_, "&Vertical", vertical_, this), 1, 0);
    groups->addWidget(Pair("Amount", "&Across", across_, "&Down", down_, this), 1, 1);
    auto* unitsRow = new QHBoxLayout;
    unitsRow->addWidget(unitsLabel);
    unitsRow->addWidget(units_);
    unitsRow->addStretch(1);
    unitsRow->addWidget(centering_);
    auto* paperRow = new QHBoxLayout;
    paperRow->addWidget(paperLabel);
    paperRow->addWidget(paperType_, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addLayout(groups);
    left->addLayout(unitsRow);
    left->addLayout(paperRow);
    left->addWidget(orientationBox);
    left->addStretch(1);
    left->addWidget(buttons);
    auto* whole = new QHBoxLayout(this);
    whole->addLayout(left, 1);
    whole->addWidget(preview_);

    // Pairs each length edit with the record field it writes, so one lambda per edit carries both
    // to OnLengthEdited.
    const std::pair<QDoubleSpinBox*, double LabelTypeRecord::*> lengths[] = {
        {width_, &LabelTypeRecord::cardWidth},
        {height_, &LabelTypeRecord::cardHeight},
        {top_, &LabelTypeRecord::topMargin},
        {left_, &LabelTypeRecord::leftMargin},
        {horizontal_, &LabelTypeRecord::horizontalSpacing},
        {vertical_, &LabelTypeRecord::verticalSpacing},
    };
    for (const auto& length : lengths) {
        QDoubleSpinBox* edit = length.first;
        double LabelTypeRecord::*field = length.second;
        connect(edit, &QDoubleSpinBox::valueChanged, this, [this, edit, field] { OnLengthEdited(edit, field); });
    }
    connect(across_, &QSpinBox::valueChanged, this, [this] { OnCountEdited(across_, &LabelTypeRecord::columns); });
    connect(down_, &QSpinBox::valueChanged, this, [this] { OnCountEdited(down_, &LabelTypeRecord::rows); });
    connect(units_, &QComboBox::currentIndexChanged, this, &CDlgLabelType::OnUnitChanged);
    connect(format_, &QComboBox::currentIndexChanged, this, &CDlgLabelType::OnFormatChosen);
    connect(format_, &QComboBox::editTextChanged, this, &CDlgLabelType::OnNameEdited);
    connect(name_, &QLineEdit::textChanged, this, &CDlgLabelType::OnNameEdited);
    connect(centering_, &QCheckBox::toggled, this, &CDlgLabelType::OnCentering);
    connect(paperType_, &QComboBox::currentIndexChanged, this, &CDlgLabelType::OnPaperChosen);
}

// printerPaper_ keeps the printer's own paper, while paper_ and printable_ are what the preview
// shows, and UpdatePreview may replace them.
void CDlgLabelType::SetPreviewParams(IntSize paper, const IntRect& printable)
{
    printerPaper_ = paper;
    paper_ = paper;
    printable_ = printable;
    preview_->SetSheetSize(paper, &printable);
}

void CDlgLabelType::Open()
{
    // Adding the first unit item makes the combo emit currentIndexChanged, and setting the format
    // texts emits too. filling_ makes those handlers return without touching record_.
    filling_ = true;
    for (int32_t i = 0; i < kUnitCount; ++i)
        units_->addItem(QString::fromLatin1(UnitTable[i].shortName));
    preview_->SetSheetSize(paper_, &printable_);
    preview_->SetLabelType(LabelSheetLayout(record_));

    // Any mode other than choose or document is shown as the named mode.
    shownMode_ = (mode_ == kLabelTypeModeChoose || mode_ == kLabelTypeModeDocument) ? mode_ : uint8_t(kLabelTypeModeNamed);
    const QString name = Cp1252ToQString(LabelTypeName(record_));
    switch (shownMode_) {
    case kLabelTypeModeChoose: {
        nameLabel_->hide();
        name_->hide();
        centering_->hide();
        // The wait cursor covers only the file read and is restored before any message box.
        SetWaitCursor();
        PathRecord path{};
        // The types are read only when a path is found (a zero return) and the file opens.
        if (GetLabelFilePath(&path) == 0 && table_.OpenLabelFile(&path))
            table_.ReadAll();
        RestoreSavedCursor();
        if (table_.HasPendingError())
            ShowMessageBox(kLabelFileOpenErrorText, kMbOk | kMbIconExclamation);
        format_->SetLabelBase(&table_);
        format_->setEditText(name);
        break;
    }
    case kLabelTypeModeDocument: {
        nameLabel_->hide();
        name_->hide();
        setWindowTitle(QStringLiteral("Document Settings"));
        for (int32_t i = 0; i < kBuiltinLabelTypeCount; ++i) {
            LabelTypeRecord builtin;
            GetBuiltinLabelType(&builtin, i);
            format_->addItem(Cp1252ToQString(LabelTypeName(builtin)));
        }
        // Formats follow the built-ins, so a combo index minus kBuiltinLabelTypeCount indexes
        // formats_. With three built-ins, index 4 would be formats_[1].
        formats_ = DocFormatSource() ? DocFormatSource()() : std::vector<LabelTypeRecord>();
        for (const LabelTypeRecord& r : formats_)
            format_->addItem(Cp1252ToQString(LabelTypeName(r)));
        // No entry is selected and the edit shows the record's name, so picking any entry then
        // fires OnFormatChosen.
        format_->setCurrentIndex(-1);
        format_->setEditText(name);
        // named_ is the layout the shown name belongs to, which accept compares against.
        named_ = record_;
        // The box says what the layout does: a document laid out centred
        // shows it checked.
        centering_->setChecked(record_.centering != 0);
        break;
    }
    default:
        formatLabel_->hide();
        format_->hide();
        name_->setText(name);
        centering_->hide();
        break;
    }
    // filling_ is cleared first because ShowRecord saves and restores it itself. OnNameEdited then
    // sets the OK button for the starting text.
    filling_ = false;
    ShowRecord();
    OnNameEdited();
}

void CDlgLabelType::ShowRecord()
{
    const bool was = filling_;
    filling_ = true;
    // A unit outside the table is shown as points.
    const int unit = (record_.unit >= 0 && record_.unit < kUnitCount) ? int(record_.unit) : int(kUnitPoints);
    if (units_->currentIndex() != unit)
        units_->setCurrentIndex(unit);
    // factor_ must be set before ShowLengths, which divides every length by it.
    factor_ = UnitFactorPoints(unit);
    ShowLengths();
    across_->setValue(record_.columns);
    down_->setValue(record_.rows);
    // A paper of 0 or one past the table shows the first entry.
    paperType_->setCurrentIndex(record_.paper > 0 && record_.paper < kPaperTableCount ? int(record_.paper) : 0);
    orientation_[record_.orientation == kLabelOrientationPortrait    ? 1
                 : record_.orientation == kLabelOrientationLandscape ? 2
                                                                     : 0]
        ->setChecked(true);
    // The earlier state is restored rather than cleared, so a call made while Open is still
    // filling stays guarded.
    filling_ = was;
    UpdatePreview();
}

void CDlgLabelType::ShowLengths()
{
    width_->setValue(record_.cardWidth / factor_);
    height_->setValue(record_.cardHeight / factor_);
    top_->setValue(record_.topMargin / factor_);
    left_->setValue(record_.leftMargin / factor_);
    horizontal_->setValue(record_.horizontalSpacing / factor_);
    vertical_->setValue(record_.verticalSpacing / factor_);
}

// Starts from the current sheet, lets LabelStockPage adjust it against the printer's paper, and
// gives the preview a new sheet only when the size changed.
void CDlgLabelType::UpdatePreview()
{
    // The sheet the layout is printed on: its own paper, turned as it says.
    IntSize paper = paper_;
    IntRect printable = printable_;
    LabelStockPage(record_, printerPaper_, &paper, &printable);
    if (paper.width != paper_.width || paper.height != paper_.height) {
        paper_ = paper;
        printable_ = printable;
        preview_->SetSheetSize(paper_, &printable_);
    }
    preview_->SetLabelType(LabelSheetLayout(record_));
    preview_->Redraw();
}

void CDlgLabelType::OnLengthEdited(QDoubleSpinBox* edit, double LabelTypeRecord::*field)
{
    if (filling_)
        return;
    // Turns the shown value back into record units. With a factor of 72, a value of 1.5 stores
    // 108.
    record_.*field = edit->value() * factor_;
    UpdatePreview();
}

void CDlgLabelType::OnCountEdited(QSpinBox* edit, int16_t LabelTypeRecord::*field)
{
    if (filling_)
        return;
    record_.*field = int16_t(edit->value());
    UpdatePreview();
}

void CDlgLabelType::OnUnitChanged(int index)
{
    if (filling_ || index < 0)
        return;
    // Only the edits change unit; the record keeps its lengths and its own
    // unit word.
    filling_ = true;
    // ShowLengths' setValue calls fire OnLengthEdited. filling_ keeps the rescaled, rounded values
    // from being written back into record_.
    factor_ = UnitFactorPoints(index);
    ShowLengths();
    filling_ = false;
}

void CDlgLabelType::OnFormatChosen(int index)
{
    if (filling_ || index < 0)
        return;
    // In choose mode the index is the table's own index. A failed read leaves record_ and the
    // widgets as they were.
    if (shownMode_ == kLabelTypeModeChoose) {
        if (!table_.GetLabelType(index, &record_))
            return;
        ShowRecord();
        return;
    }
    if (shownMode_ != kLabelTypeModeDocument)
        return;
    LabelTypeRecord chosen;
    // A built-in type is taken as portrait on letter paper.
    if (index < kBuiltinLabelTypeCount) {
        GetBuiltinLabelType(&chosen, index);
        chosen.orientation = kLabelOrientationPortrait;
        chosen.paper = kPaperEntryLetter;
    } else if (size_t(index - kBuiltinLabelTypeCount) < formats_.size()) {
        chosen = formats_[size_t(index - kBuiltinLabelTypeCount)];
    } else {
        return;
    }
    // The sheet the card has already, picked again or matched by its name
    // as the box is left, changes nothing: its paper and orientation stay
    // what the user left them.
    if (SameSheet(chosen, record_))
        return;
    record_ = chosen;
    named_ = chosen;
    // The printer is set to the chosen orientation and paper, and its page is read back so the
    // preview shows the printer's sheet.
    if (record_.orientation != kLabelOrientationKeep)
        PrinterSetOrientation(record_.orientation == kLabelOrientationPortrait ? 1 : 0);
    if (record_.paper != 0)
        PrinterSelectPaper(record_.paper);
    IntSize paper;
    IntRect printable;
    if (ReadLabelPrinterPage(&paper, &printable))
        SetPreviewParams(paper, printable);
    // A newly chosen sheet starts uncentred. The blocker keeps OnCentering from redrawing, since
    // ShowRecord redraws once.
    record_.centering = 0;
    {
        const QSignalBlocker quiet(centering_);
        centering_->setChecked(false);
    }
    ShowRecord();
}

void CDlgLabelType::OnNameEdited()
{
    // OK is enabled only while the name shown by the current mode is not empty.
    const QString text = shownMode_ == kLabelTypeModeNamed ? name_->text() : format_->currentText();
    ok_->setEnabled(!text.isEmpty());
}

void CDlgLabelType::OnCentering(bool on)
{
    if (filling_)
        return;
    record_.centering = on ? 1 : 0;
    UpdatePreview();
}

void CDlgLabelType::OnPaperChosen(int index)
{
    if (filling_ || index < 0)
        return;
    record_.paper = index;
    UpdatePreview();
}

void CDlgLabelType::OnOrientationChosen(int32_t orientation)
{
    if (filling_)
        return;
    record_.orientation = orientation;
    UpdatePreview();
}

void CDlgLabelType::accept()
{
    // An empty name keeps the dialog open.
    QString text = shownMode_ == kLabelTypeModeNamed ? name_->text() : format_->currentText();
    if (text.isEmpty())
        return;
    // A format's name left on a sheet the user changed would name another
    // layout than the card has.
    if (shownMode_ == kLabelTypeModeDocument && text == Cp1252ToQString(LabelTypeName(named_)) &&
        !SameSheet(record_, named_))
        text = QStringLiteral("Custom %1x%2").arg(record_.columns).arg(record_.rows);
    // The name is stored converted to Windows-1252.
    LabelTypeSetName(&record_, QStringToCp1252(text));
    QDialog::accept();
}
