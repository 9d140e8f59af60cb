/*
 * Tests the main frame inside a running application. Start launches the app through the fixture's
 * StartApp, then swaps the card and database templates' factories for fakes, so documents are made
 * without files and carry counters the tests can read. Most checks go through the frame's command
 * path: QueryCommand reports whether a command is enabled or checked, and RouteCommand runs it.
 * Other checks read the built menu sets, the status bar panes, the tool bars, the splash, the
 * clipboard viewer and the placement kept in QSettings. Several tests save state, destroy the app
 * with app.reset() and call Start again, to check what a restart restores.
 */
#include "app/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QToolBar>
#include <QWindow>

#include "app/card_app.h"
#include "app/ch_frame_db.h"
#include "app/clipboard_wnd.h"
#include "app/child_frame.h"
#include "app/main_status_bar.h"
#include "app/splash_wnd.h"
#include "app/tool_bar_db.h"
#include "app/tool_bar_draw.h"
#include "app/tool_bar_draw_tools.h"
#include "carddoc/labels_doc_registry.h"
#include "foundation/alerts.h"
#include "platform/command_data.h"
#include "platform/compositor.h"
#include "platform/menus.h"
#include "records/command_ids.h"
#include "records/menu_resources.h"
#include "running_app_fixture.h"
#include "support/alert_capture.h"
#include "typography/font_list.h"
#include "typography/font_size_combo_box.h"
#include "typography/std_font_menu.h"

