/*
 * Builds the program's main window: a multiple-document area of document windows, three menu sets
 * (main, card, database) swapped as windows activate, the status bar and three tool bars. Commands
 * from menus, keys and bars go through RouteCommand, which offers them in turn to the active view,
 * its document, its window, this frame and the application; QueryCommand asks the same route
 * whether a command is enabled, checked or has new text. Menus are refreshed as they open, while a
 * 200 ms timer refreshes bars, status panes and the modified marks in titles. LoadFrame must run
 * before anything else, since it creates the area, bars and menus the rest uses. frames_ and
 * active_ hold the open windows and the current one.
 */
#include "app/main_frame.h"

#include <algorithm>
#include <utility>

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>

#include "app/card_app.h"
#include "app/ch_frame_db.h"
#include "app/child_frame.h"
#include "app/main_status_bar.h"
#include "app/splash_wnd.h"
#include "app/tool_bar_buttons.h"
#include "app/tool_bar_db.h"
#include "app/tool_bar_draw.h"
#include "app/tool_bar_draw_tools.h"
#include "app/window_places.h"
#include "foundation/cp1252.h"
#include "foundation/keys.h"
#include "foundation/string_table.h"
#include "platform/font_folder_watcher.h"
#include "platform/menus.h"
#include "platform/profile.h"
#include "records/command_ids.h"
#include "records/command_keys.h"
#include "records/menu_resources.h"
#include "typography/font_list.h"
#include "typography/std_font_menu.h"

namespace {

// Callback set through SetDatabaseNameSource; while it is null the database pane shows an empty
// text.
DatabaseNameSource g_databaseName = nullptr;

// A missing string gives an empty message rather than a null pointer reaching the conversion.
QString IdleMessage()
{
    const char* text = LookupString(kStringIdleMessage);
    return Cp1252ToQString(text ? text : "");
}

// Sets the prompt of every item of the menu and its submenus.
void SetStatusTips(QMenu* menu)
{
    // Submenus are walked instead of being given a prompt of their own.
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            SetStatusTips(sub);
            continue;
        }
        const uint32_t id = MenuGetCommandId(action);
        // Items with no command, and the ids that only mark a submenu, keep whatever tip they
        // have.
        if (id == 0 || id == kMenuSubmenuId)
            continue;
        QString prompt;
        CommandStrings(id, &prompt, nullptr);
        action->setStatusTip(prompt);
    }
}

// The letter after a single ampersand; none when there is none.
QChar MenuLetter(const QString& text)
{
    // A doubled ampersand is a literal one: the extra ++i steps past its second half. For "Save &&
    // &Exit" the pair is skipped and 'E' is returned; an ampersand as the last character has no
    // letter after it, so the loop bound stops there.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text[i + 1];
        ++i;
    }
    return {};
}

// A text a command gives its item as it changes ("Can't Undo", "Undo
// Typing") keeps the item's letter where the text has that letter.
QString KeepingLetter(const QString& text, const QString& old)
{
    // For old "&Undo Typing" and new "Can't Undo" the letter is 'U', found case-insensitively at
    // index 6, giving "Can't &Undo". A new text that already carries an ampersand is used as
    // given, and one lacking the letter gets no mnemonic.
    const QChar letter = MenuLetter(old);
    if (text.contains('&') || letter.isNull())
        return text;
    const qsizetype at = text.indexOf(letter, 0, Qt::CaseInsensitive);
    return at < 0 ? text : text.left(at) + '&' + text.mid(at);
}

void ApplyState(QAction* action, const CmdUI& ui)
{
    action->setEnabled(ui.enabled);
    // Once an action is checkable it stays so, and its check is set from every later answer, even
    // answers that don't mark the command checkable.
    if (ui.checkable || action->isCheckable()) {
        action->setCheckable(true);
        action->setChecked(ui.checked);
    }
    if (ui.text) {
        // The key is the action's shortcut, not part of its text, so a new
        // text leaves it shown.
        const QString text = KeepingLetter(Cp1252ToQString(*ui.text), action->text());
        if (text != action->text())
            action->setText(text);
    }
}

// The font the route checks, as the font list shows it: the index of the
// current font in the program's font list, or -1.
int32_t CheckedFont(CMainFrame* frame)
{
    // A missing list gives no fonts to check; a list longer than the range of reserved font
    // command ids is only checked up to that range. The first checked id wins.
    const FontList* list = GetGlobalFontList();
    const int32_t count =
        list ? std::min(list->GetCount(), int32_t(kCmdFontListLast - kCmdFontListFirst + 1)) : 0;
    for (int32_t i = 0; i < count; ++i) {
        if (frame->QueryCommand(kCmdFontListFirst + uint32_t(i)).checked)
            return i;
    }
    return -1;
}

}  // namespace

