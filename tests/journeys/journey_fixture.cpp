/*
 * Drives the whole program the way a person would: Start builds the application and shows its main
 * window, and a 10 ms timer watches for modal dialogs and pop-up menus, handing each one to the
 * next queued driver, first in, first out. A test queues a driver with OnNextDialog or OnNextMenu
 * before the Trigger, Click or key that opens it, because the dialog runs its own loop inside that
 * call. A dialog or menu that arrives with no driver waiting fails the test, and so does a driver
 * left unused at TearDown. Menu items are found by their plain-text path or by command id, and
 * their state is refreshed before it is read. Card helpers turn points on the card into window
 * pixels through slot 0 and the scroll position, and printed output is checked with outside tools.
 */
#include "journey_fixture.h"

#include <cstdio>
#include <utility>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "app/card_app.h"
#include "app/child_frame.h"
#include "app/database_document_kind.h"
#include "app/document_child_frame.h"
#include "app/main_frame.h"
#include "app/tool_bar_draw_tools.h"
#include "app/splash_wnd.h"
#include "carddoc/labels_doc.h"
#include "carddoc/labels_view.h"
#include "database/field_table.h"
#include "dbdoc/db_dialogs.h"
#include "dialogs/label_type_dlg.h"
#include "dialogs/label_type_list_dlg.h"
#include "dialogs/numeric_edit.h"
#include "dialogs/object_info_dialog.h"
#include "dialogs/print_dialog.h"
#include "dialogs/value_dialogs.h"
#include "foundation/program_folder.h"
#include "frames/curr_page_mng.h"
#include "frames/frame_obj.h"
#include "platform/menus.h"
#include "platform/printer_handles.h"
#include "records/command_ids.h"
#include "support/cups_scheduler.h"
#include "support/modal_answer.h"
#include "support/needed_tools.h"
#include "support/own_profile.h"
#include "support/run_program.h"
#include "support/shell.h"

namespace {

// An item's text as a person reads it: no ampersands, no key.
QString PlainText(QString text)
{
    // The text after a tab is the shortcut shown beside the item, so "&Open...\tCtrl+O" becomes
    // "Open...".
    const qsizetype tab = text.indexOf('\t');
    if (tab >= 0)
        text.truncate(tab);
    return text.remove('&').trimmed();
}

// Searches depth first through the submenus, in menu order, and the first match wins. An item that
// has a submenu is only searched into and is never a match itself. Gives nullptr when nothing has
// the id.
QAction* FindIn(const QList<QAction*>& actions, uint32_t id)
{
    for (QAction* action : actions) {
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindIn(sub->actions(), id))
                return found;
            continue;
        }
        if (!action->isSeparator() && MenuGetCommandId(action) == id)
            return action;
    }
    return nullptr;
}

// Single-quotes the path for a POSIX shell. An embedded quote closes the quoting, adds an escaped
// quote and reopens it, so it's becomes 'it'\''s'.
std::string Quoted(const std::string& path)
{
    std::string q = "'";
    for (char c : path) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// The dialog answered through the slot given; a window that is no dialog
// is closed.
std::function<void(QWidget*)> Closing(void (QDialog::*answer)())
{
    // The member pointer is captured by value and called through ->* on whichever dialog is handed
    // in.
    return [answer](QWidget* dialog) {
        if (auto* d = qobject_cast<QDialog*>(dialog))
            (d->*answer)();
        else
            dialog->close();
    };
}

}  // namespace

JourneyTest::JourneyTest() = default;

JourneyTest::~JourneyTest() = default;

void JourneyTest::SetUp()
{
    // Everything below lives inside temp_: the profile, the program folder and its seeded data.
    ASSERT_TRUE(temp_.ok());
    UseOwnProfile(temp_);
    // The program folder holds what an installation gives a new user: the
    // build's staged data.
    SetProgramFolderForTesting(temp_.file("program"));
    // A SeedFolder result other than 0 stops the test before the program starts on a half-copied
    // folder.
    ASSERT_EQ(SeedFolder(std::string(TESSALINE_BINARY_DIR) + "/share/tessaline", temp_.file("program")), 0);

    // The timer runs before Start, so a modal dialog shown while the program starts is already
    // watched, since that dialog's own loop fires the timer too.
    dialogWatch_ = new QTimer();
    dialogWatch_->setInterval(10);
    QObject::connect(dialogWatch_, &QTimer::timeout, [this] { WatchDialogs(); });
    dialogWatch_->start();
    Start();
}

