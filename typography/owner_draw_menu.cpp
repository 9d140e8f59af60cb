/*
 * A QMenu base whose items a subclass draws in DrawItem through a Dc, one cell of the same size
 * per item. A shared proxy style reports that cell for every non-separator item and a 2-pixel
 * frame with no margins; paintEvent gathers each visible item's rect, command id, data and state,
 * clips the Dc to the item, calls DrawItem, then draws the frame. AppendItem keeps the integer
 * data on the action as a property, which ItemData reads back.
 */
#include "typography/owner_draw_menu.h"

#include <algorithm>
#include <memory>

#include <QAction>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>
#include <QVariant>

#include "platform/dc.h"
#include "platform/menus.h"
#include "platform/window_surface.h"

namespace {

// An action without this property reads back as 0.
constexpr const char* kItemDataProperty = "tessalineItemData";

// Reports each owner-drawn item's cell as its size.
class CellStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        if (type == CT_MenuItem) {
            if (const auto* menu = dynamic_cast<const OwnerDrawMenu*>(widget)) {
                const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
                // An option that is not a menu item option is sized as an item too.
                if (!item || item->menuItemType != QStyleOptionMenuItem::Separator)
                    return menu->ItemSize();
            }
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    // The items keep clear of the menu's frame.
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (dynamic_cast<const OwnerDrawMenu*>(widget)) {
            if (metric == PM_MenuPanelWidth)
                return kFrameWidth;
            if (metric == PM_MenuHMargin || metric == PM_MenuVMargin)
                return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    static constexpr int kFrameWidth = 2;
};

CellStyle* SharedCellStyle()
{
    // One style, made on first use and shared by every OwnerDrawMenu; setStyle does not take
    // ownership of it.
    static CellStyle* style = new CellStyle;
    return style;
}

}  // namespace

OwnerDrawMenu::OwnerDrawMenu(QWidget* parent) : QMenu(parent) { setStyle(SharedCellStyle()); }

void OwnerDrawMenu::SetItemSize(int32_t width, int32_t height)
{
    // Each side is at least 1, so a zero or negative size never gives an empty cell.
    itemSize_ = QSize(std::max(width, 1), std::max(height, 1));
}

QAction* OwnerDrawMenu::AppendItem(uint32_t id, int32_t data)
{
    QAction* action = addAction(QString());
    MenuSetCommandId(action, id);
    action->setProperty(kItemDataProperty, data);
    return action;
}

int32_t OwnerDrawMenu::ItemData(const QAction* action) { return action->property(kItemDataProperty).toInt(); }

ColorRef OwnerDrawMenu::MenuColour() const { return FromQColor(palette().color(QPalette::Window)); }
ColorRef OwnerDrawMenu::MenuTextColour() const { return FromQColor(palette().color(QPalette::WindowText)); }
ColorRef OwnerDrawMenu::HighlightColour() const { return FromQColor(palette().color(QPalette::Highlight)); }
ColorRef OwnerDrawMenu::HighlightTextColour() const
{
    return FromQColor(palette().color(QPalette::HighlightedText));
}

void OwnerDrawMenu::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    PaintWithDc(&p, rect(), [this, event](Dc* dc, const IntRect&) {
        for (QAction* action : actions()) {
            const QRect r = actionGeometry(action);
            // Items outside the region being repainted are skipped, as are separators and hidden
            // or empty items.
            if (!action->isVisible() || r.isEmpty() || !event->rect().intersects(r) || action->isSeparator())
                continue;
            MenuItemDraw item;
            item.dc = dc;
            // QRect's right and bottom are inclusive and IntRect's exclusive, hence + 1: a 20-wide
            // item at x 0 gives right 20.
            item.rect = IntRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
            item.id = MenuGetCommandId(action);
            item.data = ItemData(action);
            item.selected = activeAction() == action;
            item.greyed = !action->isEnabled();
            item.checked = action->isChecked();
            // Saving and restoring around DrawItem keeps one item's clip, pen and brush from
            // reaching the next.
            dc->saveDc();
            dc->intersectClipRect(item.rect.left, item.rect.top, item.rect.right, item.rect.bottom);
            DrawItem(item);
            dc->restoreDc(-1);
        }
    }, palette().color(QPalette::Window));
    // A raised frame around the items.
    const QRect outer = rect().adjusted(0, 0, -1, -1);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(outer);
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(outer.adjusted(1, 1, -1, -1));
}