// Passing null clears the source.
void SetDatabaseNameSource(DatabaseNameSource source)
{
    g_databaseName = source;
}

// Only the title and dock options are set here; menus, bars and the document area wait for
// LoadFrame. A missing title string falls back to the fixed name.
CMainFrame::CMainFrame(CommandTarget* app, DocManager* documents) : app_(app), documents_(documents)
{
    setObjectName("MainFrame");
    setWindowTitle(Cp1252ToQString(LookupString(kStringAppTitle) ? LookupString(kStringAppTitle) : "Tessaline"));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
}

CMainFrame::~CMainFrame()
{
    // The document manager is told this frame is gone, so it no longer holds it as its host.
    if (documents_)
        documents_->SetFrameHost(nullptr);
}

// Returns false when a menu resource builds nothing, the status bar refuses its indicators or a
// bar fails to create; widgets made before the failure stay children of this window.
bool CMainFrame::LoadFrame()
{
    mdi_ = new QMdiArea(this);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &CMainFrame::SubWindowActivated);

    // Each set is built and wired once, then kept in menus_ for ShowMenuSet to swap onto the bar.
    for (const int32_t id : {int32_t(kMenuMain), int32_t(kMenuCard), int32_t(kMenuDatabase)}) {
        std::vector<QMenu*> menus = BuildMenuResource(id, this);
        if (menus.empty())
            return false;
        for (QMenu* menu : menus)
            ConnectMenu(menu);
        menus_[id] = std::move(menus);
        // Commands that have a key but no menu item in this set; they start disabled and
        // ShowMenuSet enables only those of the set on the bar.
        for (const uint32_t command : KeyOnlyCommands(id)) {
            auto* action = new QAction(this);
            action->setShortcut(CommandShortcut(command));
            action->setEnabled(false);
            // As a disabled menu item's key does nothing, neither does a
            // key whose command is off now.
            connect(action, &QAction::triggered, this, [this, command] {
                if (QueryCommand(command).enabled)
                    RouteCommand(command);
            });
            addAction(action);
            keyOnly_[id].push_back(action);
        }
    }
    ShowMenuSet(kMenuMain);

    statusBar_ = new CMainStatusBar(this);
    setStatusBar(statusBar_);
    // Pane 0 is the message pane; master mode adds a template pane; the three lock-key panes
    // always come last.
    std::vector<uint32_t> indicators = {0, kPaneDatabaseName, kPaneDocument};
    if (IsMasterMode())
        indicators.push_back(kPaneTemplateName);
    indicators.insert(indicators.end(), {kPaneCaps, kPaneNum, kPaneScroll});
    if (!statusBar_->SetIndicators(indicators.data(), int32_t(indicators.size())))
        return false;
    // Widens the panes between the message pane and the lock keys. Without master mode there are
    // six panes, so only panes 1 and 2 (database name, document) get width 120.
    for (int32_t i = 1; i < statusBar_->PaneCount() - 3; ++i)
        statusBar_->SetPaneInfo(i, statusBar_->PaneId(i), 0, 120);
    statusBar_->AddPaneToolTips();
    statusBar_->SetMessageText(IdleMessage());

    // Bars send a command with attached data; SendCommand attaches the data before routing, so the
    // target finds it while it runs.
    const BarCommandSink sink = [this](uint32_t id, std::unique_ptr<CommandData> data) {
        SendCommand(id, std::move(data));
    };
    dbBar_ = new CToolBarDB(this);
    drawBar_ = new CToolBarDraw(this);
    toolsBar_ = new CToolBarDrawTools(this);
    // The calls stop at the first failure, so a later bar is not created once an earlier one
    // fails.
    if (!dbBar_->Create(kToolBarDatabase, sink) || !drawBar_->Create(kToolBarText, GetGlobalFontList(), sink) ||
        !toolsBar_->Create(kToolBarDrawTools))
        return false;
    addToolBar(Qt::TopToolBarArea, dbBar_);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, drawBar_);
    addToolBar(Qt::LeftToolBarArea, toolsBar_);
    // Bar buttons route without asking first; their enabled state comes from IdleUpdate.
    for (QToolBar* bar : std::initializer_list<QToolBar*>{dbBar_, drawBar_, toolsBar_})
        for (QAction* action : bar->actions())
            if (const uint32_t id = MenuGetCommandId(action); id != 0)
                connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });

    // The other keys that move between document windows, as in every
    // program with several: Ctrl+Tab and Ctrl+Shift+Tab (which arrives as
    // Backtab with Shift held).
    const std::pair<QKeyCombination, uint32_t> windowKeys[] = {
        {Qt::CTRL | Qt::Key_Tab, kCmdWindowNext},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, kCmdWindowPrevious},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, kCmdWindowPrevious},
    };
    // As with key-only commands, a key is ignored while its command is disabled, for instance
    // Ctrl+Tab with fewer than two visible windows.
    for (const auto& windowKey : windowKeys) {
        const uint32_t command = windowKey.second;
        auto* action = new QAction(this);
        action->setShortcut(QKeySequence(windowKey.first));
        connect(action, &QAction::triggered, this, [this, command] {
            if (QueryCommand(command).enabled)
                RouteCommand(command);
        });
        addAction(action);
    }

    // The splash with its extra text.
    auto* extra = new QAction(this);
    extra->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_H));
    // Application-wide context lets the key work while another top-level window of the program is
    // active.
    extra->setShortcutContext(Qt::ApplicationShortcut);
    connect(extra, &QAction::triggered, this, [this] { RouteCommand(kCmdShowSplashExtra); });
    addAction(extra);

    commandData_.reset();
    drawBar_->InitCombos();

    idleTimer_ = new QTimer(this);
    // The period of the idle refresh of bars, panes and title marks.
    idleTimer_->setInterval(200);
    connect(idleTimer_, &QTimer::timeout, this, &CMainFrame::IdleUpdate);
    idleTimer_->start();

    // Fonts installed or removed while the program runs reach the font
    // list, its menus and the text bar.
    fontWatcher_ = new FontFolderWatcher([this] { OnFontChange(); }, this);

    // The manager gets this frame as host only after every widget it may reach exists; the
    // recent-file entries are then filled into each set's first menu.
    documents_->SetFrameHost(this);
    RecentFilesChanged();
    CSplashWnd::ShowSplashScreen(this, 5000);
    return true;
}