namespace {

// An id the frame has no handler for, so it can only be enabled or carried out by a document that
// claims it.
constexpr uint32_t kDocumentCommand = 40000;

// A document that carries out one command of its own.
class CommandDocument : public FakeDocument {
public:
    using FakeDocument::FakeDocument;
    // Short-circuit: done counts only calls for kDocumentCommand, and the pre-increment from zero
    // makes the result true exactly when the id matches.
    bool OnCommand(uint32_t id) override { return id == kDocumentCommand && ++done > 0; }
    // Claims the font-list range, checking the entry at kCmdFontListFirst + 2, and its own
    // command; returning false for any other id leaves that command to the frame.
    bool OnUpdateCommand(CmdUI& ui) override
    {
        // Its current font is the font list's third.
        if (ui.id >= kCmdFontListFirst && ui.id <= kCmdFontListLast) {
            ui.SetCheck(ui.id == kCmdFontListFirst + 2);
            return true;
        }
        if (ui.id != kDocumentCommand)
            return false;
        ui.SetCheck(true);
        return true;
    }
    // How many times kDocumentCommand was carried out.
    int done = 0;
};

class CommandFactory : public FakeFactory {
public:
    using FakeFactory::FakeFactory;
    // Names documents Doc1, Doc2, ... in the order they are made; the close test expects its
    // prompts in this order.
    std::unique_ptr<ShellDocument> NewDocument() override
    {
        return std::make_unique<CommandDocument>("Doc" + std::to_string(++count));
    }
};

// A database whose making says something, as one whose index is found
// wrong does, after asking its half-made window its size as a box's loop
// would.
class SayingDocument : public FakeDocument {
public:
    using FakeDocument::FakeDocument;
    // Pane 0 raises an alert while the view is still being made; for pane 1 it records what a
    // database window in the MDI area gives as its maximum track size at that moment.
    QWidget* CreateView(int32_t pane, QWidget* parent) override
    {
        if (pane == 0)
            AlertNote("Said as the window is made.", 0);
        for (QMdiSubWindow* window : GetCardApp()->MainFrame()->MdiArea()->subWindowList())
            if (auto* database = dynamic_cast<CChFrameDB*>(window); database && pane == 1)
                halfMade = database->GetMaxTrackSize();
        return FakeDocument::CreateView(pane, parent);
    }
    // Starts at 1x1, which is valid, so the test's isValid check fails unless pane 1 found a
    // database window and got an invalid size from it.
    QSize halfMade{1, 1};
};

class SayingFactory : public FakeFactory {
public:
    using FakeFactory::FakeFactory;
    // failViews is copied when each document is made, so changing the factory's flag affects only
    // later opens; made is a non-owning pointer to the latest document.
    std::unique_ptr<ShellDocument> OpenDocument(const std::string& path) override
    {
        auto document = std::make_unique<SayingDocument>(path, path);
        document->failViews = failViews;
        made = document.get();
        return document;
    }
    bool failViews = false;
    SayingDocument* made = nullptr;
};

class MainFrameTest : public RunningAppTest {
protected:
    // StartApp may fail an assertion; checking HasFatalFailure keeps the factory swap from
    // touching an app that never started.
    void Start(std::vector<std::string> arguments = {})
    {
        StartApp(arguments);
        if (HasFatalFailure())
            return;
        app->Documents().FindTemplate("TessalineLB")->SetFactory(std::make_unique<CommandFactory>("Card"));
        app->Documents().FindTemplate("TessalineDB")->SetFactory(std::make_unique<FakeFactory>("Database"));
    }
    // Enabled reports whether the frame would offer the command now, through QueryCommand's update
    // pass.
    bool Enabled(uint32_t id) { return frame->QueryCommand(id).enabled; }
    // Searches the menu depth-first, into submenus, and returns the first action carrying the id,
    // or nullptr when none does.
    QAction* FindAction(QMenu* menu, uint32_t id)
    {
        for (QAction* action : menu->actions()) {
            if (MenuGetCommandId(action) == id)
                return action;
            if (action->menu())
                if (QAction* found = FindAction(action->menu(), id))
                    return found;
        }
        return nullptr;
    }
};

TEST_F(MainFrameTest, StartWritesTheWizardDefaultsAndSetsTheHelpMenuUp)
{
    {
        // Scoped, so these settings are written and the object destroyed before Start reads them.
        QSettings settings;
        settings.setValue("Wizard/DocCtg", -1);
        settings.setValue("Wizard/DocSubCtg", 7);
    }
    Start();
    QSettings settings;
    // Start writes MasterMode as 0 when it was absent, resets the out-of-range DocCtg of -1 to 0,
    // and leaves DocSubCtg's 7 as it was.
    EXPECT_EQ(settings.value("Wizard/MasterMode").toInt(), 0);
    EXPECT_EQ(settings.value("Wizard/DocCtg").toInt(), 0);
    EXPECT_EQ(settings.value("Wizard/DocSubCtg").toInt(), 7);

    EXPECT_EQ(frame->ShownMenuSet(), kMenuMain);
    // Each of the three menu sets must end with a Help menu holding the about and web commands.
    for (const int32_t set : {int32_t(kMenuMain), int32_t(kMenuCard), int32_t(kMenuDatabase)}) {
        QMenu* help = frame->MenuSet(set).back();
        EXPECT_EQ(help->title(), "&Help");
        ASSERT_NE(FindAction(help, kCmdAppAbout), nullptr);
        EXPECT_EQ(FindAction(help, kCmdAppAbout)->text(), "&Tessaline...");
        ASSERT_NE(FindAction(help, kCmdCompanyWeb), nullptr);
    }
    // Setting the menu up again adds nothing.
    app->SetUpHelpMenu();
    // Still two items after the second set-up, so setting it up again duplicates nothing.
    EXPECT_EQ(frame->MenuSet(kMenuMain).back()->actions().size(), 2);
    // No document: the panes but no Active Template Name.
    EXPECT_EQ(frame->MainStatusBar()->PaneCount(), 6);
    // -1 is what CommandToIndex gives for a pane the bar does not hold.
    EXPECT_EQ(frame->MainStatusBar()->CommandToIndex(kPaneTemplateName), -1);
}

// The database window's File menu: each command an item of its submenu;
// its Preferences item shows no key.
TEST_F(MainFrameTest, TheDatabaseMenusHoldTheirCommandsAsItems)
{
    Start();
    QMenu* file = frame->MenuSet(kMenuDatabase)[0];
    // Lists the command ids of the items under the File menu's submenu with the given title; a
    // nested submenu is listed as 0, so it would show up in the comparison.
    const auto items = [&](const char* title) {
        std::vector<uint32_t> ids;
        for (QAction* action : file->actions())
            if (action->text() == title && action->menu())
                for (QAction* item : action->menu()->actions())
                    ids.push_back(item->menu() ? 0 : MenuGetCommandId(item));
        return ids;
    };
    EXPECT_EQ(items("&Export"), (std::vector<uint32_t>{kCmdExportDatabase, kCmdExportReport}));
    EXPECT_EQ(items("&Print"), (std::vector<uint32_t>{kCmdQuickReport, kCmdPrintDatabaseBulkMail}));
    QAction* preferences = FindAction(frame->MenuSet(kMenuDatabase)[1], kCmdPreferences);
    ASSERT_NE(preferences, nullptr);
    EXPECT_TRUE(preferences->shortcut().isEmpty());
}

TEST_F(MainFrameTest, CommandsFollowTheActiveWindowAndTheDocumentCount)
{
    Start();
    // With no document open, Close All is off and the document command has no one to carry it out.
    EXPECT_FALSE(Enabled(kCmdCloseAll));
    EXPECT_TRUE(Enabled(kCmdNewDatabase));
    EXPECT_FALSE(Enabled(kDocumentCommand));
    EXPECT_FALSE(frame->RouteCommand(kDocumentCommand));
    EXPECT_FALSE(Enabled(kCmdToggleToolPalette));

    // The static_cast holds because Start gave the card template a CommandFactory, which makes
    // only CommandDocuments.
    auto* card = static_cast<CommandDocument*>(app->CreateNewLabelDocument(nullptr, true));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(frame->ShownMenuSet(), kMenuCard);
    EXPECT_TRUE(frame->CardActive());
    EXPECT_TRUE(frame->CardMenusBuilt());
    EXPECT_TRUE(Enabled(kCmdCloseAll));
    EXPECT_TRUE(Enabled(kCmdToggleToolPalette));
    // Enabled and checked both come from the active card document's OnUpdateCommand.
    const CmdUI ui = frame->QueryCommand(kDocumentCommand);
    EXPECT_TRUE(ui.enabled && ui.checked);
    EXPECT_TRUE(frame->RouteCommand(kDocumentCommand));
    EXPECT_EQ(card->done, 1);
    // The card menus' placeholders became pop-ups.
    QAction* fillColour = nullptr;
    // MenuSet(kMenuCard)[4] is the card menu set's fifth menu, searched for the Fill Color item.
    for (QAction* a : frame->MenuSet(kMenuCard)[4]->actions())
        if (a->text() == "&Fill Color")
            fillColour = a;
    ASSERT_NE(fillColour, nullptr);
    // ColourMenu returns another pointer type; the cast only lets the two addresses be compared.
    EXPECT_EQ(fillColour->menu(), reinterpret_cast<QMenu*>(frame->ColourMenu(1)));
    // The font list shows the document's current font checked.
    ASSERT_GT(GetGlobalFontList()->GetCount(), 2);
    StdFontMenu* fonts = nullptr;
    for (QMenu* top : frame->MenuSet(kMenuCard)) {
        for (QAction* a : top->actions()) {
            if (auto* list = qobject_cast<StdFontMenu*>(a->menu())) {
                // Runs the update pass over this top menu, so the font list learns its current
                // entry from the document's OnUpdateCommand.
                frame->UpdateMenu(top);
                fonts = list;
            }
        }
    }
    ASSERT_NE(fonts, nullptr);
    EXPECT_EQ(fonts->CurrentIndex(), 2);
    // Out of master mode the wizard's data is not offered for editing.
    EXPECT_EQ(FindAction(frame->MenuSet(kMenuCard)[1], kCmdWizardSetup), nullptr);
    EXPECT_FALSE(Enabled(kCmdWizardSetup));

    // Making a database switches the active window and with it the menu set and the command
    // routing.
    ShellDocument* database = app->CreateNewDatabase(true);
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(frame->ShownMenuSet(), kMenuDatabase);
    EXPECT_TRUE(frame->DatabaseActive());
    EXPECT_FALSE(frame->CardActive());
    EXPECT_FALSE(Enabled(kCmdToggleToolPalette));
    EXPECT_FALSE(Enabled(kDocumentCommand));
    // The database bar's Find box is usable while Insert Field stays off.
    EXPECT_TRUE(frame->DatabaseBar()->FindCombo()->isEnabled());
    EXPECT_FALSE(frame->DatabaseBar()->InsertFieldCombo()->isEnabled());

    // Ten documents: nothing more is made or opened.
    while (app->GetOpenDocumentCount() < kMaxOpenDocuments)
        ASSERT_NE(app->CreateNewLabelDocument(nullptr, true), nullptr);
    // At kMaxOpenDocuments every command that would make or open another document is off.
    for (const uint32_t id : {kCmdNewDatabase, kCmdNewDocument, kCmdOpenDocument, kCmdOpenDatabase, kCmdWizard})
        EXPECT_FALSE(Enabled(id)) << id;
    // Opening one more is refused outright and the count stays at the limit.
    EXPECT_EQ(app->OpenDocumentFile(temp.file("eleventh.lqx")), nullptr);
    EXPECT_EQ(app->GetOpenDocumentCount(), kMaxOpenDocuments);

    // Once the last document closes, the frame goes back to the main menu set and disables Close
    // All.
    app->Documents().CloseAllDocuments();
    EXPECT_EQ(frame->ShownMenuSet(), kMenuMain);
    EXPECT_FALSE(frame->CardActive());
    EXPECT_FALSE(Enabled(kCmdCloseAll));
}

TEST_F(MainFrameTest, ClosingAWindowOrTheProgramNeverLosesChanges)
{
    Start();
    auto* a = static_cast<FakeDocument*>(app->CreateNewLabelDocument(nullptr, true));
    auto* b = static_cast<FakeDocument*>(app->CreateNewLabelDocument(nullptr, true));
    a->modified = true;
    b->modified = true;

    // Every unsaved-changes prompt is answered Cancel from here until the answer is changed.
    prompts.answer = ShellPrompts::kCancel;
    QMdiSubWindow* window = frame->ChildFrames().front();
    // Closing one modified window asks once; the cancel keeps both the document and its window.
    window->close();
    EXPECT_EQ(app->GetOpenDocumentCount(), 2);
    EXPECT_EQ(frame->ChildFrames().size(), 2u);
    EXPECT_EQ(prompts.asked.size(), 1u);

    prompts.asked.clear();
    // Closing the frame asks about the first modified document only, and the cancel stops the
    // close there.
    EXPECT_FALSE(frame->close());
    EXPECT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(app->GetOpenDocumentCount(), 2);

    // Close All with a cancelled question closes nothing either.
    frame->RouteCommand(kCmdCloseAll);
    // Close All, under the same cancelled answer, leaves both documents open.
    EXPECT_EQ(app->GetOpenDocumentCount(), 2);

    prompts.asked.clear();
    // Answering No discards changes: the frame closes, asking about each document in the order it
    // was made.
    prompts.answer = ShellPrompts::kNo;
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(prompts.asked, (std::vector<std::string>{"Doc1", "Doc2"}));
    EXPECT_EQ(app->GetOpenDocumentCount(), 0);
}

TEST_F(MainFrameTest, MasterModeOffersWizardSetupInTheCardEditMenu)
{
    {
        QSettings settings;
        // Master mode is turned on before Start reads it.
        settings.setValue("Wizard/MasterMode", 1);
    }
    Start();
    ASSERT_NE(app->CreateNewLabelDocument(nullptr, true), nullptr);
    QMenu* edit = frame->MenuSet(kMenuCard)[1];
    ASSERT_EQ(edit->title(), "&Edit");
    ASSERT_FALSE(edit->actions().isEmpty());
    // In master mode the wizard setup item is the last one of the card Edit menu.
    EXPECT_EQ(MenuGetCommandId(edit->actions().back()), kCmdWizardSetup);
    EXPECT_EQ(edit->actions().back()->text(), "Wizard Setup...");
    EXPECT_TRUE(Enabled(kCmdWizardSetup));
    // The menus are built once: a second document adds no second item.
    ASSERT_NE(app->CreateNewLabelDocument(nullptr, true), nullptr);
    // Counts the items carrying the wizard setup command; a rebuild for the second document would
    // make it two.
    int32_t items = 0;
    for (QAction* action : edit->actions())
        items += MenuGetCommandId(action) == kCmdWizardSetup ? 1 : 0;
    EXPECT_EQ(items, 1);
}

TEST_F(MainFrameTest, StatusBarShowsPromptsPanesAndTheirTips)
{
    {
        QSettings settings;
        settings.setValue("Wizard/MasterMode", 1);
    }
    // Static, so the captureless lambda can reach it and it outlives this scope.
    static std::string name = "people.dqx";
    SetDatabaseNameSource([] { return name; });
    Start();
    CMainStatusBar* bar = frame->MainStatusBar();
    // Master mode gives a seventh pane, the template name, at index 3; without it there are six.
    ASSERT_EQ(bar->PaneCount(), 7);
    EXPECT_EQ(bar->PaneId(3), kPaneTemplateName);
    EXPECT_EQ(bar->PaneToolTip(3), "Active Template Name");
    EXPECT_EQ(bar->PaneToolTip(1), "Active Database Name");
    EXPECT_EQ(bar->PaneRect(1).width(), 120);
    // The idle pass fills pane 1 from the database name source.
    frame->IdleUpdate();
    EXPECT_EQ(bar->PaneText(1), "people.dqx");
    EXPECT_EQ(bar->PaneText(2), "");
    // Clears the source so later tests do not see this name.
    SetDatabaseNameSource(nullptr);

    EXPECT_EQ(bar->MessageText(), "Ready");
    QAction* newDatabase = FindAction(frame->MenuSet(kMenuMain)[0], kCmdNewDatabase);
    ASSERT_NE(newDatabase, nullptr);
    // Showing the action's status tip puts it in the message pane in place of "Ready".
    newDatabase->showStatusText(frame);
    EXPECT_EQ(bar->MessageText(), "Create a new database");
    // An empty status tip, as when the pointer leaves an item, brings back "Ready".
    QStatusTipEvent leave{QString()};
    QApplication::sendEvent(frame, &leave);
    EXPECT_EQ(bar->MessageText(), "Ready");

    // A tool button has the second line as its tip.
    QAction* bold = frame->TextBar()->Button(kCmdBold);
    ASSERT_NE(bold, nullptr);
    // The tool tip and the status tip are kept apart for a tool button.
    EXPECT_EQ(bold->toolTip(), "Bold");
    EXPECT_EQ(bold->statusTip(), "Make the text bold");
}

TEST_F(MainFrameTest, PlacementIsKeptInTheProfile)
{
    {
        QSettings settings;
        // Left, top, right and bottom as four-digit numbers, with right and bottom just outside
        // the window.
        settings.setValue("Window size/Rect", "0050 0060 0650 0560");
    }
    Start();
    // Worked example: right 650 and bottom 560 are exclusive, so the inclusive corner is (649,
    // 559) and the window is 600x500.
    EXPECT_EQ(frame->geometry(), QRect(QPoint(50, 60), QPoint(649, 559)));
    frame->setGeometry(QRect(20, 30, 700, 500));
    frame->SaveWindowPlacement();
    QSettings settings;
    // Saved the same way: 20 + 700 gives right 0720 and 30 + 500 gives bottom 0530, each padded to
    // four digits.
    EXPECT_EQ(settings.value("Window size/Rect").toString(), "0020 0030 0720 0530");
    // A normal window is saved neither minimised nor maximised.
    EXPECT_EQ(settings.value("Window size/icon").toInt(), 0);
    EXPECT_EQ(settings.value("Window size/max").toInt(), 0);
}

TEST_F(MainFrameTest, AnUnreadablePlacementStillGivesAWindow)
{
    {
        QSettings settings;
        settings.setValue("Window size/Rect", "junk");
    }
    Start();
    // The unreadable rectangle is ignored, and the window still gets a usable size.
    EXPECT_GE(frame->width(), 100);
    EXPECT_GE(frame->height(), 100);
}

TEST_F(MainFrameTest, TheCardWindowGivesTheRulerBandsBack)
{
    Start();
    app->CreateNewLabelDocument(nullptr, true);
    auto* card = dynamic_cast<CChildFrame*>(frame->ActiveChildFrame());
    ASSERT_NE(card, nullptr);
    card->resize(400, 300);
    // Lets the resize reach the layout before the view area is measured.
    QApplication::processEvents();
    const QSize with = card->GetViewAreaSize();
    EXPECT_TRUE(frame->QueryCommand(kCmdShowRulers).checked);
    EXPECT_TRUE(frame->RouteCommand(kCmdShowRulers));
    EXPECT_FALSE(frame->QueryCommand(kCmdShowRulers).checked);
    const QSize without = card->GetViewAreaSize();
    // Hiding the rulers gives back kRulerWidth across and kRulerHeight down.
    EXPECT_EQ(without - with, QSize(CChildFrame::kRulerWidth, CChildFrame::kRulerHeight));
    // The active view takes all of the freed area.
    EXPECT_EQ(card->ActiveView()->size(), without);

    // The vertical bar shows only while the page is longer than the window.
    ScrollInfo needed{0, 1000, 200, 0};
    // Only the vertical bar is set here; a null pointer leaves the horizontal one as it was.
    card->SetScrollBars(nullptr, &needed);
    EXPECT_TRUE(card->VerticalBarShown());
    // The vertical bar takes its width from the view area.
    EXPECT_LT(card->GetViewAreaSize().width(), without.width());
    ScrollInfo fits{0, 100, 200, 0};
    card->SetScrollBars(&fits, &fits);
    EXPECT_FALSE(card->VerticalBarShown());
    EXPECT_FALSE(card->HorizontalBarShown());

    card->ShowPageNumber(2, 5);
    EXPECT_EQ(card->PageText(), "pg. 2 of 5");
    card->ShowZoomPercent(75);
    EXPECT_EQ(card->ZoomText(), "75%");
    card->resize(20, 20);
    // A smaller size is raised to the card window's minimum track.
    EXPECT_GE(card->width(), CChildFrame::kMinimumTrack);
}

TEST_F(MainFrameTest, ToolBarsHandTheirChoicesOver)
{
    Start();
    CToolBarDB* db = frame->DatabaseBar();
    EXPECT_FALSE(db->SortCombo()->isEnabled());
    // Twenty-two sort choices, the box disabled while no database is open.
    ASSERT_EQ(db->SortCombo()->count(), 22);
    // Activating a choice hands it to the frame as pending command data instead of acting at once.
    Q_EMIT db->SortCombo()->activated(0);
    auto* field = dynamic_cast<CChoosenField*>(frame->PendingCommandData());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->index, 0);
    EXPECT_EQ(field->text, "None");

