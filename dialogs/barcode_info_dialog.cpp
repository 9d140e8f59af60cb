/*
 * Edits a barcode record in a dialog with a live sample: the data text, the symbology, bar width,
 * height and character gap or a book prefix, and the display switches. SetRecord loads the
 * controls from a record. ApplyTypeRules then enables, shows or relabels each control by the
 * symbology table's settings for the chosen type and the show-text switch. Each user edit goes
 * through Changed, which copies the controls into record_ through ReadControls and hands the
 * record to the preview pane to redraw. accept reads the controls a last time and keeps the dialog
 * open when the data's typed check digit is refused.
 */
#include "dialogs/barcode_info_dialog.h"

#include <cstring>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "barcode/barcode_draw.h"
#include "barcode/barcode_fault.h"
#include "barcode/barcode_measure.h"
#include "barcode/symbology_table.h"
#include "barcode/upc_ean_encoding.h"
#include "dialogs/object_dialog_kit.h"
#include "foundation/alerts.h"
#include "foundation/cp1252.h"
#include "foundation/pstr.h"
#include "platform/dc.h"
#include "platform/window_surface.h"

namespace {

constexpr int kSampleWidth = 340;
constexpr int kSampleHeight = 150;
constexpr uint8_t kClipStrokePrecis = 2;
constexpr uint8_t kVariablePitchSwiss = 0x02 | 0x20;
constexpr int32_t kCaptionPoints = 12;

const char* const kWidthNames[] = {"6.9   mils",  "13.9 mils", "20.8 mils", "27.8 mils",
                                   "34.7 mils",  "41.7 mils", "48.6 mils", "55.6 mils"};
const char* const kHeightNames[] = {"   1/4  inches", "   1/2  inches", "   3/4  inches", "1         inches",
                                    "1 1/4  inches", "1 1/2  inches", "1 3/4  inches", "2         inches"};
// List index 0 is stored as book prefix 1 and index 1 as 2; a prefix of 0 selects neither.
const char* const kPrefixNames[] = {"978", "979"};

// The controls a symbology's row leaves off; a number that names none
// takes nothing either.
SettingUses UsesOf(int16_t type)
{
    const Symbology* symbology = SymbologyOf(type);
    return symbology ? symbology->uses : SettingUses{};
}

// Whether the symbology's check symbol is always there, so that the
// record's "add check digit" is no choice.
bool FixedCheck(int16_t type)
{
    const Symbology* symbology = SymbologyOf(type);
    return symbology && symbology->rules.fixedCheck;
}

// Finds the list entry whose value equals the record's exactly, falling back to the first entry. A
// value no entry gives therefore shows as the first, and is stored as the first's value once the
// controls are read back. The values are multiples of 0.5, which doubles hold exactly, so the
// comparison does not miss: a module of 1.0 is BarcodeWidthAt(1), index 1.
int ListIndex(double value, double (*at)(int))
{
    for (int i = 0; i < kBarcodeSizeCount; ++i) {
        if (at(i) == value)
            return i;
    }
    return 0;
}

QComboBox* Combo(const char* const* texts, int count, const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < count; ++i)
        c->addItem(QString::fromLatin1(texts[i]));
    return c;
}

// The symbologies' list, in the order of their numbers.
QComboBox* SymbologyList(QWidget* parent)
{
    const char* names[kSymbologyCount];
    for (int i = 0; i < kSymbologyCount; ++i)
        names[i] = SymbologyOf(int16_t(kBarcodeFirstType + i))->listName;
    return Combo(names, kSymbologyCount, "type", parent);
}

}  // namespace

// Each list index maps to a step of the value: index 3 gives a width of 2.0, a height of 72.0 and
// a gap of 2.0.
double BarcodeWidthAt(int index) { return 0.5 * (index + 1); }
double BarcodeHeightAt(int index) { return 18.0 * (index + 1); }
double BarcodeGapAt(int index) { return 0.5 * (index + 1); }