void CMainFrame::ConnectMenu(QMenu* menu)
{
    SetStatusTips(menu);
    // Items with no command or a submenu id are ignored; the others are routed.
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        const uint32_t id = MenuGetCommandId(action);
        if (id != 0 && id != kMenuSubmenuId)
            RouteCommand(id);
    });
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // The window list is found by the menu's title, so a menu titled otherwise gets no list.
        // It is rebuilt before UpdateMenu, so its items also get their checks, and the active
        // window is marked.
        if (menu->title() == "&Window")
            UpdateWindowList(menu);
        UpdateMenu(menu);
    });
    // Closing a menu ends the item prompts shown while it was open.
    connect(menu, &QMenu::aboutToHide, this, [this] { statusBar_->SetMessageText(IdleMessage()); });
}

const std::vector<QMenu*>& CMainFrame::MenuSet(int32_t resourceId) const
{
    // A static empty set lets an unknown id still return a reference.
    static const std::vector<QMenu*> kNone;
    const auto it = menus_.find(resourceId);
    return it == menus_.end() ? kNone : it->second;
}

void CMainFrame::ShowMenuSet(int32_t resourceId)
{
    // Showing the set already on the bar changes nothing.
    if (shownMenu_ == resourceId)
        return;
    shownMenu_ = resourceId;
    for (auto& [id, actions] : keyOnly_)
        for (QAction* action : actions)
            action->setEnabled(id == resourceId);
    QMenuBar* bar = menuBar();
    // Clearing only takes the menus off the bar; they stay in menus_ for the next swap.
    bar->clear();
    for (QMenu* menu : MenuSet(resourceId))
        bar->addAction(menu->menuAction());
}

QMenu* CMainFrame::FindMenuItemByText(const char* text) const
{
    // Only the set on the bar is searched; a null text looks for an empty title.
    const QString wanted = Cp1252ToQString(text ? text : "");
    for (QMenu* menu : MenuSet(shownMenu_))
        if (menu->title() == wanted)
            return menu;
    return nullptr;
}

// ---- command routing ----

std::vector<CommandTarget*> CMainFrame::Route() const
{
    // Earlier targets answer first: the active view (when it is a command target), its document,
    // its window, this frame, then the application. With no active window only this frame and the
    // application remain.
    std::vector<CommandTarget*> route;
    if (active_) {
        if (auto* view = dynamic_cast<CommandTarget*>(active_->ActiveView()))
            route.push_back(view);
        route.push_back(active_->Document());
        route.push_back(active_);
    }
    route.push_back(const_cast<CMainFrame*>(this));
    if (app_)
        route.push_back(app_);
    return route;
}

bool CMainFrame::RouteCommand(uint32_t id)
{
    // A target may close windows; the route is taken before anything runs.
    for (CommandTarget* target : Route())
        if (target->OnCommand(id))
            return true;
    // No target took the command.
    return false;
}

// The first target whose update handler returns true decides the state; when none does the command
// is disabled. With no active window, kCmdWindowClose is answered here with enabled false.
CmdUI CMainFrame::QueryCommand(uint32_t id)
{
    CmdUI ui(id);
    for (CommandTarget* target : Route())
        if (target->OnUpdateCommand(ui))
            return ui;
    ui.enabled = false;
    return ui;
}

