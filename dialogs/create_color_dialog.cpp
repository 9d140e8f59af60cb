/*
 * Shows one colour pane per entry of a colour table and edits a working copy, keeping a reference
 * copy that the reset buttons restore. Picking or recolouring a pane makes it current; the name
 * field shows the current entry's name and writes it back when the field loses focus. The dialog
 * filters key presses on the panes so arrows, Home and End move among them, and only the current
 * pane takes Tab focus.
 */
#include "dialogs/create_color_dialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/object_dialog_kit.h"
#include "foundation/cp1252.h"
#include "typography/color_pane.h"

namespace {

// A pane's place in the template (20 x 20 dialog units); the pane keeps 2
// pixels from its placeholder on every side.
constexpr int kPlaceWidth = 20 * 3 / 2;
// 20 * 13 / 8 is 32 in integer arithmetic, against a width of 30.
constexpr int kPlaceHeight = 20 * 13 / 8;
constexpr int kPanesPerRow = 8;
// One byte of the name field is kept for the terminating zero.
constexpr int kNameLimit = int(kColorNameSize) - 1;

}  // namespace

CDlgCreateColor::CDlgCreateColor(QWidget* parent) : OpeningDialog("Create Color", "createColorDialog", parent)
{
    auto* grid = new QGridLayout;
    grid->setSpacing(4);
    for (int i = 0; i < kColorCount; ++i) {
        auto* place = new QFrame(this);
        place->setFixedSize(kPlaceWidth, kPlaceHeight);
        auto* pane = new ColorPane(place);
        pane->setObjectName(QStringLiteral("colorPane%1").arg(i));
        // The 2-pixel margin on each side leaves a 26 by 28 pane.
        pane->setGeometry(2, 2, kPlaceWidth - 4, kPlaceHeight - 4);
        panes_[size_t(i)] = pane;
        // The dialog's filter turns arrow, Home and End presses on a pane into moves.
        pane->installEventFilter(this);
        // Eight panes to a row: entry 10 goes to row 1, column 2.
        grid->addWidget(place, i / kPanesPerRow, i % kPanesPerRow);
        connect(pane, &ColorPane::Selected, this, [this](ColorPane* p) { OnSelected(p); });
        connect(pane, &ColorPane::ChangedColor, this, [this](ColorPane* p, ColorRef c) { OnChangedColor(p, c); });
    }

    KeepOneTabStop();

    auto* nameCaption = new QLabel(QStringLiteral("Color &Name :"), this);
    name_ = Named(new QLineEdit(this), "colorName");
    // Limits typing; TakeName still cuts the encoded bytes to the same limit.
    name_->setMaxLength(kNameLimit);
    nameCaption->setBuddy(name_);
    name_->installEventFilter(this);

    setColor_ = PlainButton("&Set Color", "setColor", this);
    resetAll_ = PlainButton("Reset &All", "resetAll", this);
    resetColor_ = PlainButton("&Reset Color", "resetColor", this);
    auto* buttons = OkCancelBox(this);
    // Down the side as the buttons stand.
    setTabOrder(setColor_, resetColor_);
    setTabOrder(resetColor_, resetAll_);
    connect(setColor_, &QPushButton::clicked, this, [this] { OnSetColor(); });
    connect(resetColor_, &QPushButton::clicked, this, [this] { OnResetColor(); });
    connect(resetAll_, &QPushButton::clicked, this, [this] { OnResetAll(); });

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(nameCaption);
    nameRow->addWidget(name_, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(setColor_);
    side->addWidget(resetColor_);
    side->addWidget(resetAll_);
    side->addStretch(1);
    auto* layout = new QGridLayout(this);
    layout->addLayout(grid, 0, 0);
    layout->addLayout(nameRow, 1, 0);
    layout->addLayout(side, 0, 1, 2, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);

    // Fills the panes and both copies from the default table until the caller hands in its own.
    SetColorTable(working_);
}

void CDlgCreateColor::SetColorTable(const ColorTable& table)
{
    // The copy that Reset Color and Reset All go back to.
    reference_ = table;
    working_ = table;
    for (int i = 0; i < kColorCount; ++i)
        panes_[size_t(i)]->SetColor(working_.GetColor(i));
    // The name shown is the current entry's, which SetColorTable does not change.
    ShowName();
}

// -1 for any object that is not one of the panes, such as the name field.
int CDlgCreateColor::IndexOf(const ColorPane* pane) const
{
    for (int i = 0; i < kColorCount; ++i) {
        if (panes_[size_t(i)] == pane)
            return i;
    }
    return -1;
}

void CDlgCreateColor::KeepOneTabStop()
{
    for (int i = 0; i < kColorCount; ++i)
        panes_[size_t(i)]->setFocusPolicy(i == current_ ? Qt::StrongFocus : Qt::ClickFocus);
}

// Left from pane 8 goes to 7, the end of the row above; Up from 10 goes to 2, while Up from 3
// gives -5 and the pane stays 3.
int CDlgCreateColor::PaneAfterKey(int from, int key)
{
    int to = -1;
    switch (key) {
    case Qt::Key_Left: to = from - 1; break;
    case Qt::Key_Right: to = from + 1; break;
    case Qt::Key_Up: to = from - kPanesPerRow; break;
    case Qt::Key_Down: to = from + kPanesPerRow; break;
    case Qt::Key_Home: return 0;
    case Qt::Key_End: return kColorCount - 1;
    default: return -1;
    }
    // Past the first or last pane the current one stays.
    return to >= 0 && to < kColorCount ? to : from;
}

void CDlgCreateColor::ShowName()
{
    // Zeroed so the buffer ends in a zero even if GetName writes fewer bytes.
    char name[kColorNameSize] = {};
    working_.GetName(current_, name);
    name_->setText(Cp1252ToQString(name));
}

void CDlgCreateColor::TakeName()
{
    // No entry is current, so there is nowhere to store the name.
    if (current_ < 0)
        return;
    std::string bytes = QStringToCp1252(name_->text());
    if (bytes.size() > size_t(kNameLimit))
        bytes.resize(size_t(kNameLimit));
    working_.SetName(current_, bytes.c_str());
}

bool CDlgCreateColor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int from = IndexOf(qobject_cast<ColorPane*>(watched));
        // Only presses on a pane with no modifier other than the keypad one can move the focus.
        const int to = from < 0 || (key->modifiers() & ~Qt::KeypadModifier) ? -1 : PaneAfterKey(from, key->key());
        if (to >= 0) {
            panes_[size_t(to)]->setFocus(Qt::TabFocusReason);
            // The key is consumed so the pane does not also handle it.
            return true;
        }
    }
    // The name reaches the entry when the field is left, whichever control
    // takes the focus, so that it is stored before a new entry is chosen.
    if (watched == name_ && event->type() == QEvent::FocusOut)
        TakeName();
    return QDialog::eventFilter(watched, event);
}