    db->FindCombo()->setEnabled(true);
    db->FindCombo()->lineEdit()->setText("Smi");
    // The cursor is placed before the edit is signalled, so the test can see that handing the text
    // over leaves it where it was.
    db->FindCombo()->lineEdit()->setCursorPosition(2);
    Q_EMIT db->FindCombo()->lineEdit()->textEdited("Smi");
    auto* find = dynamic_cast<CChoosenFind*>(frame->PendingCommandData());
    ASSERT_NE(find, nullptr);
    // Typed text carries index -1, as it names no entry in the list.
    EXPECT_EQ(find->index, -1);
    EXPECT_EQ(find->text, "Smi");
    EXPECT_EQ(db->FindCombo()->lineEdit()->cursorPosition(), 2);

    CToolBarDraw* text = frame->TextBar();
    // The size is the whole text, and only one Other Size would take.
    text->SizeCombo()->setEditText("123");
    CFontChoosen choice;
    // The size is read from the box's whole text.
    text->GetFontChoice(&choice, true);
    EXPECT_EQ(choice.size, 123);
    text->SizeCombo()->setEditText("1234");
    text->GetFontChoice(&choice, true);
    EXPECT_EQ(choice.size, 0);
    // Only the parts named by the flags are shown: size 17 and bold checked.
    text->ShowFont(CToolBarDraw::kShowSize | CToolBarDraw::kShowBold, 0, 17, true, false, false);
    EXPECT_EQ(text->SizeCombo()->currentText(), "17");
    EXPECT_TRUE(text->Button(kCmdBold)->isChecked());
    // A size of -1111 shows as an empty box, not as a number.
    text->ShowFont(CToolBarDraw::kShowSize, 0, -1111, false, false, false);
    EXPECT_EQ(text->SizeCombo()->currentText(), "");
    // Worked example: alignment 3 checks kCmdAlignLeft + 2 and unchecks kCmdAlignLeft.
    text->ShowAlignment(3);
    EXPECT_TRUE(text->Button(kCmdAlignLeft + 2)->isChecked());
    EXPECT_FALSE(text->Button(kCmdAlignLeft)->isChecked());
    text->ShowSpacing(4);
    EXPECT_TRUE(text->Button(kCmdDoubleSpacing)->isChecked());
    EXPECT_FALSE(text->Button(kCmdSingleSpacing)->isChecked());
}