void CMainFrame::UpdateMenu(QMenu* menu)
{
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu()) {
            // Font submenus get their current font before their items are updated.
            if (auto* fonts = qobject_cast<StdFontMenu*>(sub))
                fonts->SetCurrentIndex(CheckedFont(this));
            UpdateMenu(sub);
            continue;
        }
        const uint32_t id = MenuGetCommandId(action);
        // Separators and submenu markers have no state to query.
        if (id == 0 || id == kMenuSubmenuId || action->isSeparator())
            continue;
        ApplyState(action, QueryCommand(id));
    }
}

void CMainFrame::IdleUpdate()
{
    for (QToolBar* bar : std::initializer_list<QToolBar*>{dbBar_, drawBar_, toolsBar_}) {
        // Hidden bars are skipped, as their buttons can't be seen.
        if (!bar || !bar->isVisible())
            continue;
        for (QAction* action : bar->actions()) {
            const uint32_t id = MenuGetCommandId(action);
            if (id != 0 && !action->isSeparator())
                ApplyState(action, QueryCommand(id));
        }
    }
    ShowModifiedMarks();
    if (!statusBar_)
        return;
    // The message pane, at index 0, keeps its own text; a pane whose query gives no text keeps
    // what it shows.
    for (int32_t i = 1; i < statusBar_->PaneCount(); ++i) {
        const CmdUI ui = QueryCommand(statusBar_->PaneId(i));
        if (ui.text)
            statusBar_->SetPaneText(i, Cp1252ToQString(*ui.text));
    }
}

void CMainFrame::AttachCommandData(std::unique_ptr<CommandData> data)
{
    // Any data attached before and not used is replaced.
    commandData_ = std::move(data);
}

void CMainFrame::SendCommand(uint32_t id, std::unique_ptr<CommandData> data)
{
    AttachCommandData(std::move(data));
    RouteCommand(id);
}

bool CMainFrame::OnCommand(uint32_t id)
{
    switch (id) {
    case kCmdToggleDatabaseBar:
        ToggleBar(dbBar_);
        return true;
    case kCmdToggleDocumentBar:
        ToggleBar(drawBar_);
        return true;
    case kCmdToggleToolPalette:
        ToggleBar(toolsBar_);
        return true;
    case kCmdViewStatusBar:
        ToggleBar(statusBar_);
        return true;
    case kCmdWindowCascade:
        CascadeChildFrames();
        return true;
    case kCmdWindowTile:
    case kCmdWindowArrange:
        TileChildFrames();
        return true;
    case kCmdWindowNext:
    case kCmdWindowPrevious:
        ActivateNextChildFrame(id == kCmdWindowNext ? 1 : -1);
        return true;
    case kCmdWindowClose:
        // Handled even with no active window, so the command stops here.
        if (active_)
            CloseChildFrame(active_);
        return true;
    case kCmdAppExit:
        close();
        return true;
    default:
        break;
    }
    // Window-list ids index frames_ in the order UpdateWindowList numbers them; kFirstWindowListId
    // + 2 shows the third window. An id past the current count, left from a window since closed,
    // is not handled.
    if (id >= kFirstWindowListId && id < kFirstWindowListId + frames_.size()) {
        ShowChildFrame(frames_[id - kFirstWindowListId]);
        return true;
    }
    return false;
}

bool CMainFrame::OnUpdateCommand(CmdUI& ui)
{
    switch (ui.id) {
    case kCmdToggleDatabaseBar:
        ui.SetCheck(dbBar_ && dbBar_->isVisible());
        return true;
    case kCmdToggleDocumentBar:
        ui.SetCheck(drawBar_ && drawBar_->isVisible());
        return true;
    case kCmdToggleToolPalette:
        ui.SetCheck(toolsBar_ && toolsBar_->isVisible());
        // The tool palette can be toggled only while a card window is active.
        ui.Enable(cardActive_);
        return true;
    case kCmdViewStatusBar:
        ui.SetCheck(statusBar_ && statusBar_->isVisible());
        return true;
    case kCmdWindowCascade:
    case kCmdWindowTile:
    case kCmdWindowArrange:
        ui.Enable(!frames_.empty());
        return true;
    case kCmdWindowNext:
    case kCmdWindowPrevious:
        // Moving between windows needs at least two visible ones; hidden windows, such as a
        // database opened without its window, are not counted.
        ui.Enable(std::count_if(frames_.begin(), frames_.end(),
                                [](const DocumentChildFrame* f) { return f->isVisible(); }) > 1);
        return true;
    case kCmdWindowClose:
        ui.Enable(active_ != nullptr);
        return true;
    case kCmdAppExit:
        // Exit is always allowed; the default state is kept.
        return true;
    case kPaneDatabaseName:
        ui.SetText(g_databaseName ? g_databaseName() : std::string());
        return true;
    case kPaneDocument:
    case kPaneTemplateName:
        // Targets ahead in the route answer first, so this empty text is shown only when neither
        // the view, the document nor the window fills the pane.
        ui.SetText(std::string());
        return true;
    case kPaneCaps:
    case kPaneNum:
    case kPaneScroll: {
        // A lock key's pane names it while it is on; it stays empty while
        // the key is off or where its state can't be read.
        const int32_t key = ui.id == kPaneCaps ? kVkCapsLock : ui.id == kPaneNum ? kVkNumLock : kVkScrollLock;
        const char* name = LookupString(int32_t(ui.id));
        ui.SetText(IsKeyToggled(key) && name ? std::string(name) : std::string());
        return true;
    }
    default:
        break;
    }
    if (ui.id >= kFirstWindowListId && ui.id < kFirstWindowListId + frames_.size()) {
        ui.SetCheck(frames_[ui.id - kFirstWindowListId] == active_);
        return true;
    }
    return false;
}