CBarcodePreviewWnd::CBarcodePreviewWnd(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("barcodeSample"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CBarcodePreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintWithDc(&painter, rect(), [this](Dc* dc, const IntRect&) { Draw(dc); });
}

// Draws a copy of the record centred in the pane, in the palette's text colour on its base colour.
// The barcode is measured at scale 1 first, and its origin is set so the measured size sits in the
// middle. restoreDc undoes the selections made after saveDc.
void CBarcodePreviewWnd::Draw(Dc* dc)
{
    const ColorRef paper = FromQColor(palette().color(QPalette::Base));
    const ColorRef ink = FromQColor(palette().color(QPalette::Text));
    dc->fillRect(IntRect{0, 0, width(), height()}, Brush::Solid(paper));
    const int32_t saved = dc->saveDc();
    dc->selectBrush(Brush::Solid(ink));
    dc->selectPen(Pen{PS_SOLID, 1, ink});
    dc->setTextColor(ink);
    LogFont font;
    // A 12-point caption is rounded to the nearest pixel at the device's vertical resolution, and
    // made negative to ask for the characters' height. At 96 dots an inch, (1152 + 36) / 72 = 16,
    // so the height is -16.
    font.height = -((kCaptionPoints * dc->getDeviceCaps(LOGPIXELSY) + 36) / 72);
    font.weight = FW_NORMAL;
    font.charSet = DEFAULT_CHARSET;
    font.outPrecision = OUT_TT_ONLY_PRECIS;
    font.clipPrecision = kClipStrokePrecis;
    font.pitchAndFamily = kVariablePitchSwiss;
    std::strcpy(font.faceName, "Arial");
    dc->selectFont(font);

    BarcodeRecord rec = record_;
    IntRect measured;
    MeasureBarcode(dc, &rec, &measured, 1, 1);
    rec.originX = (width() - (measured.right - measured.left)) / 2;
    rec.originY = (height() - (measured.bottom - measured.top)) / 2;
    // The sample is drawn upright whatever the record's angle, with the caption size taken from
    // the font just chosen.
    rec.angle = 0;
    rec.captionSize = -font.height;
    DrawBarcode(dc, &rec, 1, 1);
    dc->restoreDc(saved);
}

CDlgBarcodeInfo::CDlgBarcodeInfo(QWidget* parent) : OpeningDialog("Barcode Info", "barcodeInfoDialog", parent)
{
    dataLabel_ = new QLabel(QStringLiteral("Data :"), this);
    data_ = Named(new QLineEdit(this), "data");
    data_->setMaxLength(kPStrMaxLength);
    dataLabel_->setBuddy(data_);
    sample_ = new CBarcodePreviewWnd(this);
    sample_->setFixedSize(kSampleWidth, kSampleHeight);

    const char* const switchTexts[kSwitchCount] = {"Human Readable Text", "Print System Number",
                                                   "Print Check Char",    "Print Start/End Char",
                                                   "Print check symbol",  "Bearers"};
    const char* const switchNames[kSwitchCount] = {"showText", "systemDigit", "checkDigit",
                                                   "startStop", "addCheck",   "bearers"};
    // The order of the switches is the order of the record's flags in SetRecord and ReadControls,
    // and kShowText, kAddCheck and the like index it.
    for (int i = 0; i < kSwitchCount; ++i) {
        switches_[size_t(i)] = new QCheckBox(QString::fromLatin1(switchTexts[i]), this);
        switches_[size_t(i)]->setObjectName(QString::fromLatin1(switchNames[i]));
    }

    type_ = SymbologyList(this);
    width_ = Combo(kWidthNames, kBarcodeSizeCount, "barWidth", this);
    height_ = Combo(kHeightNames, kBarcodeSizeCount, "barHeight", this);
    // The gap list offers the widths alone: an entry past them would stand
    // for no gap at all.
    gap_ = Combo(kWidthNames, kBarcodeSizeCount, "charGap", this);
    prefix_ = Combo(kPrefixNames, 2, "isbnPrefix", this);
    auto* typeLabel = new QLabel(QStringLiteral("Bar Code :"), this);
    auto* widthLabel = new QLabel(QStringLiteral("Bar Width :"), this);
    auto* heightLabel = new QLabel(QStringLiteral("Bar Height :"), this);
    gapLabel_ = Named(new QLabel(QStringLiteral("Char Gap :"), this), "gapLabel");

    auto* buttons = OkCancelBox(this);

    auto* dataRow = new QHBoxLayout;
    dataRow->addWidget(dataLabel_);
    dataRow->addWidget(data_, 1);
    auto* switchGrid = new QGridLayout;
    for (int i = 0; i < kSwitchCount; ++i)
        switchGrid->addWidget(switches_[size_t(i)], i % 3, i / 3);
    auto* comboGrid = new QGridLayout;
    comboGrid->addWidget(typeLabel, 0, 0);
    comboGrid->addWidget(type_, 0, 1);
    comboGrid->addWidget(widthLabel, 0, 2);
    comboGrid->addWidget(width_, 0, 3);
    comboGrid->addWidget(heightLabel, 1, 0);
    comboGrid->addWidget(height_, 1, 1);
    // The gap list and the prefix list share one place; one is shown.
    comboGrid->addWidget(gapLabel_, 1, 2);
    comboGrid->addWidget(gap_, 1, 3);
    comboGrid->addWidget(prefix_, 1, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dataRow);
    layout->addWidget(sample_, 0, Qt::AlignHCenter);
    layout->addLayout(switchGrid);
    layout->addLayout(comboGrid);
    layout->addWidget(buttons);

    for (QCheckBox* box : switches_)
        connect(box, &QCheckBox::clicked, this, [this] { Changed(); });
    // The show-text switch also reruns the type rules, since settings that hold only with text
    // turn on and off with it; Changed then runs a second time.
    connect(switches_[kShowText], &QCheckBox::clicked, this, [this] { ApplyTypeRules(); });
    // textEdited and activated fire for the user's edits only, not for the values SetRecord puts
    // in the controls.
    connect(data_, &QLineEdit::textEdited, this, [this] { Changed(); });
    connect(type_, &QComboBox::activated, this, [this] { ApplyTypeRules(); });
    for (QComboBox* c : {width_, height_, gap_, prefix_})
        connect(c, &QComboBox::activated, this, [this] { Changed(); });

    SetRecord(record_);
}

// Loads the controls from a record. ready_ stays false while they are filled, so Changed can't
// read half-filled controls back into record_. ApplyTypeRules then runs once with ready_ set,
// ending in Changed. The stored type is remembered for the book-prefix rule in ReadControls.
void CDlgBarcodeInfo::SetRecord(const BarcodeRecord& record)
{
    ready_ = false;
    record_ = record;
    storedType_ = record.type;
    width_->setCurrentIndex(ListIndex(record_.module, BarcodeWidthAt));
    height_->setCurrentIndex(ListIndex(record_.barHeight, BarcodeHeightAt));
    gap_->setCurrentIndex(ListIndex(record_.charGap, BarcodeGapAt));
    // A type with no table entry, or a prefix other than 1 or 2, leaves its list with no entry
    // chosen.
    type_->setCurrentIndex(SymbologyOf(record_.type) ? record_.type - kBarcodeFirstType : -1);
    prefix_->setCurrentIndex(record_.bookPrefix >= 1 && record_.bookPrefix <= 2 ? record_.bookPrefix - 1 : -1);
    const uint8_t flags[kSwitchCount] = {record_.showText,     record_.showSystemDigit, record_.showCheckDigit,
                                         record_.showStartStop, record_.addCheckDigit,  record_.bearers};
    for (int i = 0; i < kSwitchCount; ++i)
        switches_[size_t(i)]->setChecked(flags[i] != 0);
    // data is a length-prefixed string: byte 0 holds the count, and the Windows-1252 bytes follow.
    data_->setText(Cp1252ToQString(std::string_view(reinterpret_cast<const char*>(record_.data + 1), record_.data[0])));
    ready_ = true;
    ApplyTypeRules();
}

// Enables, shows or relabels controls by the chosen symbology's settings. A setting marked on
// always applies, and one marked with-text applies only while the show-text switch is ticked. It
// ends in Changed so the record and sample follow.
void CDlgBarcodeInfo::ApplyTypeRules()
{
    const int16_t type = int16_t(type_->currentIndex() + kBarcodeFirstType);
    const SettingUses use = UsesOf(type);
    const bool text = switches_[kShowText]->isChecked();
    auto on = [text](SettingUse u) { return u == SettingUse::kOn || (u == SettingUse::kWithText && text); };
    // A book's number takes a prefix where the others take a gap.
    const bool book = on(use.bookPrefix);
    gapLabel_->setText(book ? QStringLiteral("Attachment :") : QStringLiteral("Char Gap :"));
    gap_->setVisible(!book);
    prefix_->setVisible(book);

    data_->setEnabled(on(use.data));
    dataLabel_->setVisible(on(use.data));
    switches_[kShowText]->setEnabled(on(use.text));
    switches_[kSystemDigit]->setEnabled(on(use.systemAndCheck));
    switches_[kCheckDigit]->setEnabled(on(use.systemAndCheck));
    switches_[kStartStop]->setEnabled(on(use.startStop));
    // A check symbol that is always there shows ticked and can't be
    // unticked. The choice made for the other kinds stays in the record and
    // comes back with them.
    QCheckBox* addCheck = switches_[kAddCheck];
    const bool fixedCheck = FixedCheck(type);
    addCheck->setEnabled(on(use.addCheck) && !fixedCheck);
    addCheck->setChecked(fixedCheck || record_.addCheckDigit != 0);
    switches_[kBearers]->setEnabled(on(use.bearers));
    width_->setEnabled(on(use.width));
    height_->setEnabled(on(use.height));
    gap_->setEnabled(on(use.gap));
    Changed();
}

void CDlgBarcodeInfo::ReadControls()
{
    record_.type = int16_t(type_->currentIndex() + kBarcodeFirstType);
    // A barcode made an ISBN here starts at 978, the prefix of new books
    // (no prefix would print the serials' 977); a stored ISBN keeps the
    // prefix its byte gives.
    if (UsesOf(record_.type).bookPrefix == SettingUse::kOn && record_.type != storedType_ &&
        prefix_->currentIndex() < 0)
        prefix_->setCurrentIndex(0);
    // No prefix chosen is stored as 0, and list index i as i + 1.
    record_.bookPrefix = uint8_t(prefix_->currentIndex() < 0 ? 0 : prefix_->currentIndex() + 1);
    // The text becomes Windows-1252 bytes, is cut to kPStrMaxLength of them, and is stored after a
    // count byte.
    std::string bytes = QStringToCp1252(data_->text());
    if (bytes.size() > size_t(kPStrMaxLength))
        bytes.resize(size_t(kPStrMaxLength));
    record_.data[0] = uint8_t(bytes.size());
    std::memcpy(record_.data + 1, bytes.data(), bytes.size());
    // A list with nothing chosen reads as its first entry. The space between bars is kept equal to
    // the bar width.
    record_.module = BarcodeWidthAt(width_->currentIndex() < 0 ? 0 : width_->currentIndex());
    record_.space = record_.module;
    record_.barHeight = BarcodeHeightAt(height_->currentIndex() < 0 ? 0 : height_->currentIndex());
    record_.charGap = BarcodeGapAt(gap_->currentIndex() < 0 ? 0 : gap_->currentIndex());
    uint8_t* flags[kSwitchCount] = {&record_.showText,      &record_.showSystemDigit, &record_.showCheckDigit,
                                    &record_.showStartStop, &record_.addCheckDigit,   &record_.bearers};
    for (int i = 0; i < kSwitchCount; ++i) {
        // A fixed check symbol's tick is not a choice: the record keeps the
        // flag it has.
        if (i == kAddCheck && FixedCheck(record_.type))
            continue;
        *flags[i] = switches_[size_t(i)]->isChecked() ? 1 : 0;
    }
}

// Does nothing until SetRecord has finished; repaint redraws the sample at once rather than later.
void CDlgBarcodeInfo::Changed()
{
    if (!ready_)
        return;
    ReadControls();
    sample_->SetRecord(record_);
    sample_->repaint();
}

void CDlgBarcodeInfo::accept()
{
    ReadControls();
    // A retail number typed with a check digit that is not its own would
    // print a failure box on every card: refused here, naming the right one.
    uint8_t rest[256];
    // Only the verdict of DropTypedCheckDigit is used, and rest is not read afterward. On refusal
    // the stop alert names the fault and the dialog stays open with the data field focused.
    if (!DropTypedCheckDigit(record_.type, record_.data, rest)) {
        const std::string text = "The " + BarcodeSymbologyName(record_.type) + " \"" +
                                 std::string(reinterpret_cast<const char*>(record_.data + 1), record_.data[0]) +
                                 "\" can't be made: " + BarcodeDataFault(record_) + ".";
        AlertStop(text.c_str(), 0);
        data_->setFocus();
        return;
    }
    QDialog::accept();
}
