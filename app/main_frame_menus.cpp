// The pop-ups the card and database menus gain the first time a window of
// their kind is activated, and the Help menu's own items.

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/main_frame.h"
#include "app/tool_bar_db.h"
#include "app/tool_bar_draw.h"
#include "foundation/cp1252.h"
#include "foundation/string_table.h"
#include "graphics/fill_pattern_strip.h"
#include "graphics/fill_patterns.h"
#include "platform/menus.h"
#include "platform/profile.h"
#include "records/command_ids.h"
#include "records/menu_resources.h"
#include "toolbase/field_menu.h"
#include "typography/color_menu.h"
#include "typography/font_list.h"
#include "typography/icon_menu.h"
#include "typography/icon_menu2.h"
#include "typography/menu_bitmaps.h"
#include "typography/std_font_menu.h"

namespace {

// Every colour, pattern and line-style cell in the card pop-ups is drawn at this size.
constexpr int32_t kCellWidth = 60;
constexpr int32_t kCellHeight = 20;
// Each field menu makes this many items, with ids running up from the first id it is given.
constexpr int32_t kFieldItems = 21;

// The placeholder is the command whose menu item the colour pop-up takes the place of; first and
// last bound the ids of the pop-up's colour items.
struct ColourMenuRange {
    uint32_t placeholder;
    uint32_t first;
    uint32_t last;
};
// Text colour, fill colour, background colour, graphics colour.
const ColourMenuRange kColourMenus[4] = {
    {kCmdTextColourMenu, kCmdTextColourFirst, kCmdTextColourLast},
    {kCmdFillColourMenu, kCmdFillColourFirst, kCmdFillColourLast},
    {kCmdBackgroundMenu, kCmdBackgroundFirst, kCmdBackgroundLast},
    {kCmdBorderColourMenu, kCmdBorderColourFirst, kCmdBorderColourLast}};

// The menu (the given one or one of its submenus) that holds the item of
// the command; null when none does.
QMenu* MenuHolding(QMenu* menu, uint32_t id)
{
    // Searches depth first, in menu order, so the first holder found is returned even if a later
    // menu also holds the command.
    for (QAction* action : menu->actions()) {
        if (MenuGetCommandId(action) == id)
            return menu;
        if (QMenu* sub = action->menu())
            if (QMenu* found = MenuHolding(sub, id))
                return found;
    }
    return nullptr;
}

}  // namespace

// The first top-level menu in the list that holds the command wins. The pop-up goes in at the
// item's place before the item is removed, so the menu's order is kept. Because the pop-up's
// action carries kMenuSubmenuId, a second call for the same command finds nothing and returns
// false. On false the pop-up stays unplaced.
bool CMainFrame::ReplaceItemByPopup(const std::vector<QMenu*>& menus, uint32_t id, QMenu* popup)
{
    for (QMenu* top : menus) {
        QMenu* holder = MenuHolding(top, id);
        if (!holder)
            continue;
        // The loop keeps the last match in the holder. It cannot end null, since MenuHolding
        // returned this menu for holding the command.
        QAction* item = nullptr;
        for (QAction* action : holder->actions())
            if (MenuGetCommandId(action) == id)
                item = action;
        popup->setTitle(item->text().left(256));
        MenuSetCommandId(popup->menuAction(), kMenuSubmenuId);
        holder->insertMenu(item, popup);
        holder->removeAction(item);
        delete item;
        return true;
    }
    return false;
}

void CMainFrame::BuildDatabaseMenus()
{
    // The flag makes the build happen once, so later activations do not make a second set of field
    // menus.
    if (databaseMenusBuilt_)
        return;
    fieldMenus_[0] = new FieldMenu(this);
    fieldMenus_[0]->CreateItems(kCmdBrowseFieldFirst, kFieldItems);
    ReplaceItemByPopup(MenuSet(kMenuDatabase), kCmdBrowseFieldMenu, fieldMenus_[0]);
    databaseMenusBuilt_ = true;
}