void CMainFrame::ToggleBar(QWidget* bar)
{
    if (bar)
        bar->setVisible(!bar->isVisible());
}

bool CMainFrame::event(QEvent* event)
{    if (event->type() == QEvent::Resize && keepChildrenInside_) {
        // The flag is cleared first, so the fit runs once for the resize that follows setting it.
        keepChildrenInside_ = false;
        // Once the work area has taken its new size.
        QMetaObject::invokeMethod(this, [this] { KeepChildFramesInside(); }, Qt::QueuedConnection);
    }
    // An empty tip, as when the pointer leaves an item, brings back the idle message; the event is
    // taken here so the tip goes to the status bar's message pane.
    if (event->type() == QEvent::StatusTip && statusBar_) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        statusBar_->SetMessageText(tip.isEmpty() ? IdleMessage() : tip);
        return true;
    }
    return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The placement is saved even when a Cancel keeps the program running.
    SaveWindowPlacement();
    // Each modified document is asked about once; a Cancel keeps them all.
    if (!documents_->SaveAllModified()) {
        event->ignore();
        return;
    }
    // Documents are closed and the recent list saved only after every save question has been
    // answered.
    documents_->CloseAllDocuments();
    documents_->SaveRecentFiles();
    CSplashWnd::HideSplashScreen();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags carrying URLs are offered a drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // Non-local URLs are skipped, and without the card application nothing opens; the drop is
    // accepted either way.
    CCardApp* app = GetCardApp();
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() && app)
            app->OpenDocumentFile(url.toLocalFile().toStdString());
    event->acceptProposedAction();
}

// ---- colours, bars, activation ----

void CMainFrame::SetColorTable(const ColorTable* table)
{
    // A null table keeps the current colours; otherwise the table is copied in.
    if (table)
        colours_ = *table;
}

void CMainFrame::ShowDatabaseToolBar(bool show)
{
    if (dbBar_)
        dbBar_->setVisible(show);
}

void CMainFrame::OnDatabaseFrameActivate(bool activating)
{
    // Deactivation leaves cardActive_ as it was; activation clears it, as only one kind is active.
    databaseActive_ = activating;
    if (activating)
        cardActive_ = false;
    // Everything on the database bar goes off, then only the find and sort boxes return for an
    // active database window.
    dbBar_->EnableAll(false);
    if (activating) {
        dbBar_->FindCombo()->setEnabled(true);
        dbBar_->SortCombo()->setEnabled(true);
    }
    // Inserting fields and choosing fonts belong to card windows, so they stay off here in both
    // cases.
    dbBar_->EnableInsertField(false);
    drawBar_->EnableFontCombos(false);
}

void CMainFrame::OnCardFrameActivate(bool activating)
{
    if (activating) {
        cardActive_ = true;
        databaseActive_ = false;
    } else {
        cardActive_ = false;
    }
    // Find and sort belong to database windows; insert field and the font boxes follow the card
    // window's activation.
    dbBar_->FindCombo()->setEnabled(false);
    dbBar_->SortCombo()->setEnabled(false);
    dbBar_->EnableInsertField(activating);
    drawBar_->EnableFontCombos(activating);
}

// ---- document windows ----