TEST_F(MainFrameTest, TheSplashTakesTheFirstKeyAndAboutShowsItLonger)
{
    // Started with /dde, the splash is not shown at start-up.
    Start({"/dde"});
    EXPECT_FALSE(CSplashWnd::IsEnabled());
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);

    frame->RouteCommand(kCmdAppAbout);
    ASSERT_NE(CSplashWnd::Instance(), nullptr);
    // About shows the splash for 10000 ms, with no extra text.
    EXPECT_EQ(CSplashWnd::Instance()->Duration(), 10000);
    EXPECT_FALSE(CSplashWnd::ExtraText());
    // A second request while it shows changes nothing.
    frame->RouteCommand(kCmdShowSplashExtra);
    // The request while the splash is up neither adds its extra text nor changes the duration.
    EXPECT_EQ(CSplashWnd::Instance()->Duration(), 10000);

    ASSERT_TRUE(QTest::qWaitForWindowExposed(CSplashWnd::Instance()));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    // Once the splash is on the screen, the first key is used up (sendEvent returns true) in
    // closing it.
    EXPECT_TRUE(QApplication::sendEvent(frame, &press));
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);

    // Asked for while no splash shows, the extra request opens it with extra text; hiding it
    // clears that flag.
    frame->RouteCommand(kCmdShowSplashExtra);
    ASSERT_NE(CSplashWnd::Instance(), nullptr);
    EXPECT_TRUE(CSplashWnd::ExtraText());
    CSplashWnd::HideSplashScreen();
    EXPECT_FALSE(CSplashWnd::ExtraText());
}