void CMainFrame::BuildCardMenus()
{
    if (cardMenusBuilt_)
        return;
    // Index i pairs each ColorMenu with the i-th entry of kColourMenus, so colorMenus_[i] and its
    // placeholder below stay matched.
    for (int32_t i = 0; i < 4; ++i) {
        colorMenus_[i] = new ColorMenu(this);
        colorMenus_[i]->Build(&colours_, kCellWidth, kCellHeight, kMenuCheckIcon, kColourMenus[i].first,
                              kColourMenus[i].last, 1);
    }
    fieldMenus_[1] = new FieldMenu(this);
    fieldMenus_[1]->CreateItems(kCmdPlaceFieldFirst, kFieldItems);
    fieldMenus_[2] = new FieldMenu(this);
    fieldMenus_[2]->CreateItems(kCmdInsertFieldFirst, kFieldItems);

    patternMenu_ = new IconMenu(this);
    patternMenu_->AddIconItem(MakeFillPatternStrip(kCellWidth, kCellHeight), GetFillPatternCount(), kCellWidth,
                              kCellHeight, kMenuCheckIcon, kCmdPatternFirst, kCmdPatternLast, true);
    lineMenu_ = new IconMenu2(this);
    lineMenu_->Create(9, kCmdLineStyleFirst, kMenuCheckIcon, kCellWidth, kCellHeight, true);

    fontMenu_ = new StdFontMenu(this);
    fontMenu_->CreateFontMenu(kCmdFontListFirst);
    // A negative index means no font was chosen and is dropped. Otherwise index 3, for example,
    // routes kCmdFontListFirst + 3.
    connect(fontMenu_, &StdFontMenu::FontChosen, this, [this](const FontChoice& choice) {
        if (choice.index >= 0)
            RouteCommand(kCmdFontListFirst + uint32_t(choice.index));
    });

    const std::vector<QMenu*>& card = MenuSet(kMenuCard);
    for (int32_t i = 0; i < 4; ++i)
        ReplaceItemByPopup(card, kColourMenus[i].placeholder, colorMenus_[i]);
    ReplaceItemByPopup(card, kCmdPlaceFieldMenu, fieldMenus_[1]);
    ReplaceItemByPopup(card, kCmdInsertFieldMenu, fieldMenus_[2]);
    ReplaceItemByPopup(card, kCmdPatternMenu, patternMenu_);
    ReplaceItemByPopup(card, kCmdLineStyleMenu, lineMenu_);
    ReplaceItemByPopup(card, kCmdFontItem, fontMenu_);
    // The wizard's data is maintained only in master mode.
    if (IsMasterMode()) {
        for (QMenu* top : card) {
            // The title must match "&Edit" exactly, ampersand included.
            if (top->title() != "&Edit")
                continue;
            const QList<QAction*> items = top->actions();
            // The item is added only when the menu does not already end with it, so the item is
            // never appended twice.
            if (items.isEmpty() || MenuGetCommandId(items.back()) != kCmdWizardSetup)
                MenuSetCommandId(top->addAction("Wizard Setup..."), kCmdWizardSetup);
        }
    }
    cardMenusBuilt_ = true;
}

void CMainFrame::RefreshFieldNames()
{
    // Null slots are skipped: slot 0 exists only once the database menus are built, and slots 1
    // and 2 only once the card menus are.
    for (FieldMenu* menu : fieldMenus_)
        if (menu)
            menu->UpdateFieldNames();
    if (dbBar_)
        dbBar_->RefreshFieldCombos();
}

void CMainFrame::OnFontChange()
{
    // The text bar's choice is saved before the global font list is rebuilt and restored after it,
    // because the rebuild replaces the list the choice was made from.
    if (drawBar_)
        drawBar_->SaveFontSelection();
    LogFont filter;
    filter.weight = 0;
    filter.outPrecision = 0;
    filter.charSet = DEFAULT_CHARSET;
    GetGlobalFontList()->Build(&filter);
    if (drawBar_)
        drawBar_->RestoreFontSelection();
}