bool CMainFrame::CreateDocumentFrame(ShellDocument* document, bool visible)
{
    DocumentChildFrame* frame = nullptr;
    // Only a template whose frame kind is database gets the database window; a document with no
    // template gets a card window.
    if (document->Template() && document->Template()->FrameKind() == ChildFrameKind::kDatabase)
        frame = new CChFrameDB(this, document);
    else
        frame = new CChildFrame(this, document);
    // The window is added to the area before its client is made, so its sizes are measured inside
    // the area.
    mdi_->addSubWindow(frame);
    // The window's default place, before its view fits the page into it;
    // a card's window record or a database's content may change it.
    frame->setGeometry(DefaultChildRect());
    // A box runs an event loop of its own, which would reach the window
    // half made: what its making says (a database's index found wrong)
    // waits until the window stands.
    std::vector<HeldAlerts::Box> said;
    bool made = false;
    {
        // Boxes raised while held is in scope are collected by Take rather than shown; holding
        // ends when held goes out of scope.
        HeldAlerts held;
        made = frame->CreateClient();
        said = held.Take();
    }
    // A window whose client could not be made is removed and deleted, yet what its making said is
    // still shown.
    if (!made) {
        mdi_->removeSubWindow(frame);
        delete frame;
        SayHeld(said, visible);
        return false;
    }
    // Only a finished window joins frames_; until then SubWindowActivated treats it as no window.
    frames_.push_back(frame);
    if (visible) {
        frame->show();
        mdi_->setActiveSubWindow(frame);
        // An offscreen or inactive main window reports no activation.
        if (active_ != frame)
            SubWindowActivated(frame);
    }
    SayHeld(said, visible);
    return true;
}

// The boxes are captured by copy, since the vector passed in may be gone when the timer fires.
void CMainFrame::SayHeld(const std::vector<HeldAlerts::Box>& said, bool visible)
{
    if (said.empty())
        return;
    // Once the open that made the window has finished; a window made
    // hidden (a print from the command line) has no loop to wait for.
    if (visible)
        QTimer::singleShot(0, this, [said] { ShowHeld(said); });
    else
        ShowHeld(said);
}

// The number of open windows is the step index, so each new window takes the next step.
QRect CMainFrame::DefaultChildRect() const { return CascadedChildRect(frames_.size()); }

// Each window is three quarters of the viewport, never below kUsableChildSize. For an area of 1000
// by 800, size 750 by 600 and step 30, fits is min(250/30, 200/30) + 1 = 7, so index 9 gets 9 % 7
// = 2 and offset 60. When the size exceeds the area the quotient is negative and fits becomes 1,
// putting every window at the origin.
QRect CMainFrame::CascadedChildRect(size_t index) const
{
    const QSize area = mdi_->viewport()->size();
    const QSize size(std::max(area.width() * 3 / 4, kUsableChildSize.width()),
                     std::max(area.height() * 3 / 4, kUsableChildSize.height()));
    // Each new window steps down and right by a title bar from the last,
    // starting over where the next would leave the work area.
    const int32_t step = style()->pixelMetric(QStyle::PM_TitleBarHeight) +
                         style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int32_t fits = std::max(std::min((area.width() - size.width()) / std::max(step, 1),
                                           (area.height() - size.height()) / std::max(step, 1)) + 1,
                                  1);
    const int32_t offset = int32_t(index % size_t(fits)) * step;
    return QRect(QPoint(offset, offset), size);
}

void CMainFrame::CascadeChildFrames()
{
    // Stepped as new windows open and as large, so that each shows its
    // card; the active window ends on top.
    QMdiSubWindow* active = mdi_->activeSubWindow();
    size_t index = 0;
    // Bottom to top, so raising each in turn keeps their order; hidden and minimized windows keep
    // their place.
    for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::StackingOrder)) {
        if (!window->isVisible() || window->isMinimized())
            continue;
        if (window->isMaximized())
            window->showNormal();
        window->setGeometry(CascadedChildRect(index++));
        window->raise();
    }
    // Raising changes the active window, so the one active before is restored.
    if (active)
        mdi_->setActiveSubWindow(active);
}

void CMainFrame::TileChildFrames()
{
    QMdiSubWindow* active = mdi_->activeSubWindow();
    std::vector<QMdiSubWindow*> windows;
    // Windows are tiled in creation order; maximized ones are restored first so their geometry can
    // be set.
    for (QMdiSubWindow* window : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->isVisible() || window->isMinimized())
            continue;
        if (window->isMaximized())
            window->showNormal();
        windows.push_back(window);
    }
    const QRect area(QPoint(0, 0), mdi_->viewport()->size());
    const std::vector<QRect> cells = TileCells(area, int(windows.size()));
    // When there are fewer cells than windows the extra windows keep their geometry; each tile
    // respects its window's least size.
    for (size_t i = 0; i < windows.size() && i < cells.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
        window->setGeometry(FitTile(cells[i], least, area));
    }
    if (active)
        mdi_->setActiveSubWindow(active);
}

