// The menus as a person reads and types them: every item's key shown once
// beside it, menus no wider than their texts, and in each menu one item
// per underlined letter, so that Alt and the letters reach every item; the
// document windows reached and closed by their keys.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "app/document_child_frame.h"
#include "app/main_frame.h"
#include "records/command_ids.h"
#include "journey_fixture.h"

namespace {

// The letter after a single ampersand, lower case; 0 when none.
QChar Mnemonic(const QString& text)
{
    const QString label = text.section('\t', 0, 0);
    for (qsizetype i = 0; i + 1 < label.size(); ++i) {
        if (label[i] != '&')
            continue;
        if (label[i + 1] == '&') {
            ++i;
            continue;
        }
        return label[i + 1].toLower();
    }
    return QChar();
}

// The key the menu draws at the item's right: its shortcut; a key typed
// into the text after a tab would stand there instead.
QString ShownKeys(const QAction* action)
{
    const QString text = action->text();
    if (text.contains('\t'))
        return text.section('\t', 1);
    return action->shortcut().toString(QKeySequence::NativeText);
}

class MenuKeysJourney : public JourneyTest {
protected:
    // Opens every menu of the menu bar shown now, and each submenu, and
    // notes where two items of one menu share a letter, where an item with
    // a key does not show it, and where an item of a menu of the bar or of
    // the File menu's submenus has no letter. (Lists of values and of
    // names, such as sizes, shades and fonts, are picked with the arrows.)
    void CheckMenus(const QString& where)
    {
        for (QAction* top : MainWindow()->menuBar()->actions()) {
            if (top->isVisible() && top->menu()) {
                const QString title = top->text().remove('&');
                CheckMenu(top->menu(), where + ": " + title, true, title == "File");
            }
        }
        EXPECT_TRUE(faults_.isEmpty()) << faults_.join("\n").toStdString();
        faults_.clear();
    }

    void CheckMenu(QMenu* menu, const QString& path, bool everyItem = false, bool everySubmenuItem = false)
    {
        Q_EMIT menu->aboutToShow();
        QHash<QChar, QString> letters;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QString text = action->text();
            const QChar letter = Mnemonic(text);
            if (letter.isNull() && everyItem)
                faults_ << path + ": \"" + text + "\" has no letter";
            if (!letter.isNull()) {
                if (letters.contains(letter))
                    faults_ << path + ": \"" + letters[letter] + "\" and \"" + text + "\" share " + letter;
                letters.insert(letter, text);
            }
            if (!action->shortcut().isEmpty()) {
                const QString keys = action->shortcut().toString(QKeySequence::PortableText);
                if (ShownKeys(action) != keys)
                    faults_ << path + ": \"" + text + "\" should show " + keys;
            }
            // The key comes from the shortcut alone, never typed in.
            if (text.contains('\t'))
                faults_ << path + ": \"" + text + "\" has its key in its text";
            if (action->menu())
                CheckMenu(action->menu(), path + " > " + QString(text).remove(QChar('&')), everySubmenuItem);
        }
        // Wide enough for its longest item and its key, not for the screen.
        if (menu->sizeHint().width() > 480)
            faults_ << path + " is " + QString::number(menu->sizeHint().width()) + " pixels wide";
    }

    QStringList faults_;
};

TEST_F(MenuKeysJourney, EveryMenuShowsEachKeyOnceAndHasOneItemPerLetter)
{
    CheckMenus("no document");

    ASSERT_NE(OpenThroughMenu(CopySample("Business Card.lqx")), nullptr) << alerts.lastText();
    // The undo item names what it undoes, and keeps one key text however
    // often the menu opens.
    for (int i = 0; i < 3; ++i)
        CheckMenus("card");
    ASSERT_NE(Action(kCmdEditUndo), nullptr);
    EXPECT_EQ(ShownKeys(Action(kCmdEditUndo)).toStdString(), "Ctrl+Z");
    // The context menus of the empty card and of its star show the same
    // keys as the menu bar.
    for (const QPoint at : {CardPoint(215, 75), CardPoint(34, 34)}) {
        OnNextMenu([this](QMenu* menu) {
            CheckMenu(menu, "context menu");
            Dismiss()(menu);
        });
        RightClick(at);
        EXPECT_TRUE(faults_.isEmpty()) << faults_.join("\n").toStdString();
        faults_.clear();
    }

    OnNextDialog(ChooseFile(CopySample("Contacts.dqx")));
    ASSERT_TRUE(Trigger("File > Open > Database..."));
    for (int i = 0; i < 3; ++i)
        CheckMenus("database");
    EXPECT_EQ(ShownKeys(Action(kCmdEditUndo)).toStdString(), "Ctrl+Z");
}