// A compositor that places the windows, for one test.
struct PretendingCompositor {
    PretendingCompositor() { PretendCompositorPlacesWindows(true); }
    ~PretendingCompositor() { PretendCompositorPlacesWindows(false); }
};

// Counts the key presses and clicks that reach a window.
class InputCount : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter returns false, so every event still reaches the window it was meant for.
        count += event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress;
        return false;
    }
};

// A splash the user cannot see takes nothing: not before it is on the
// screen, nor where the compositor may have stacked the main window over
// it, where only a click on the splash itself is the splash's.
TEST_F(MainFrameTest, AnUnseenSplashLeavesTheFirstKeyAndClickToTheirWindow)
{
    Start({"/dde"});
    InputCount reached;
    frame->installEventFilter(&reached);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    frame->RouteCommand(kCmdAppAbout);
    ASSERT_NE(CSplashWnd::Instance(), nullptr);
    // Whether the splash is already exposed depends on the window system, so both cases are
    // handled: while unexposed, the key goes to the frame and closes the splash, which is then
    // shown again.
    if (!CSplashWnd::Instance()->windowHandle()->isExposed()) {
        QApplication::sendEvent(frame, &press);
        EXPECT_EQ(reached.count, 1);
        EXPECT_EQ(CSplashWnd::Instance(), nullptr);
        frame->RouteCommand(kCmdAppAbout);
    }

    // From here on, the compositor is treated as placing windows itself.
    const PretendingCompositor pretending;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(CSplashWnd::Instance()));
    reached.count = 0;
    QApplication::sendEvent(frame, &press);
    // The key still reaches the frame, where the main window might be stacked over the splash, and
    // the splash closes.
    EXPECT_EQ(reached.count, 1);
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);

    frame->RouteCommand(kCmdAppAbout);
    CSplashWnd* splash = CSplashWnd::Instance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A click on the splash itself is the splash's: it is used up and closes it.
    EXPECT_TRUE(QApplication::sendEvent(splash, &click));
    EXPECT_EQ(CSplashWnd::Instance(), nullptr);
}