void JourneyTest::TearDown()
{
    // The program stops while the watch still runs, so a dialog raised as documents close can
    // still be answered. Only after that is the timer deleted.
    Stop();
    delete dialogWatch_;
    dialogWatch_ = nullptr;
    // A driver still queued means a dialog the test expected never opened.
    EXPECT_TRUE(drivers_.empty()) << drivers_.size() << " expected dialog(s) never opened";
    EXPECT_TRUE(menuDrivers_.empty()) << menuDrivers_.size() << " expected menu(s) never opened";
    // The queues are emptied so the next test begins with none of this test's drivers.
    drivers_.clear();
    menuDrivers_.clear();
    // The empty path undoes the folder set in SetUp.
    SetProgramFolderForTesting("");
    // The printer settings live while the program runs: the next test's
    // program starts without the printer this one chose, from the same
    // printers.
    SetPrinterCaps(&CurrentPrinterCaps());
}

void JourneyTest::Start(const std::vector<std::string>& arguments)
{
    // A running program is stopped first, so a test can restart the program with other arguments.
    Stop();
    app_ = std::make_unique<CCardApp>();
    ASSERT_TRUE(app_->InitInstance(arguments)) << alerts.lastText();
    CSplashWnd::HideSplashScreen();
    CMainFrame* frame = app_->MainFrame();
    // The main window gets a fixed size, so where the card lands on screen does not depend on the
    // machine's screen.
    frame->resize(1100, 800);
    frame->show();
    frame->activateWindow();
    // The window is made active by hand as well as asked to activate, for the reason given in
    // ActivateMainWindow.
    QApplication::setActiveWindow(frame);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    Settle();
}

void JourneyTest::Stop()
{
    // Does nothing when no program runs, so TearDown after a failed Start, or a second Stop, does
    // no harm.
    if (!app_)
        return;
    // Documents are closed before ExitInstance. The Settle(0) after the reset still makes one pass
    // of the event loop, because its loop is do-while.
    app_->Documents().CloseAllDocuments();
    app_->ExitInstance();
    app_.reset();
    Settle(0);
}

CMainFrame* JourneyTest::MainWindow() const
{
    return app_ ? app_->MainFrame() : nullptr;
}

std::string JourneyTest::CopySample(const std::string& name, const std::string& as)
{
    // An empty `as` keeps the sample's own name.
    const std::string copy = temp_.file(as.empty() ? name : as);
    WriteFileBytes(copy, ReadFileBytes(std::string(TESSALINE_SOURCE_DATA_DIR) + "/Samples/" + name));
    return copy;
}

CLabelsView* JourneyTest::OpenThroughMenu(const std::string& path)
{
    // The driver is queued before the menu item is chosen, because the file dialog opens inside
    // Trigger.
    OnNextDialog(ChooseFile(path));
    if (!Trigger("File > Open > Document..."))
        return nullptr;
    Settle();
    return CardView();
}

// ---- menus ----

QAction* JourneyTest::Action(uint32_t id)
{
    CMainFrame* frame = MainWindow();
    if (!frame)
        return nullptr;
    // The menu bar is searched before every tool bar, so a menu item wins over a button with the
    // same id.
    if (QAction* item = FindIn(frame->menuBar()->actions(), id))
        return item;
    for (QToolBar* bar : frame->findChildren<QToolBar*>())
        if (QAction* button = FindIn(bar->actions(), id))
            return button;
    return nullptr;
}