// Ctrl+F6 and Ctrl+Tab go to the next document window, with Shift to the
// one before, round the end; Ctrl+F4 closes the active one.
TEST_F(MenuKeysJourney, TheKeysOfEveryProgramWithSeveralWindowsMoveBetweenThemAndCloseOne)
{
    ASSERT_NE(OpenThroughMenu(CopySample("Business Card.lqx", "First.lqx")), nullptr) << alerts.lastText();
    ASSERT_NE(OpenThroughMenu(CopySample("Business Card.lqx", "Second.lqx")), nullptr) << alerts.lastText();
    OnNextDialog(ChooseFile(CopySample("Contacts.dqx")));
    ASSERT_TRUE(Trigger("File > Open > Database..."));
    const auto active = [this]() -> std::string {
        const DocumentChildFrame* frame = MainWindow()->ActiveChildFrame();
        return frame ? frame->windowTitle().section('.', 0, 0).toStdString() : "none";
    };
    ASSERT_EQ(active(), "Contacts");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* then;
    } steps[] = {
        {Qt::Key_F6, Qt::ControlModifier, "First"},
        {Qt::Key_Tab, Qt::ControlModifier, "Second"},
        {Qt::Key_F6, Qt::ControlModifier, "Contacts"},
        {Qt::Key_Tab, Qt::ControlModifier, "First"},
        // Shift+Tab arrives as Backtab.
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "Contacts"},
        {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, "Second"},
        {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, "First"},
    };
    for (const auto& step : steps) {
        Key(step.key, step.modifiers);
        Settle();
        EXPECT_EQ(active(), step.then) << QKeySequence(step.modifiers | step.key).toString().toStdString();
    }
    EXPECT_EQ(ShownKeys(Action(kCmdWindowNext)).toStdString(), "Ctrl+F6");
    EXPECT_EQ(ShownKeys(Action(kCmdWindowClose)).toStdString(), "Ctrl+F4");

    Key(Qt::Key_F4, Qt::ControlModifier);
    Settle();
    ASSERT_EQ(MainWindow()->ChildFrames().size(), 2u);
    EXPECT_NE(active(), "First");
    Key(Qt::Key_F4, Qt::ControlModifier);
    Settle();
    Key(Qt::Key_F4, Qt::ControlModifier);
    Settle();
    EXPECT_TRUE(MainWindow()->ChildFrames().empty());
}

// The letters of a window's captions and buttons: every caption of a
// field (a label with a buddy), check box and radio button shown has one,
// and no two controls nor a menu of the bar (`taken`) share one.
QStringList CaptionLetterFaults(QWidget* window, const QString& taken = {})
{
    QStringList faults;
    QHash<QChar, QString> letters;
    for (const QChar c : taken)
        letters.insert(c, "the menu bar");
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        auto* label = qobject_cast<QLabel*>(widget);
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!(label && label->buddy()) && !button)
            continue;
        const QString text = label ? label->text() : button->text();
        const QChar letter = Mnemonic(text);
        if (letter.isNull()) {
            if (!qobject_cast<QPushButton*>(widget))
                faults << "\"" + text + "\" has no letter";
            continue;
        }
        if (letters.contains(letter))
            faults << "\"" + letters[letter] + "\" and \"" + text + "\" share " + letter;
        letters.insert(letter, text);
    }
    return faults;
}

TEST_F(MenuKeysJourney, TheCaptionsOfDocumentSetupCreateColorAndTheDatabaseFormEachHaveTheirOwnLetter)
{
    ASSERT_NE(OpenThroughMenu(CopySample("Business Card.lqx")), nullptr) << alerts.lastText();
    for (const char* item : {"File > Document Setup...", "Edit > Create Color..."}) {
        QStringList faults;
        OnNextDialog([&faults](QWidget* dialog) {
            faults = CaptionLetterFaults(dialog);
            Reject()(dialog);
        });
        ASSERT_TRUE(Trigger(item));
        EXPECT_TRUE(faults.isEmpty()) << item << ": " << faults.join("; ").toStdString();
    }

    OnNextDialog(ChooseFile(CopySample("Contacts.dqx")));
    ASSERT_TRUE(Trigger("File > Open > Database..."));
    QString bar;
    for (const QString& title : MenuTitles())
        bar += title.front().toLower();
    QWidget* form = MainWindow()->ActiveChildFrame()->findChild<QWidget*>("CViewDataEntry");
    ASSERT_NE(form, nullptr);
    const QStringList faults = CaptionLetterFaults(form, bar);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("; ").toStdString();
    // Alt and a caption's letter take the keyboard to its field.
    auto* country = form->findChild<QWidget*>("field9");
    ASSERT_NE(country, nullptr);
    Key(Qt::Key_O, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), country);
}

}  // namespace
