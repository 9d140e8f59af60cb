// StdFontMenu: the font menu. It holds a single item sized for the program's
// font list, and showing it opens the scrolling font list in its place
// (typography/font_menu_popup.h).
#pragma once

#include <cstdint>

#include "typography/font_menu_popup.h"
#include "typography/owner_draw_menu.h"

class StdFontMenu : public OwnerDrawMenu {
    Q_OBJECT

public:
    explicit StdFontMenu(QWidget* parent = nullptr) : OwnerDrawMenu(parent) {}

    // Its one item, under commandId, sized for the font list.
    bool CreateFontMenu(uint32_t commandId);

    // The font of this list index is shown checked (-1: none).
    void SetCurrentIndex(int32_t index);
    int32_t CurrentIndex() const { return current_; }

Q_SIGNALS:
    // A font was chosen in the list.
    void FontChosen(const FontChoice& choice);

protected:
    void DrawItem(const MenuItemDraw& item) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool Tracking() const;
    void Finish(FontListTracker::Outcome outcome);
    void CloseAll();

    bool made_ = false;
    int32_t current_ = -1;
};
