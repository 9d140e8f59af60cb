/*
 * An owner-drawn menu whose items show slices of one picture strip: item i shows the strip's rows
 * from i times the item height, one item height tall. AddIconItem stores the strip, the sizes and
 * the id range and appends count items; DrawItem maps an item's id back to its slice through
 * firstId_.
 */
#include "typography/icon_menu.h"

#include <algorithm>

#include "graphics/brush_state.h"
#include "platform/dc.h"

int32_t IconMenu::AddIconItem(const QImage& strip, int32_t count, int32_t width, int32_t height, int32_t iconId,
                              uint32_t firstId, uint32_t lastId, bool popup)
{
    popup_ = popup;
    firstId_ = firstId;
    lastId_ = lastId;
    itemWidth_ = width;
    itemHeight_ = height;
    strip_ = strip;
    checkIcon_ = iconId != 0 ? LoadMenuIcon(iconId) : MenuIcon{};
    SetItemSize(width + kMenuCheckRoom, height);
    for (int32_t i = 0; i < count; ++i) {
        AppendItem(firstId + uint32_t(i), i);
        ++itemCount_;
    }
    return 1;
}

void IconMenu::DrawItem(const MenuItemDraw& item)
{
    // Ids outside firstId_..lastId_, or a null strip, draw nothing, not even the background.
    if (item.id < firstId_ || item.id > lastId_ || strip_.isNull())
        return;
    Dc* dc = item.dc;
    // E.g. firstId_ 100, itemHeight_ 16 and id 103 give row 48.
    const int32_t row = int32_t(item.id - firstId_) * itemHeight_;
    BrushState brush(dc);
    const uint32_t flags = item.greyed ? (BrushState::kSetText | BrushState::kSetBackground |
                                          BrushState::kCheckerboardPattern)
                                       : (BrushState::kSetText | BrushState::kSetBackground);
    IntRect picture = item.rect;
    picture.left += kMenuCheckRoom;
    // Unselected, the slice is ANDed onto white paper; selected, MERGEPAINT (destination OR
    // inverted source) puts it over the highlight fill.
    uint32_t rop = SRCAND;
    if (item.selected) {
        brush.Set(HighlightColour(), MenuColour(), 0, flags);
        dc->fillRect(picture, dc->brush());
        rop = MERGEPAINT;
    } else {
        brush.Set(MenuColour(), kWhite, 0, flags);
        // Unselected fills the whole item, check room included; selected fills only the picture
        // part right of it.
        dc->fillRect(item.rect, dc->brush());
    }
    // The slice is clipped to both the item's room and the stored item size.
    const int32_t w = std::min(itemWidth_, picture.right - picture.left);
    const int32_t h = std::min(itemHeight_, item.rect.bottom - item.rect.top);
    const IntRect swatch{picture.left, picture.top, picture.left + w, picture.top + h};
    // The pattern and its frame are black on paper, not on the menu, which
    // may be as dark as they are.
    if (w > 0 && h > 0 && !item.selected && !item.greyed)
        dc->fillRect(swatch, Brush::Solid(kWhite));
    if (w > 0 && h > 0)
        dc->stretchImage(swatch, strip_, QRect(0, row, w, h), rop);
    if (item.checked)
        DrawMenuIcon(dc, item.rect.left, item.rect.top, checkIcon_, MenuTextColour());
}