QAction* JourneyTest::Action(const QString& path)
{
    CMainFrame* frame = MainWindow();
    if (!frame)
        return nullptr;
    QList<QAction*> actions = frame->menuBar()->actions();
    QAction* found = nullptr;
    // Each level takes the first item whose plain text matches. For "File > Open > Document..."
    // the search descends File, then Open, and returns Document....
    for (const QString& part : path.split(" > ")) {
        found = nullptr;
        for (QAction* action : actions) {
            if (!action->isSeparator() && PlainText(action->text()) == PlainText(part)) {
                found = action;
                break;
            }
        }
        if (!found)
            return nullptr;
        // An item with no submenu leaves an empty list, so any part after it finds nothing and the
        // result is nullptr.
        actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
}

static void Refresh(CMainFrame* frame, QAction* action)
{
    // The states come from the command route when the item's menu opens,
    // and for the bars' buttons whenever the program is idle.
    for (QObject* owner : action->associatedObjects()) {
        // A menu's owner refreshes that menu. A bar's owner runs the idle update, which refreshes
        // every bar.
        if (auto* menu = qobject_cast<QMenu*>(owner))
            frame->UpdateMenu(menu);
        else if (qobject_cast<QToolBar*>(owner))
            frame->IdleUpdate();
    }
}

// The item's state as its menu or bar would show it now; false where
// there is no such item.
static bool ShownState(CMainFrame* frame, QAction* action, bool (QAction::*state)() const)
{
    // A missing item reads as false for both enabled and checked.
    if (!action)
        return false;
    Refresh(frame, action);
    return (action->*state)();
}

bool JourneyTest::Enabled(uint32_t id) { return ShownState(MainWindow(), Action(id), &QAction::isEnabled); }

bool JourneyTest::Enabled(const QString& path) { return ShownState(MainWindow(), Action(path), &QAction::isEnabled); }

bool JourneyTest::Checked(uint32_t id) { return ShownState(MainWindow(), Action(id), &QAction::isChecked); }

static bool Choose(CMainFrame* frame, QAction* action, const QString& name)
{
    // These failures are not fatal; callers that must stop wrap the result in ASSERT_TRUE.
    if (!action) {
        ADD_FAILURE() << "no menu item " << name.toStdString();
        return false;
    }
    Refresh(frame, action);
    if (!action->isEnabled()) {
        ADD_FAILURE() << "menu item " << name.toStdString() << " is greyed";
        return false;
    }
    // trigger() is called only after Refresh, so a command greyed by the current state is reported
    // and never run.
    action->trigger();
    return true;
}

bool JourneyTest::Trigger(uint32_t id)
{
    // Settles even when nothing was chosen, so the events of a half-done step are still handled
    // before the test goes on.
    const bool chosen = Choose(MainWindow(), Action(id), QString::number(id));
    Settle();
    return chosen;
}

bool JourneyTest::Trigger(const QString& path)
{
    const bool chosen = Choose(MainWindow(), Action(path), path);
    Settle();
    return chosen;
}

bool JourneyTest::ChooseWindow(const QString& title)
{
    QAction* window = Action(QStringLiteral("Window"));
    QMenu* menu = window ? window->menu() : nullptr;
    if (!menu) {
        ADD_FAILURE() << "no Window menu";
        return false;
    }
    // The list of windows is made as the menu opens.
    Q_EMIT menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        // "&1 Business Card.lqx"
        const QString text = PlainText(action->text());
        // section(' ', 1) drops the leading number and keeps the rest, so "1 Business Card.lqx"
        // gives "Business Card.lqx". A title prefix is enough to match.
        if (text.section(' ', 1).startsWith(title)) {
            const bool chosen = Choose(MainWindow(), action, text);
            Settle();
            return chosen;
        }
    }
    ADD_FAILURE() << "no window " << title.toStdString() << " in the Window menu";
    return false;
}

std::vector<QString> JourneyTest::MenuTitles()
{
    std::vector<QString> titles;
    if (CMainFrame* frame = MainWindow())
        for (QAction* action : frame->menuBar()->actions())
            titles.push_back(PlainText(action->text()));
    return titles;
}

// ---- dialogs ----

void JourneyTest::OnNextDialog(DialogDriver drive)
{
    // Drivers are used in the order the dialogs open, one per dialog.
    drivers_.push_back(std::move(drive));
}

// As a person does: the name typed into the file dialog's name field. While
// the dialog still reads its folder it may refuse the name; it is given
// again until the dialog takes it. A busy machine may keep the folder's
// reading waiting for seconds: the bound is for a dialog that never takes
// it.
static void GiveFileName(QPointer<QFileDialog> files, const QString& name, const QDeadlineTimer& until)
{
    // The QPointer goes null if the dialog is destroyed, so it is checked both before and after
    // the name is given.
    if (!files || !files->isVisible())
        return;
    AnswerFileDialog(files, name);
    if (!files || !files->isVisible())
        return;
    // The deadline is the one ChooseFile sets, 60000 ms, which is the minute named in the message.
    if (until.hasExpired()) {
        ADD_FAILURE() << "the file dialog did not take " << name.toStdString() << " within a minute";
        static_cast<QDialog*>(files.data())->reject();
        return;
    }
    // The dialog is the single shot's context, so a retry is dropped if the dialog has gone by
    // then.
    QTimer::singleShot(20, files, [files, name, until] { GiveFileName(files, name, until); });
}