void CMainFrame::ActivateNextChildFrame(int step)
{
    const auto count = std::ptrdiff_t(frames_.size());
    const auto at = std::find(frames_.begin(), frames_.end(), active_);
    // With no active window in the list the start is set so that the first step lands on the first
    // window going forward and on the last going back.
    std::ptrdiff_t index = at == frames_.end() ? (step > 0 ? -1 : 0) : at - frames_.begin();
    // A window opened hidden (the wizard's database) is passed over.
    for (std::ptrdiff_t tried = 0; tried < count; ++tried) {
        // The double modulo keeps the index in range for negative steps: with three windows, index
        // 0 and step -1 give ((-1 % 3) + 3) % 3 = 2. An empty list never enters the loop, so no
        // modulo by zero runs.
        index = ((index + step) % count + count) % count;
        DocumentChildFrame* frame = frames_[size_t(index)];
        // Coming back round to the active window means no other visible one exists.
        if (frame == active_)
            return;
        if (frame->isVisible()) {
            ShowChildFrame(frame);
            return;
        }
    }
}

void CMainFrame::DestroyDocumentFrames(ShellDocument* document)
{
    // ChildFrames returns a copy, so removing frames from frames_ does not disturb this loop.
    for (DocumentChildFrame* frame : ChildFrames()) {
        if (frame->Document() != document)
            continue;
        RemoveChildFrame(frame);
    }
    // When the active window was among those removed, the area's current window is taken if it is
    // still a listed frame, otherwise the last listed one; with none left, the main menus and
    // plain title return.
    if (!active_) {
        auto* next = dynamic_cast<DocumentChildFrame*>(mdi_->currentSubWindow());
        if (std::find(frames_.begin(), frames_.end(), next) == frames_.end())
            next = frames_.empty() ? nullptr : frames_.back();
        if (next) {
            mdi_->setActiveSubWindow(next);
            SubWindowActivated(next);
        } else {
            SubWindowActivated(nullptr);
        }
    }
}

void CMainFrame::ActivateDocumentFrame(ShellDocument* document)
{
    // Only the first window of the document is shown; a document with no window changes nothing.
    for (DocumentChildFrame* frame : frames_) {
        if (frame->Document() == document) {
            ShowChildFrame(frame);
            return;
        }
    }
}

void CMainFrame::ShowChildFrame(DocumentChildFrame* frame)
{
    // A document opened without its window (the wizard's database) gets it
    // when it is asked for.
    if (!frame->isVisible())
        frame->show();
    mdi_->setActiveSubWindow(frame);
    // An offscreen or inactive main window reports no activation.
    if (active_ != frame)
        SubWindowActivated(frame);
}

std::vector<DocumentChildFrame*> CMainFrame::ChildFrames() const
{
    // Returned by value, so callers can remove frames while walking it.
    return frames_;
}

void CMainFrame::RemoveChildFrame(DocumentChildFrame* frame)
{
    // The frame must be in frames_.
    frames_.erase(std::find(frames_.begin(), frames_.end(), frame));
    if (active_ == frame) {
        active_ = nullptr;
        // The window is told of its deactivation before it is closed, so it still has its document
        // while doing so.
        frame->OnMdiActivate(false);
    }
    // Marks the close as coming from here, so the window's close event passes through instead of
    // asking this frame again.
    frame->CloseFromHost();
    mdi_->removeSubWindow(frame);
    // Deletion waits for the event loop, since this can be reached from inside the window's own
    // close event.
    frame->deleteLater();
}

void CMainFrame::CloseChildFrame(DocumentChildFrame* frame)
{
    ShellDocument* document = frame->Document();
    const auto sameDocument = std::count_if(frames_.begin(), frames_.end(),
                                            [&](DocumentChildFrame* f) { return f->Document() == document; });
    // Another window still shows the document, so only this window goes and the document stays
    // open.
    if (sameDocument > 1) {
        RemoveChildFrame(frame);
        return;
    }
    // The last window of a document: the manager decides whether the document may close, and
    // closing it takes its windows down.
    documents_->CanCloseAndClose(document);
}

void CMainFrame::SubWindowActivated(QMdiSubWindow* window)
{
    auto* frame = dynamic_cast<DocumentChildFrame*>(window);
    // A window not in frames_, such as one still being made, counts as no window.
    if (frame && std::find(frames_.begin(), frames_.end(), frame) == frames_.end())
        frame = nullptr;
    // A null window with a listed current window means focus left the program, not that windows
    // closed.
    if (!frame && !window) {
        // The whole program lost the focus: the current window stays.
        QMdiSubWindow* current = mdi_->currentSubWindow();
        auto* still = dynamic_cast<DocumentChildFrame*>(current);
        if (still && std::find(frames_.begin(), frames_.end(), still) != frames_.end())
            return;
    }
    // Nothing changed; when both are null the last window has gone, so the menus and title are
    // reset.
    if (frame == active_) {
        if (!frame) {
            // The last window went: its name leaves the title too.
            ShowMenuSet(kMenuMain);
            setWindowTitle(Cp1252ToQString(LookupString(kStringAppTitle)));
        }
        return;
    }
    // The old window is deactivated before active_ changes, so it still sees itself as active
    // while it does so.
    if (active_)
        active_->OnMdiActivate(false);
    active_ = frame;
    if (frame) {
        // The window's menus are on the bar before it adapts them to its
        // document.
        const bool database = frame->Document()->Template() &&
                              frame->Document()->Template()->FrameKind() == ChildFrameKind::kDatabase;
        ShowMenuSet(database ? kMenuDatabase : kMenuCard);
        frame->OnMdiActivate(true);
    } else {
        ShowMenuSet(kMenuMain);
    }
    UpdateTitle();
}

