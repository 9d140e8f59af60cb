// The card window's menu items that follow the document: the page items of
// the View menu, and the master-mode items for the wizard's stock. Also
// the small view commands on the backdrop and the two sides.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "carddoc/labels_doc.h"
#include "carddoc/selection_tool.h"
#include "foundation/cp1252.h"
#include "frames/curr_page_mng.h"
#include "frames/frame_obj.h"
#include "platform/command_target.h"
#include "platform/menus.h"
#include "platform/profile.h"
#include "records/command_ids.h"
#include "records/menu_resources.h"

namespace {

// The View menu's items before the page items.
constexpr int kPageMenuKeptItems = 9;

// The text is converted from code page 1252, and the item carries its command id so that menu
// routing can find it.
QAction* AddItem(QMenu* menu, const char* text, uint32_t id)
{
    QAction* action = menu->addAction(Cp1252ToQString(text));
    MenuSetCommandId(action, id);
    // The item shows its key, as the menus' other items do.
    SetCommandKeys(action, id);
    return action;
}

}  // namespace

// Keeps the View menu's first nine items and rebuilds the rest from the page block. One or two
// sides give side items, and any other count gives the page commands. A null menu returns 1;
// otherwise the result is 0.
int32_t CLabelsDoc::BuildPageMenu(QMenu* menu)
{
    if (!menu)
        return 1;
    // The list is copied before any removal, so the indices keep pointing at the items that were
    // there at the start.
    const QList<QAction*> actions = menu->actions();
    for (int i = kPageMenuKeptItems; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        // Only items parented to the menu are deleted; any other item is just taken out of it.
        if (actions[i]->parent() == menu)
            delete actions[i];
    }
    if (pageBlock_.sides == 1 || pageBlock_.sides == 2) {
        AddItem(menu, "&Front Page", kCmdFrontPage);
        if (pageBlock_.sides == 2)
            AddItem(menu, "&Back Page", kCmdBackPage);
    } else {
        AddItem(menu, "&Insert Page...", kCmdInsertPage);
        AddItem(menu, "&Delete Page...", kCmdDeletePage);
        AddItem(menu, "G&oto Page...", kCmdGotoPage);
    }
    return 0;
}

// Safe to call again: Wizard Setup is added only when it is not already the Edit menu's last item,
// and nothing is added when a Templates submenu exists.
void CLabelsDoc::BuildTemplatesMenu(QWidget* mainMenu)
{
    if (!IsMasterMode() || !mainMenu)
        return;
    int32_t position = -1;
    if (QMenu* edit = MenuFindSubmenu(mainMenu, "&Edit", &position)) {
        const QList<QAction*> items = edit->actions();
        if (items.isEmpty() || MenuGetCommandId(items.back()) != kCmdWizardSetup)
            AddItem(edit, "Wizard Setup...", kCmdWizardSetup);
    }
    QMenu* file = MenuFindSubmenu(mainMenu, "&File", &position);
    if (!file || MenuFindSubmenu(file, "Templates", &position))
        return;
    const QList<QAction*> items = file->actions();
    QAction* before = nullptr;
    for (int i = 0; i < items.size(); ++i) {
        if (MenuGetCommandId(items[i]) == kCmdCloseAll) {
            // When Close All is the File menu's last item, before stays null and the submenu is
            // appended at the end.
            before = i + 1 < items.size() ? items[i + 1] : nullptr;
            break;
        }
    }
    auto* templates = new QMenu(QStringLiteral("Templates"), file);
    MenuSetCommandId(templates->menuAction(), kMenuSubmenuId);
    AddItem(templates, "Save Template to File...", kCmdSaveTemplateToFile);
    AddItem(templates, "Load Template from File...", kCmdLoadTemplateFromFile);
    AddItem(templates, "Add Template To Wizard...", kCmdAddTemplateToWizard);
    AddItem(templates, "Change Template in Wizard", kCmdChangeTemplateInWizard);
    // Without Close All the popup goes last.
    if (before) {
        file->insertSeparator(before);
        file->insertMenu(before, templates);
    } else {
        file->addSeparator();
        file->addMenu(templates);
    }
}

// ---- the view commands ----

static FrameObj* OnlySelectedFrame(CLabelsDoc* doc)
{
    // Non-null only under the Object tool with exactly one frame selected.
    SelectionTool* tool = SelectionToolOf(doc);
    if (!tool || doc->GetCurrentToolIndex() != kToolObject || tool->GetSelCount() != 1)
        return nullptr;
    return tool->GetSelFrame(0);
}

bool CLabelsDoc::CanToggleFrameFlag(int32_t which, bool* checked)
{
    FrameObj* frame = OnlySelectedFrame(this);
    *checked = frame && (which == 0 ? frame->Block().undeletable : frame->Block().pinned) == 1;
    return frame != nullptr;
}

