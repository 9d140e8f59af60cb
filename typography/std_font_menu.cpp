/*
 * StdFontMenu's single item only reserves room in its menu; once the menu shows, the shared
 * FontMenuPopup takes it over, and while Tracking() holds, the menu hands painting, keys and
 * pointer events to the popup instead of OwnerDrawMenu. The popup answers each event with an
 * outcome that Finish acts on: keep going, close this menu, close the whole chain of open menus,
 * or close them and emit FontChosen. CreateFontMenu must run first, since made_ gates every
 * takeover.
 */
#include "typography/std_font_menu.h"

#include <algorithm>

#include <QAction>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/dc.h"
#include "platform/menus.h"
#include "platform/window_surface.h"
#include "typography/font_list.h"

bool StdFontMenu::CreateFontMenu(uint32_t commandId)
{
    made_ = true;
    // With no popup instance, the item is one row high and one row wide.
    QSize size(FontMenuPopup::kRowHeight, FontMenuPopup::kRowHeight);
    if (FontMenuPopup* popup = FontMenuPopup::Instance())
        size = popup->MeasureList(*GetGlobalFontList(), LogFontOfWidget(font()));
    // std::max keeps the item at least 1 high even when the measured list has no height.
    SetItemSize(size.width(), std::max(size.height(), 1));
    AppendItem(commandId, 0);
    return true;
}

void StdFontMenu::SetCurrentIndex(int32_t index)
{
    current_ = index;
    // Repaints so the popup, which paints with current_, shows the new checked font.
    update();
}

// The item is never seen: the font list is drawn over it while it shows.
void StdFontMenu::DrawItem(const MenuItemDraw&) {}

bool StdFontMenu::Tracking() const
{
    const FontMenuPopup* popup = FontMenuPopup::Instance();
    // Each event handler falls back to the base menu whenever this is false.
    return made_ && popup && popup->IsTracking();
}

void StdFontMenu::showEvent(QShowEvent* event)
{
    OwnerDrawMenu::showEvent(event);
    FontMenuPopup* popup = FontMenuPopup::Instance();
    if (!made_ || !popup)
        return;
    // The last visible menu other than this one that shares the menu action is the menu this one
    // opens from; it stays null for a top-level menu.
    QWidget* parentMenu = nullptr;
    for (QObject* o : menuAction()->associatedObjects()) {
        if (auto* w = qobject_cast<QWidget*>(o); w && w != this && w->isVisible())
            parentMenu = w;
    }
    popup->TakeOverMenu(this, parentMenu);
    // Without mouse tracking, moves with no button held would not reach mouseMoveEvent and the
    // popup.
    setMouseTracking(true);
}

void StdFontMenu::hideEvent(QHideEvent* event)
{
    // A menu hidden without going through Finish still frees the popup here.
    if (Tracking())
        FontMenuPopup::Instance()->Release();
    OwnerDrawMenu::hideEvent(event);
}

void StdFontMenu::paintEvent(QPaintEvent* event)
{
    if (!Tracking()) {
        OwnerDrawMenu::paintEvent(event);
        return;
    }
    QPainter p(this);
    PaintWithDc(&p, rect(), [this](Dc* dc, const IntRect& r) {
        dc->selectFont(LogFontOfWidget(font()));
        FontMenuPopup::Instance()->Paint(dc, r.right, r.bottom, current_);
    });
}

void StdFontMenu::keyPressEvent(QKeyEvent* event)
{
    if (!Tracking()) {
        OwnerDrawMenu::keyPressEvent(event);
        return;
    }
    // The keys the tracker answers; any other is swallowed while it tracks.
    static constexpr struct {
        int qtKey;
        FontListTracker::Key key;
    } kTrackerKeys[] = {
        {Qt::Key_Up, FontListTracker::kKeyUp},         {Qt::Key_Down, FontListTracker::kKeyDown},
        {Qt::Key_Return, FontListTracker::kKeyEnter},  {Qt::Key_Enter, FontListTracker::kKeyEnter},
        {Qt::Key_Escape, FontListTracker::kKeyEscape}, {Qt::Key_Left, FontListTracker::kKeyLeft},
        {Qt::Key_Alt, FontListTracker::kKeyAlt},
    };
    event->accept();
    for (const auto& k : kTrackerKeys) {
        if (k.qtKey == event->key()) {
            Finish(FontMenuPopup::Instance()->Key(k.key));
            return;
        }
    }
}

void StdFontMenu::mouseMoveEvent(QMouseEvent* event)
{
    if (!Tracking()) {
        OwnerDrawMenu::mouseMoveEvent(event);
        return;
    }
    // Only the vertical position goes to the popup, for both moves and presses.
    FontMenuPopup::Instance()->PointerAt(int32_t(event->position().y()));
}

void StdFontMenu::mousePressEvent(QMouseEvent* event)
{
    if (!Tracking()) {
        OwnerDrawMenu::mousePressEvent(event);
        return;
    }
    FontMenuPopup::Instance()->PointerAt(int32_t(event->position().y()));
}

void StdFontMenu::mouseReleaseEvent(QMouseEvent* event)
{
    if (!Tracking()) {
        OwnerDrawMenu::mouseReleaseEvent(event);
        return;
    }
    // Releasing any button other than the left one leaves the list open.
    if (event->button() == Qt::LeftButton)
        Finish(FontMenuPopup::Instance()->PointerReleased(int32_t(event->position().y())));
}

void StdFontMenu::CloseAll()
{
    // Walks up the menu chain: each menu's visible parent is found before that menu is closed, and
    // the walk stops at the first widget with no visible parent menu.
    QWidget* w = this;
    while (w) {
        QWidget* next = nullptr;
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            for (QObject* o : menu->menuAction()->associatedObjects()) {
                if (auto* parent = qobject_cast<QMenu*>(o); parent && parent != menu && parent->isVisible())
                    next = parent;
            }
        }
        w->close();
        w = next;
    }
}

void StdFontMenu::Finish(FontListTracker::Outcome outcome)
{
    FontMenuPopup* popup = FontMenuPopup::Instance();
    switch (outcome) {
    // The list keeps tracking and every menu stays open.
    case FontListTracker::kGoOn:
        return;
    case FontListTracker::kCloseList:
        popup->Release();
        // Only this menu closes; the menus it opened from stay open.
        close();
        return;
    case FontListTracker::kCloseMenus:
        popup->Release();
        CloseAll();
        return;
    case FontListTracker::kAccept: {
        FontChoice choice;
        // The choice is taken before Release and emitted only after every menu has closed; when
        // Choice reports none, the menus still close with no signal.
        const bool chosen = popup->Choice(&choice);
        popup->Release();
        CloseAll();
        if (chosen)
            Q_EMIT FontChosen(choice);
        return;
    }
    }
}