// With an active window the title reads "program - [window title]", otherwise just the program's
// name.
void CMainFrame::UpdateTitle()
{
    const QString program = Cp1252ToQString(LookupString(kStringAppTitle));
    setWindowTitle(active_ ? QString("%1 - [%2]").arg(program, active_->windowTitle()) : program);
}

void CMainFrame::DocumentRenamed(ShellDocument* document)
{
    // Every window of the renamed document gets the new title, then the main title follows.
    for (DocumentChildFrame* frame : frames_)
        if (frame->Document() == document)
            frame->setWindowTitle(FrameTitle(document));
    UpdateTitle();
}

QString CMainFrame::FrameTitle(ShellDocument* document)
{
    // A document changed since it was saved carries the desktop's mark.
    QString title = Cp1252ToQString(document->Title());
    // A read-only, modified document titled "Cards" shows as "Cards (Read-Only)*".
    if (document->ReadOnly())
        title += QStringLiteral(" (Read-Only)");
    return document->IsModified() ? title + QLatin1Char('*') : title;
}

void CMainFrame::ShowModifiedMarks()
{
    bool changed = false;
    // Runs on each idle tick; the main title is rebuilt only when some window's title changed.
    for (DocumentChildFrame* frame : frames_) {
        const QString title = FrameTitle(frame->Document());
        if (frame->windowTitle() != title) {
            frame->setWindowTitle(title);
            changed = true;
        }
    }
    if (changed)
        UpdateTitle();
}

void CMainFrame::UpdateWindowList(QMenu* windowMenu)
{
    // The previous list, its separator included, is removed and deleted before the new one is
    // built.
    for (QAction* action : windowListActions_) {
        windowMenu->removeAction(action);
        delete action;
    }
    windowListActions_.clear();
    if (frames_.empty())
        return;
    windowListActions_.push_back(windowMenu->addSeparator());
    // Every window is listed; the first nine have their digit as the key.
    for (size_t i = 0; i < frames_.size(); ++i) {
        // With twelve windows, items one to nine read "&1" to "&9", while "10" to "12" have no
        // mnemonic.
        const QString number = i < 9 ? QString("&%1").arg(i + 1) : QString::number(i + 1);
        QAction* action = windowMenu->addAction(number + " " + frames_[i]->windowTitle());
        // Ids follow the order of frames_, which OnCommand and OnUpdateCommand index the same way.
        MenuSetCommandId(action, kFirstWindowListId + uint32_t(i));
        windowListActions_.push_back(action);
    }
}

void CMainFrame::RecentFilesChanged()
{
    const RecentFileList& recent = documents_->RecentFiles();
    // The first menu of each set is taken as its file menu.
    for (auto& [id, menus] : menus_) {
        (void)id;
        if (menus.empty())
            continue;
        QMenu* file = menus.front();
        // The entries sit where the placeholder is; the old ones go first.
        for (QAction* action : file->actions()) {
            const uint32_t cmd = MenuGetCommandId(action);
            // Ids strictly above kCmdRecentFile1 are removed; the placeholder, which carries
            // kCmdRecentFile1 itself, stays. actions() returns a list by value, so removing from
            // the menu does not alter the list being walked.
            if (cmd > kCmdRecentFile1 && cmd < kCmdRecentFile1 + 16) {
                file->removeAction(action);
                delete action;
            }
        }
        QAction* placeholder = nullptr;
        // When several items carry the placeholder id, the last one found is used.
        for (QAction* action : file->actions())
            if (MenuGetCommandId(action) == kCmdRecentFile1)
                placeholder = action;
        if (!placeholder)
            continue;
        if (recent.Count() == 0) {
            // With no recent files the placeholder keeps a fixed text.
            placeholder->setText("Recent &File");
            continue;
        }
        placeholder->setText(recent.MenuText(0));
        QAction* before = nullptr;
        const QList<QAction*> all = file->actions();
        const qsizetype at = all.indexOf(placeholder);
        // Later entries go before the item after the placeholder; with none after it, before is
        // null and they are appended at the menu's end, keeping their order either way.
        if (at + 1 < all.size())
            before = all[at + 1];
        for (int32_t i = 1; i < recent.Count(); ++i) {
            auto* action = new QAction(recent.MenuText(i), file);
            MenuSetCommandId(action, kCmdRecentFile1 + uint32_t(i));
            file->insertAction(before, action);
        }
    }
}