// Where a tool bar pulled out of the window could never be docked again,
// none can be pulled out, and one a saved state left floating comes back
// to its side, shown as it was.
TEST_F(MainFrameTest, WhereBarsCannotBeDockedAgainNoneFloats)
{
    Start();
    // The first run leaves the palette floating and shown, and the database bar floating and
    // hidden; the placement saved here is what the restart reads.
    frame->ToolPalette()->setWindowFlags(Qt::Tool);
    frame->ToolPalette()->show();
    frame->DatabaseBar()->setWindowFlags(Qt::Tool);
    frame->DatabaseBar()->hide();
    frame->SaveWindowPlacement();
    app->Documents().CloseAllDocuments();
    app.reset();

    {
        // Pretending covers only the restart, which is when the saved state is applied.
        const PretendingCompositor pretending;
        Start();
    }
    for (QToolBar* bar : std::initializer_list<QToolBar*>{frame->DatabaseBar(), frame->TextBar(), frame->ToolPalette()}) {
        // No bar can float any more, and none is left floating.
        EXPECT_FALSE(bar->isFloatable()) << bar->objectName().toStdString();
        EXPECT_FALSE(bar->isFloating()) << bar->objectName().toStdString();
    }
    // The palette comes back docked on the left, still shown, and the database bar at the top,
    // still hidden.
    EXPECT_EQ(frame->toolBarArea(frame->ToolPalette()), Qt::LeftToolBarArea);
    EXPECT_TRUE(frame->ToolPalette()->isVisibleTo(frame));
    EXPECT_EQ(frame->toolBarArea(frame->DatabaseBar()), Qt::TopToolBarArea);
    EXPECT_TRUE(frame->DatabaseBar()->isHidden());
}

// Notes, each time a floating bar shows, whether its main window was on
// the screen then.
class FloatingBarShows : public QObject {
public:
    std::vector<bool> ownerOnScreen;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* bar = qobject_cast<QToolBar*>(watched);
        if (bar && bar->isWindow() && event->type() == QEvent::Show) {
            // A bar with no parent counts as having no owner on the screen.
            const QWindow* owner = bar->parentWidget() ? bar->parentWidget()->windowHandle() : nullptr;
            ownerOnScreen.push_back(owner && owner->isExposed());
        }
        return false;
    }
};