void CLabelsDoc::ToggleFrameFlag(int32_t which)
{
    FrameObj* frame = OnlySelectedFrame(this);
    if (!frame)
        return;
    if (which == 0)
        frame->SetUndeletable(frame->Block().undeletable ? 0 : 1);
    else
        frame->SetPinned(frame->Block().pinned ? 0 : 1);
    // Marks the document modified without redrawing, since neither flag is drawn here.
    SetModified(true);
}

bool CLabelsDoc::CanTogglePrintableBackdrop(bool* checked)
{
    FrameObj* backdrop = manager_->GetBackdropFrame();
    *checked = backdrop && backdrop->Block().attr.printable != 0;
    return backdrop != nullptr;
}

void CLabelsDoc::TogglePrintableBackdrop()
{
    if (FrameObj* backdrop = manager_->GetBackdropFrame()) {
        // The check state comes from the same printable flag, so the item flips between its two
        // states.
        backdrop->SetPrintable(backdrop->Block().attr.printable ? 0 : 1);
        SetModified(true);
    }
}

// Page 1 is the front and page 2 the back. The page is switched only when it differs from the
// current one.
void CLabelsDoc::ShowSide(int16_t page)
{
    if (GetCurrentPage() != page)
        SwitchToPage(page);
}

// ---- the commands' route ----

bool CLabelsDoc::OnTemplateCommand(uint32_t id)
{
    // Each handled id returns true so routing stops here; any other id returns false and is passed
    // on.
    QWidget* parent = ViewWidget();
    switch (id) {
    case kCmdSaveTemplateToFile: SaveTemplate(true, false, false, parent); return true;
    // Add to Wizard always asks for a name and registers the design; Save to File only writes the
    // file.
    case kCmdAddTemplateToWizard: SaveTemplate(false, true, true, parent); return true;
    case kCmdLoadTemplateFromFile: LoadTemplateFromFile(parent); return true;
    case kCmdChangeTemplateInWizard: ChangeTemplateInWizard(parent); return true;
    case kCmdSetAsBackdrop: ToggleBackdrop(); return true;
    case kCmdChangeBackdrop: ChangeBackdropPicture(parent); return true;
    case kCmdSaveBackdrop: RegisterBackdropPicture(parent); return true;
    case kCmdLoadBackdrop: LoadBackdropFromWizard(parent); return true;
    case kCmdFrameFlagFirst: ToggleFrameFlag(0); return true;
    case kCmdFrameFlagSecond: ToggleFrameFlag(1); return true;
    case kCmdPrintableBackdrop: TogglePrintableBackdrop(); return true;
    case kCmdFrontPage: ShowSide(1); return true;
    case kCmdBackPage: ShowSide(2); return true;
    case kCmdChangeLayout: ChangeLayoutAndDesign(parent); return true;
    case kCmdWizardSetup: RunWizardSetup(parent); return true;
    default: return false;
    }
}

bool CLabelsDoc::OnUpdateTemplateCommand(CmdUI& ui)
{
    bool checked = false;
    switch (ui.id) {
    case kCmdSaveTemplateToFile:
    case kCmdAddTemplateToWizard: ui.Enable(CanSaveTemplate()); return true;
    case kCmdChangeTemplateInWizard: ui.Enable(CanChangeTemplateInWizard()); return true;
    case kCmdSetAsBackdrop:
        ui.Enable(CanToggleBackdrop(&checked));
        ui.SetCheck(checked);
        return true;
    case kCmdFrameFlagFirst:
    case kCmdFrameFlagSecond:
        // The first flag command maps to which 0 (undeletable) and the second to 1 (pinned), as in
        // OnTemplateCommand.
        ui.Enable(CanToggleFrameFlag(ui.id == kCmdFrameFlagFirst ? 0 : 1, &checked));
        ui.SetCheck(checked);
        return true;
    case kCmdPrintableBackdrop:
        ui.Enable(CanTogglePrintableBackdrop(&checked));
        ui.SetCheck(checked);
        return true;
    case kCmdFrontPage:
    case kCmdBackPage:
        ui.Enable(true);
        // Exactly one of the two side items is checked, the one matching the current page.
        ui.SetCheck(GetCurrentPage() == (ui.id == kCmdFrontPage ? 1 : 2));
        return true;
    case kCmdLoadTemplateFromFile:
    case kCmdChangeBackdrop:
    case kCmdSaveBackdrop:
    case kCmdLoadBackdrop:
    case kCmdChangeLayout:
    // These stay enabled at all times; the handlers themselves return early outside master mode.
    case kCmdWizardSetup: ui.Enable(true); return true;
    case kPaneDocument: ui.SetText(DocumentNameText()); return true;
    case kPaneTemplateName:
        // Outside master mode the template pane's text is left as it is.
        if (IsMasterMode())
            ui.SetText(TemplateNameText());
        return true;
    default: return false;
    }
}