JourneyTest::DialogDriver JourneyTest::ChooseFile(const std::string& path)
{
    return [path](QWidget* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        if (!files) {
            // Any other dialog is rejected, so the program does not wait forever on it.
            ADD_FAILURE() << "a file dialog was expected, " << dialog->metaObject()->className() << " opened";
            if (auto* other = qobject_cast<QDialog*>(dialog))
                other->reject();
            return;
        }
        GiveFileName(files, QString::fromStdString(path), QDeadlineTimer(60000));
    };
}

JourneyTest::DialogDriver JourneyTest::LastNameContains(const QString& text)
{
    return [text](QWidget* dialog) {
        auto* query = dynamic_cast<CDlgQuery*>(dialog);
        ASSERT_NE(query, nullptr);
        // The field is chosen by its id rather than by a fixed row.
        query->FieldCombo()->setCurrentIndex(FieldIndexOfId(kFieldLastName, 0));
        query->OperatorCombo()->setCurrentIndex(2);  // Contains
        query->ValueEdit()->setText(text);
        query->accept();
    };
}

JourneyTest::DialogDriver JourneyTest::Accept() { return Closing(&QDialog::accept); }

JourneyTest::DialogDriver JourneyTest::Reject() { return Closing(&QDialog::reject); }

JourneyTest::DialogDriver JourneyTest::PrintToFile(bool postScript, const std::string& file)
{
    return [postScript, file](QWidget* dialog) {
        // When As gives no print dialog, the driver returns without answering.
        auto* print = As<CDlgPrint>(dialog);
        if (!print)
            return;
        // Picks the file entry, PDF or PostScript, so the job goes to `file` and not to a printer.
        print->PrinterList()->setCurrentIndex(postScript ? print->PostScriptEntry() : print->PdfEntry());
        print->FileEdit()->setText(QString::fromStdString(file));
        print->accept();
    };
}

JourneyTest::DialogDriver JourneyTest::PrintToPdfFile(const std::string& pdf) { return PrintToFile(false, pdf); }

JourneyTest::DialogDriver JourneyTest::PrintToPostScriptFile(const std::string& ps) { return PrintToFile(true, ps); }

JourneyTest::DialogDriver JourneyTest::AnswerNo()
{
    return [](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // With no No button the driver rejects the dialog without failing, unlike Answer.
        if (box && box->button(QMessageBox::No))
            box->button(QMessageBox::No)->click();
        else
            Reject()(dialog);
    };
}

JourneyTest::DialogDriver JourneyTest::Answer(QMessageBox::StandardButton button)
{
    return [button](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        // Fails when the window is not a message box or has no such button, then rejects it so the
        // test can go on.
        if (!box || !box->button(button)) {
            ADD_FAILURE() << "a question was expected, not " << dialog->windowTitle().toStdString();
            Reject()(dialog);
            return;
        }
        box->button(button)->click();
    };
}

void EnterSheet(CDlgLabelType* type, const LabelSheet& sheet)
{
    type->NameEdit()->setText(sheet.name);
    // The unit is chosen before any size is entered, so the sizes go in with that unit showing.
    type->UnitsCombo()->setCurrentIndex(sheet.unit);
    type->WidthEdit()->setValue(sheet.width);
    type->HeightEdit()->setValue(sheet.height);
    const std::pair<QDoubleSpinBox*, std::optional<double>> spaces[] = {{type->TopEdit(), sheet.top},
                                                                        {type->LeftEdit(), sheet.left},
                                                                        {type->HorizontalEdit(), sheet.horizontal},
                                                                        {type->VerticalEdit(), sheet.vertical}};
    // A space left unset in `sheet` keeps whatever the dialog already shows.
    for (const auto& [edit, value] : spaces) {
        if (value)
            edit->setValue(*value);
    }
    type->AcrossEdit()->setValue(sheet.across);
    type->DownEdit()->setValue(sheet.down);
}