// A bar left floating comes back after a restart as a tool window of the
// main window, shown (again) once that window is on the screen, so that
// the window system keeps it above rather than under the main window.
TEST_F(MainFrameTest, ABarLeftFloatingComesBackOverTheMainWindow)
{
    Start();
    frame->ToolPalette()->setWindowFlags(Qt::Tool);
    frame->ToolPalette()->show();
    frame->SaveWindowPlacement();
    app->Documents().CloseAllDocuments();
    app.reset();

    FloatingBarShows shows;
    // Installed on the whole application before Start, so every show made during start-up is seen.
    qApp->installEventFilter(&shows);
    Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    // Lets a show deferred until the frame is exposed take place before the filter comes off.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&shows);
    QToolBar* palette = frame->ToolPalette();
    ASSERT_TRUE(palette->isFloating());
    EXPECT_TRUE(palette->isVisible());
    // The palette is a tool window of the main frame, whose window is its transient parent.
    EXPECT_EQ(palette->windowHandle()->transientParent(), frame->windowHandle());
    ASSERT_FALSE(shows.ownerOnScreen.empty());
    // The palette's last show came while the frame was exposed.
    EXPECT_TRUE(shows.ownerOnScreen.back());
}

// Tiled, every document window lies within the work area, a window that
// can't be made as small as its share included; the clipboard viewer
// shows within the screen's free area, the full width of it.
TEST_F(MainFrameTest, TiledWindowsAndTheClipboardStayWithinTheirAreas)
{
    Start();
    frame->setGeometry(0, 0, 700, 500);
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(app->CreateNewLabelDocument(nullptr, true), nullptr);
    QMdiArea* area = frame->MdiArea();
    // The work area is the MDI viewport, taken at the origin, since window geometry is relative to
    // it.
    const QRect work(QPoint(0, 0), area->viewport()->size());
    // A third of the width and two-thirds of the height is more than this window's share of the
    // height in the layout below, so it cannot shrink to fit it.
    area->subWindowList().back()->setMinimumSize(work.width() / 3, work.height() * 2 / 3);
    ASSERT_TRUE(frame->RouteCommand(kCmdWindowTile));
    int alongTheTop = 0;
    for (QMdiSubWindow* window : area->subWindowList()) {
        EXPECT_TRUE(work.contains(window->geometry())) << window->geometry().x() << "," << window->geometry().y()
                                                       << " " << window->width() << "x" << window->height();
        // Counts windows whose top edge is the work area's top.
        alongTheTop += window->geometry().top() == work.top() ? 1 : 0;
    }
    // Three windows tile as two above and one below.
    EXPECT_EQ(alongTheTop, 2);
    // Next Window goes on to another window, Previous Window back again.
    QMdiSubWindow* active = area->activeSubWindow();
    ASSERT_TRUE(frame->RouteCommand(kCmdWindowNext));
    EXPECT_NE(area->activeSubWindow(), active);
    ASSERT_TRUE(frame->RouteCommand(kCmdWindowPrevious));
    EXPECT_EQ(area->activeSubWindow(), active);

    ASSERT_TRUE(frame->RouteCommand(kCmdShowClipboard));
    CClipboardWnd* viewer = ClipboardWindow();
    ASSERT_NE(viewer, nullptr);
    // availableGeometry is the screen's area that is not taken by panels.
    const QRect free = frame->screen()->availableGeometry();
    EXPECT_TRUE(free.contains(viewer->frameGeometry()));
    EXPECT_EQ(viewer->frameGeometry().width(), free.width());
    // The second Show Clipboard hides the viewer again.
    ASSERT_TRUE(frame->RouteCommand(kCmdShowClipboard));
}

// Where it cannot go to the bottom of the screen, the clipboard viewer goes
// to the bottom of the main window, its full width, instead of wherever
// the compositor would put it.
TEST_F(MainFrameTest, WhereWindowsCannotBePlacedTheClipboardShowsAlongTheBottomOfTheMainWindow)
{
    // Pretending covers the whole test, so the viewer cannot be placed as its own window.
    const PretendingCompositor pretending;
    Start();
    frame->resize(800, 600);
    ASSERT_TRUE(frame->RouteCommand(kCmdShowClipboard));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    CClipboardWnd* viewer = ClipboardWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(frame->QueryCommand(kCmdShowClipboard).checked);
    // The viewer lies inside the frame, as the contents of a dock.
    EXPECT_EQ(viewer->window(), frame);
    // The dock with its title is as tall as the viewer's window would be.
    const QWidget* dock = viewer->parentWidget();
    const QRect inFrame(dock->mapTo(frame, QPoint(0, 0)), dock->size());
    EXPECT_GE(inFrame.width(), frame->centralWidget()->width());
    // About 100 pixels, within 4 either way for the dock's title.
    EXPECT_NEAR(inFrame.height(), 100, 4);
    // The dock lies below the central widget.
    EXPECT_GT(inFrame.top(), frame->centralWidget()->geometry().bottom());
    ASSERT_TRUE(frame->RouteCommand(kCmdShowClipboard));
    EXPECT_FALSE(frame->QueryCommand(kCmdShowClipboard).checked);
    // Toggling again unchecks the command and hides the viewer.
    EXPECT_FALSE(viewer->isVisible());
}