void CDlgCreateColor::OnSelected(ColorPane* pane)
{
    const int i = IndexOf(pane);
    if (i < 0)
        return;
    current_ = i;
    KeepOneTabStop();
    ShowName();
}

void CDlgCreateColor::OnChangedColor(ColorPane* pane, ColorRef colour)
{
    const int i = IndexOf(pane);
    if (i < 0)
        return;
    // The pane shows its own change; only the table is updated and the pane made current.
    working_.SetColor(i, colour);
    current_ = i;
    KeepOneTabStop();
    ShowName();
}

bool CDlgCreateColor::ChooseColor(ColorRef* colour)
{
    QColorDialog chooser(ToQColor(*colour), this);
    chooser.setWindowTitle(QStringLiteral("Color"));
    // Cancel leaves the colour untouched.
    if (chooser.exec() != QDialog::Accepted)
        return false;
    *colour = FromQColor(chooser.selectedColor());
    return true;
}

void CDlgCreateColor::OnSetColor()
{
    if (current_ < 0)
        return;
    ColorRef colour = working_.GetColor(current_);
    if (!ChooseColor(&colour))
        return;
    // The table and the pane are both updated, then the pane is repainted.
    working_.SetColor(current_, colour);
    ColorPane* pane = panes_[size_t(current_)];
    pane->SetColor(colour);
    pane->Redraw();
}

void CDlgCreateColor::OnResetColor()
{
    if (current_ < 0)
        return;
    // The whole entry, colour and name, goes back to its reference value.
    ColorEntry entry;
    reference_.GetEntry(current_, &entry);
    working_.SetEntry(current_, entry);
    ColorPane* pane = panes_[size_t(current_)];
    pane->SetColor(entry.color);
    ShowName();
    pane->Redraw();
}

void CDlgCreateColor::OnResetAll()
{
    // The current pane stays the same; only its name is shown again.
    working_ = reference_;
    for (int i = 0; i < kColorCount; ++i) {
        panes_[size_t(i)]->SetColor(working_.GetColor(i));
        panes_[size_t(i)]->Redraw();
    }
    ShowName();
}
