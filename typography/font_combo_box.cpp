/*
 * A combo box listing a FontList's faces, each row drawn with a font-technology mark at the left
 * and the face name beside it. Initialize gives the list and loads the marks; FillFontList then
 * adds one item per face and widens the drop-down to the widest name. The delegate for list rows
 * and paintEvent for the closed box's field both draw through DrawFontItem, which reads the face
 * from the list by row index, so the box's items and the list's order must stay the same.
 */
#include "typography/font_combo_box.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "foundation/cp1252.h"
#include "platform/dc.h"
#include "platform/window_surface.h"
#include "typography/font_list.h"

namespace {

// The mark is drawn at the item's left + 2, the name at left + 15.
constexpr int32_t kMarkLeft = 2;
constexpr int32_t kNameLeft = 15;
// The largest width and height a mark is drawn at; rows leave 4 pixels beyond it.
constexpr int32_t kMarkLimit = 11;

// Paints the rows of the drop-down list through the box.
class FontItemDelegate : public QAbstractItemDelegate {
public:
    // Parented to the box, which deletes it with itself.
    explicit FontItemDelegate(CFontComboBox* box) : QAbstractItemDelegate(box), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        if (r.isEmpty())
            return;
        PaintWithDc(painter, r, [&](Dc* dc, const IntRect& item) {
            box_->DrawFontItem(dc, item, index.row(), (option.state & QStyle::State_Selected) != 0,
                               (option.state & QStyle::State_HasFocus) != 0);
        });
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        // Rows are as wide as FillFontList measured and as tall as the font plus 2, but at least
        // kMarkLimit + 4: a 13-pixel font gives max(15, 15) = 15.
        return QSize(box_->DroppedWidth(), std::max(box_->fontMetrics().height() + 2, kMarkLimit + 4));
    }

private:
    CFontComboBox* box_;
};

}  // namespace

CFontComboBox::CFontComboBox(QWidget* parent) : QComboBox(parent) { setItemDelegate(new FontItemDelegate(this)); }

bool CFontComboBox::Initialize(const FontList* list, int32_t trueTypeMarkId, int32_t trueTypeSilhouetteId,
                               int32_t deviceMarkId, int32_t deviceSilhouetteId)
{
    list_ = list;
    return marks_.Load(trueTypeMarkId, trueTypeSilhouetteId, deviceMarkId, deviceSilhouetteId);
}

void CFontComboBox::FillFontList()
{
    // Emptied first, so a second call leaves no doubled names; with no list the box stays empty.
    clear();
    if (!list_)
        return;
    // Names are measured in the box's own font, the one DrawFontItem draws them in.
    std::unique_ptr<Dc> measure = Dc::ForMeasuring();
    measure->selectFont(LogFontOfWidget(font()));
    int32_t widest = 0;
    for (int32_t i = 0; i < list_->GetCount(); ++i) {
        char face[32];
        list_->GetFaceName(i, face);
        // The name lets the box show and find the item; drawing takes it
        // from the list.
        addItem(Cp1252ToQString(face));
        widest = std::max(widest, measure->getTextExtent(face).width);
    }
    // The widest name plus a scroll bar's width, so no name is cut when the list scrolls.
    droppedWidth_ = widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    view()->setMinimumWidth(droppedWidth_);
}

void CFontComboBox::DrawFontItem(Dc* dc, const IntRect& rect, int32_t index, bool selected, bool focused) const
{
    const QPalette& pal = palette();
    ColorRef back = FromQColor(pal.color(QPalette::Base));
    ColorRef ink = FromQColor(pal.color(QPalette::Text));
    // Disabled wins over selected: a disabled box paints even its selected row on the button
    // colour with disabled text.
    if (!isEnabled()) {
        back = FromQColor(pal.color(QPalette::Button));
        ink = FromQColor(pal.color(QPalette::Disabled, QPalette::Text));
    } else if (selected) {
        back = FromQColor(pal.color(QPalette::Highlight));
        ink = FromQColor(pal.color(QPalette::HighlightedText));
    }
    dc->fillRect(rect, Brush::Solid(back));
    // The background is filled before this check, so an index of -1, no current item, still paints
    // a clean field.
    if (!list_ || index < 0 || index >= list_->GetCount())
        return;
    const FontRecord record = list_->GetAt(index);
    // Marks that failed to load are left out; the name keeps its place at kNameLeft.
    if (!marks_.IsNull())
        DrawFontMark(dc, marks_, record.type, rect.left + kMarkLeft, rect.top, rect.bottom, kMarkLimit, kMarkLimit);
    // Font and text colour are put back afterwards because the same Dc goes on to paint other
    // rows.
    const LogFont oldFont = dc->selectFont(LogFontOfWidget(font()));
    const ColorRef oldInk = dc->setTextColor(ink);
    DrawCentredText(dc, rect.left + kNameLeft, rect.top, rect.bottom, record.faceName);
    dc->setTextColor(oldInk);
    dc->selectFont(oldFont);
    // The dotted focus frame appears only on a row both selected and focused.
    if (selected && focused) {
        const Pen oldPen = dc->selectPen(Pen{PS_DOT, 1, ink});
        const Brush oldBrush = dc->selectBrush(Brush::Hollow());
        dc->rectangle(rect.left, rect.top, rect.right, rect.bottom);
        dc->selectBrush(oldBrush);
        dc->selectPen(oldPen);
    }
}

void CFontComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style's own text and icon are cleared so only DrawFontItem's picture shows in the edit
    // field.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (field.isEmpty())
        return;
    PaintWithDc(&painter, field,
                [this](Dc* dc, const IntRect& r) { DrawFontItem(dc, r, currentIndex(), hasFocus(), hasFocus()); });
}