bool JourneyTest::ZoomTo(const QString& percent)
{
    OnNextDialog([percent](QWidget* dialog) {
        auto* zoom = dynamic_cast<CDlgZoom*>(dialog);
        ASSERT_NE(zoom, nullptr);
        zoom->Percent()->setText(percent);
        zoom->accept();
    });
    return Trigger("View > View Size > Other...");
}

CLabelsDoc* JourneyTest::NewLabelSheet(const std::function<void(CDlgLabelType* type)>& fill)
{
    // Two drivers are queued in order: the first answers the list of labels, the second the label
    // type dialog opened by New.
    OnNextDialog([](QWidget* dialog) {
        auto* list = As<CDlgListOfLabels>(dialog);
        if (!list)
            return;
        // Pressed from the dialog's own loop, where the next dialog is
        // answered.
        QTimer::singleShot(0, list, [list] {
            list->NewButton()->click();
            list->OkButton()->click();
        });
    });
    OnNextDialog([fill](QWidget* dialog) {
        auto* type = As<CDlgLabelType>(dialog);
        if (!type)
            return;
        // `fill` enters the sheet, for example through EnterSheet, before OK is pressed.
        fill(type);
        type->OkButton()->click();
    });
    if (!Trigger("File > New > Label..."))
        return nullptr;
    // Gives nullptr when no card window is in front after the dialogs close.
    return CardDocument();
}

std::vector<QWidget*> JourneyTest::TopLevelWindows()
{
    const QWidgetList all = QApplication::topLevelWidgets();
    return std::vector<QWidget*>(all.begin(), all.end());
}

void JourneyTest::OnNextMenu(MenuDriver drive)
{
    menuDrivers_.push_back(std::move(drive));
}

JourneyTest::MenuDriver JourneyTest::ChooseItem(const QString& path)
{
    // Each key goes to the menu level it acts on: Right opens a submenu, Return chooses the item.
    return [path](QMenu* menu) {
        QMenu* current = menu;
        const QStringList parts = path.split(" > ");
        for (qsizetype i = 0; i < parts.size(); ++i) {
            QAction* found = nullptr;
            for (QAction* action : current->actions())
                if (!action->isSeparator() && PlainText(action->text()) == PlainText(parts[i]))
                    found = action;
            if (!found || !found->isEnabled()) {
                ADD_FAILURE() << "the menu has no " << (found ? "enabled " : "") << "item " << parts[i].toStdString();
                // The top menu is closed, which also dismisses any submenu opened beneath it.
                menu->close();
                return;
            }
            current->setActiveAction(found);
            if (found->menu() && i + 1 < parts.size()) {
                QTest::keyClick(current, Qt::Key_Right);
                current = found->menu();
                continue;
            }
            QTest::keyClick(current, Qt::Key_Return);
            return;
        }
    };
}

JourneyTest::MenuDriver JourneyTest::Dismiss()
{
    return [](QMenu* menu) { menu->close(); };
}

std::vector<QString> JourneyTest::ItemTexts(QMenu* menu)
{
    std::vector<QString> texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.push_back(PlainText(action->text()));
    return texts;
}

void JourneyTest::WatchDialogs()
{
    // A dialog or menu shown again (the program keeps some) is new again.
    if (handled_ && !handled_->isVisible())
        handled_ = nullptr;
    // While a pop-up is up, no dialog is looked at on this tick.
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        // Only a top pop-up takes a driver. Submenus opened by ChooseItem belong to the same
        // choice.
        if (popup->isVisible() && popup != handled_.data() && !qobject_cast<QMenu*>(popup->parentWidget())) {
            handled_ = popup;
            if (menuDrivers_.empty()) {
                ADD_FAILURE() << "unexpected pop-up menu \"" << popup->title().toStdString() << "\"";
                popup->close();
                return;
            }
            MenuDriver drive = std::move(menuDrivers_.front());
            menuDrivers_.pop_front();
            drive(popup);
        }
        return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    // A modal already handed to a driver is skipped while it stays visible.
    if (!modal || !modal->isVisible() || modal == handled_.data())
        return;
    // Long work shows its progress once it has taken a while, which on a
    // busy machine any work may: unasked for, it is waited out.
    if (drivers_.empty() && qobject_cast<QProgressDialog*>(modal))
        return;
    // The dialog is marked before its driver runs. A driver may start a nested loop in which the
    // timer fires again, and the mark keeps the next driver away from this same dialog.
    handled_ = modal;
    // Every dialog seen is recorded, expected or not.
    dialogTitles_.push_back(modal->windowTitle());
    if (drivers_.empty()) {
        ADD_FAILURE() << "unexpected dialog \"" << modal->windowTitle().toStdString() << "\" ("
                      << modal->metaObject()->className() << ")";
        Reject()(modal);
        return;
    }
    DialogDriver drive = std::move(drivers_.front());
    // The driver is taken off the queue before it runs, so a dialog it opens goes to the next
    // driver.
    drivers_.pop_front();
    drive(modal);
}