// Where the user moved the clipboard viewer it shows again; it is placed
// only when it first shows.
TEST_F(MainFrameTest, TheClipboardViewerShowsAgainWhereTheUserMovedIt)
{
    Start();
    ASSERT_TRUE(frame->RouteCommand(kCmdShowClipboard));
    CClipboardWnd* viewer = ClipboardWindow();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    const QRect free = frame->screen()->availableGeometry();
    ASSERT_TRUE(free.contains(viewer->frameGeometry()));
    // A position inside the free area, so it is not moved back on showing.
    const QPoint moved(free.left() + 10, free.top() + 20);
    viewer->move(moved);
    // Hidden and then shown again; the second show must not place the viewer anew.
    ASSERT_TRUE(frame->RouteCommand(kCmdShowClipboard));
    ASSERT_FALSE(viewer->isVisible());
    ASSERT_TRUE(frame->RouteCommand(kCmdShowClipboard));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    EXPECT_EQ(viewer->pos(), moved);
    ASSERT_TRUE(frame->RouteCommand(kCmdShowClipboard));
}

TEST_F(MainFrameTest, TheDatabaseWindowIsSizedToItsViews)
{
    Start();
    ShellDocument* database = app->CreateNewDatabase(true);
    ASSERT_NE(database, nullptr);
    auto* window = dynamic_cast<CChFrameDB*>(frame->ActiveChildFrame());
    ASSERT_NE(window, nullptr);
    // The data entry view is the active view of a new database window.
    EXPECT_EQ(window->ActiveView(), window->DataEntry());
    // The window's maximum size matches what it reports as its maximum track size.
    EXPECT_EQ(window->maximumSize(), window->GetMaxTrackSize());
    auto* fake = static_cast<FakeDocument*>(database);
    // The document was told it became active, and its last notice was true.
    ASSERT_FALSE(fake->activations.empty());
    EXPECT_TRUE(fake->activations.back());
}

// What a window's making says is said once the window stands, never from
// inside the making, where a box's own loop would reach the window half
// made; a window that could not be made says it too, and one made hidden
// (a print from the command line, with no loop to come) at once.
TEST_F(MainFrameTest, WhatAWindowSaysAsItIsMadeWaitsUntilItStands)
{
    Start();
    // The template takes ownership; the raw pointer lets the test change failViews and read made
    // later.
    auto saying = std::make_unique<SayingFactory>("Database");
    SayingFactory* factory = saying.get();
    DocTemplate* kind = app->Documents().FindTemplate("TessalineDB");
    kind->SetFactory(std::move(saying));
    const std::string said = "Said as the window is made.";

    ASSERT_NE(app->Documents().OpenDocument(kind, temp.file("shown.dqx"), true), nullptr);
    // Nothing has been said yet when the shown open returns.
    EXPECT_TRUE(alerts.boxes().empty()) << "said while the window was made";
    EXPECT_FALSE(factory->made->halfMade.isValid()) << "the half-made window measured views it lacks";
    // Processing events delivers the alert held back until the window stands.
    QApplication::processEvents();
    ASSERT_EQ(alerts.boxes().size(), 1u);
    EXPECT_EQ(alerts.lastText(), said);
    ASSERT_EQ(frame->ChildFrames().size(), 1u);
    EXPECT_TRUE(frame->ChildFrames().front()->isVisible());

    alerts.clear();
    factory->failViews = true;
    // The open fails and returns nullptr, yet its alert is still said once events are processed.
    EXPECT_EQ(app->Documents().OpenDocument(kind, temp.file("failed.dqx"), true), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(alerts.lastText(), said);

    alerts.clear();
    factory->failViews = false;
    // A hidden open, with false for shown, says its alert before returning, with no events
    // processed.
    ASSERT_NE(app->Documents().OpenDocument(kind, temp.file("hidden.dqx"), false), nullptr);
    EXPECT_EQ(alerts.lastText(), said);
}

TEST_F(MainFrameTest, RecentFilesAppearInEveryFileMenu)
{
    Start();
    app->OpenDocumentFile(temp.file("first.lqx"));
    // The file opened last is first in the recent list.
    app->OpenDocumentFile(temp.file("second.lqx"));
    app->Documents().CloseAllDocuments();
    QMenu* file = frame->MenuSet(kMenuMain)[0];
    QAction* top = FindAction(file, kCmdRecentFile1);
    QAction* next = FindAction(file, kCmdRecentFile1 + 1);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(top->text().endsWith("second.lqx"));
    EXPECT_TRUE(next->text().endsWith("first.lqx"));
    EXPECT_TRUE(Enabled(kCmdRecentFile1 + 1));
    // Only two recent entries exist, so a third slot is off.
    EXPECT_FALSE(Enabled(kCmdRecentFile1 + 2));
    // Running the second entry reopens first.lqx as the only open document.
    ASSERT_TRUE(frame->RouteCommand(kCmdRecentFile1 + 1));
    EXPECT_EQ(app->GetOpenDocumentCount(), 1);
    // The card menu set's File menu carries the same list.
    EXPECT_NE(FindAction(frame->MenuSet(kMenuCard)[0], kCmdRecentFile1 + 1), nullptr);

    // Emptied (its files gone), the list leaves its place named again.
    while (app->Documents().RecentFiles().Count() > 0)
        app->Documents().RecentFiles().Remove(0);
    // The frame rebuilds the recent-file items only when it is told the list changed.
    frame->RecentFilesChanged();
    top = FindAction(frame->MenuSet(kMenuMain)[0], kCmdRecentFile1);
    ASSERT_NE(top, nullptr);
    // With no files left, the first slot shows its placeholder name and is disabled.
    EXPECT_EQ(top->text(), "Recent &File");
    EXPECT_FALSE(Enabled(kCmdRecentFile1));
}

}  // namespace