// ---- the card window ----

CChildFrame* JourneyTest::CardWindow() const
{
    CMainFrame* frame = MainWindow();
    // The cast gives nullptr when the window in front is not a card window, such as a database
    // window.
    return frame ? dynamic_cast<CChildFrame*>(frame->ActiveChildFrame()) : nullptr;
}

CLabelsView* JourneyTest::CardView() const
{
    CChildFrame* window = CardWindow();
    return window ? dynamic_cast<CLabelsView*>(window->ActiveView()) : nullptr;
}

void JourneyTest::MaximizeCardWindow()
{
    CChildFrame* window = CardWindow();
    if (!window)
        return;
    window->showMaximized();
    Settle();
}

CLabelsDoc* JourneyTest::CardDocument() const
{
    CLabelsView* view = CardView();
    return view ? view->Document() : nullptr;
}

QImage JourneyTest::ViewPixels()
{
    Settle();
    CLabelsView* view = CardView();
    // A copy is taken so later painting does not change the image under the test.
    return view ? view->Surface().copy() : QImage();
}

QPoint JourneyTest::ViewPoint(const IntPoint& document) const
{
    CLabelsView* view = CardView();
    if (!view)
        return {};
    IntPoint p = document;
    // DocToViewPoint converts the point in place. Taking away the scroll position then gives
    // widget coordinates.
    view->Document()->DocToViewPoint(&p);
    const IntPoint scroll = view->ScrollPosition();
    return QPoint(p.x - scroll.x, p.y - scroll.y);
}

void JourneyTest::ImportPicture(const std::string& file, IntPoint from, IntPoint via, IntPoint to, IntRect* bounds)
{
    const IntRect slot = CardDocument()->PageGeometry().slots[0];
    // from, via and to are measured from the corner of slot 0, in document units.
    const auto onSlot = [&slot](IntPoint p) { return IntPoint{slot.left + p.x, slot.top + p.y}; };
    CurrPageMng* pages = CardDocument()->PageManager();
    // The frame count before the drag shows whether the drag added a frame. The bounds are read
    // from the last frame, which is the one the drag adds.
    const int16_t before = pages->FrameCount();
    OnNextDialog(ChooseFile(file));
    ASSERT_TRUE(Trigger("File > Import Graphics..."));
    Settle();
    Drag(ViewPoint(onSlot(from)), {ViewPoint(onSlot(via)), ViewPoint(onSlot(to))});
    Settle();
    ASSERT_GT(pages->FrameCount(), before) << "no picture frame was drawn";
    pages->FrameAt(int16_t(pages->FrameCount() - 1))->GetBounds(bounds, 0, kGeometryCurrent);
}

QPoint JourneyTest::CardPoint(int x, int y) const
{
    CLabelsDoc* document = CardDocument();
    if (!document)
        return {};
    // Card coordinates start at slot 0's corner, so CardPoint(0, 0) is where the card itself
    // begins, not the pasteboard.
    const IntRect slot = document->PageGeometry().slots[0];
    return ViewPoint(IntPoint{slot.left + x, slot.top + y});
}

QRect JourneyTest::CardRect(int x, int y, int width, int height) const
{
    // The far corner is taken one pixel in, because QRect's right and bottom are inclusive.
    // CardRect(0, 0, 10, 10) therefore ends at CardPoint(10, 10) less (1, 1).
    return QRect(CardPoint(x, y), CardPoint(x + width, y + height) - QPoint(1, 1));
}

int JourneyTest::Ink(const QImage& picture, const QRect& area, int threshold)
{
    int n = 0;
    // Only the part of the area inside the image is counted, so an area off the image gives 0. The
    // test is strictly darker: at threshold 200, grey 0 to 199 counts.
    const QRect inside = area & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += qGray(picture.pixel(x, y)) < threshold;
    return n;
}

int JourneyTest::Changed(const QImage& before, const QImage& after, const QRect& area)
{
    int n = 0;
    // Compares whole pixel values, alpha included, over the part inside both images.
    const QRect inside = area & before.rect() & after.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            n += before.pixel(x, y) != after.pixel(x, y);
    return n;
}

// ---- the database window ----

CDBDocument* JourneyTest::DatabaseDocument() const
{
    CMainFrame* frame = MainWindow();
    DocumentChildFrame* window = frame ? frame->ActiveChildFrame() : nullptr;
    // Gives nullptr unless the window in front shows a database.
    auto* shell = window ? dynamic_cast<DatabaseShellDocument*>(window->Document()) : nullptr;
    return shell ? shell->Database() : nullptr;
}

// ---- input ----

QWidget* JourneyTest::InputTarget(QWidget* widget) const
{
    // An explicit widget comes first, then the card view, then the main window.
    if (widget)
        return widget;
    if (CLabelsView* view = CardView())
        return view;
    return MainWindow();
}

void JourneyTest::Click(const QPoint& at, Qt::KeyboardModifiers modifiers, QWidget* widget)
{
    PointerDrive pointer(InputTarget(widget));
    pointer.SetModifiers(modifiers);
    pointer.Click(at);
    Settle();
}

void JourneyTest::DoubleClick(const QPoint& at, Qt::KeyboardModifiers modifiers, QWidget* widget)
{
    PointerDrive pointer(InputTarget(widget));
    pointer.SetModifiers(modifiers);
    pointer.DoubleClick(at);
    Settle();
}

void JourneyTest::RightClick(const QPoint& at, QWidget* widget)
{
    PointerDrive pointer(InputTarget(widget));
    pointer.Press(at, Qt::RightButton);
    pointer.Release(at, Qt::RightButton);
    // The next click's time is pushed past the double-click interval, so it is not joined to this
    // one as a double click.
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
    Settle();
}

void JourneyTest::Drag(const QPoint& from, const std::vector<QPoint>& through, Qt::KeyboardModifiers modifiers,
                       QWidget* widget)
{
    PointerDrive pointer(InputTarget(widget));
    pointer.SetModifiers(modifiers);
    pointer.DragTo(from, through);
    Settle();
}

void JourneyTest::ActivateMainWindow()
{
    // A window system gives the activation back to the main window when a
    // dialog closes; the offscreen one leaves no window active, and keys
    // then reach no shortcut.
    CMainFrame* frame = MainWindow();
    if (frame && !QApplication::activeWindow() && !QApplication::activeModalWidget()) {
        frame->activateWindow();
        QApplication::setActiveWindow(frame);
    }
}

void JourneyTest::Type(const QString& text, QWidget* widget)
{
    ActivateMainWindow();
    QWidget* target = widget ? widget : QApplication::focusWidget();
    if (!target)
        target = InputTarget(nullptr);
    QTest::keyClicks(target, text);
    Settle();
}

void JourneyTest::Key(Qt::Key key, Qt::KeyboardModifiers modifiers, QWidget* widget)
{
    ActivateMainWindow();
    QWidget* target = widget ? widget : QApplication::focusWidget();
    if (!target)
        target = InputTarget(nullptr);
    QTest::keyClick(target, key, modifiers);
    Settle();
}

void JourneyTest::Settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    do {
        // Makes at least one pass, each bounded to 10 ms of events, and posted events are also
        // delivered directly.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QApplication::sendPostedEvents();
    } while (clock.elapsed() < milliseconds);
    // IdleUpdate refreshes the bars' states, and the last processEvents handles anything that
    // refresh posted.
    if (CMainFrame* frame = MainWindow())
        frame->IdleUpdate();
    QApplication::processEvents();
}

bool JourneyTest::SettleUntil(const std::function<bool()>& condition)
{
    // Settles in 20 ms steps for up to a minute. A timeout returns false and fails nothing by
    // itself; the caller decides.
    const QDeadlineTimer until(60000);
    while (!condition()) {
        if (until.hasExpired())
            return false;
        Settle(20);
    }
    return true;
}

// ---- checking what was written ----

std::string JourneyTest::Tool(const std::string& arguments)
{
    bool ok = false;
    // The C locale: texts come out as the files store them, whatever the
    // machine's character set.
    const std::string out = CommandOutput("LC_ALL=C " + Quoted(ToolPath()) + " " + arguments + " 2>&1", &ok);
    EXPECT_TRUE(ok) << "tessaline-tool " << arguments << " failed: " << out;
    return out;
}

std::string JourneyTest::PdfText(const std::string& pdf)
{
    const ProgramRun run = RunProgramFor("pdftotext", {"-layout", pdf, "-"});
    // A missing pdftotext gives an empty text and no failure.
    if (!run.ok && !HaveTool("pdftotext"))
        return {};  // the caller skips, or fails where tools are required
    EXPECT_TRUE(run.ok) << run.failure;
    // A run that worked but printed nothing fails, since every PDF read here is expected to hold
    // text.
    EXPECT_FALSE(run.ok && run.out.empty()) << "pdftotext found no text in " << pdf;
    return run.out;
}

std::string JourneyTest::PdfXml(const std::string& pdf)
{
    const ProgramRun run = RunProgramFor("pdftohtml", {"-xml", "-i", "-q", "-stdout", pdf});
    if (!run.ok && !HaveTool("pdftohtml"))
        return {};
    EXPECT_TRUE(run.ok) << run.failure;
    return run.out;
}

QToolButton* JourneyTest::ToolButton(const QString& prompt) const
{
    // Buttons are matched by their action's status tip. MainWindow() is used without a check, so a
    // program must be running.
    for (QToolButton* button : MainWindow()->ToolPalette()->findChildren<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->statusTip() == prompt)
            return button;
    return nullptr;
}

bool JourneyTest::DrawRectangleFromTheCorner(QPoint via, QPoint to)
{
    QToolButton* rectangle = ToolButton("Draw a rectangle");
    if (!rectangle)
        return false;
    rectangle->click();
    // The drag starts exactly at the card's corner, CardPoint(0, 0).
    Drag(CardPoint(0, 0), {via, to});
    return true;
}

void JourneyTest::SizeSelectedFrameInPoints(int width, int height)
{
    OnNextDialog([=](QWidget* dialog) {
        auto* info = dynamic_cast<CDlgObjectInfo*>(dialog);
        ASSERT_NE(info, nullptr);
        const int points = info->Units()->findText("Points");
        ASSERT_GE(points, 0);
        info->Units()->setCurrentIndex(points);
        // activated is emitted by hand because setCurrentIndex does not emit it, and the dialog
        // changes its units on activated.
        Q_EMIT info->Units()->activated(points);
        for (const auto& [edit, value] : {std::pair{info->WidthEdit(), width}, {info->HeightEdit(), height}}) {
            // The text is selected first, so the typed number replaces it as a person's typing
            // would.
            edit->selectAll();
            QTest::keyClicks(edit, QString::number(value));
        }
        info->accept();
    });
    EXPECT_TRUE(Trigger("Object > Object Info..."));
}

std::string JourneyTest::SpoolInto(CupsScheduler& scheduler, const std::string& queue)
{
    OnNextDialog([queue](QWidget* dialog) {
        auto* print = As<CDlgPrint>(dialog);
        if (!print)
            return;
        // The queue is looked up by the item data the list holds for it, not by its shown name.
        const int at = print->PrinterList()->findData(QString::fromStdString(queue));
        if (at < 0) {
            ADD_FAILURE() << "the Print dialog does not list the queue " << queue;
            print->reject();
            return;
        }
        print->PrinterList()->setCurrentIndex(at);
        print->accept();
    });
    EXPECT_TRUE(Trigger("File > Print > Sheet of Active Document..."));
    // A card laid onto a smaller sheet's labels has its barcode cut, and the
    // job says so; spooling is what is looked at here.
    alerts.forget(kCutBarcodesNotice);
    EXPECT_TRUE(alerts.boxes().empty()) << alerts.lastText();
    // An empty result means the scheduler made no output, and why() says what it saw.
    const std::string pdf = scheduler.NextOutput(queue);
    EXPECT_FALSE(pdf.empty()) << scheduler.why();
    return pdf;
}
