#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <tuple>

#include "support/modal_answer.h"
#include "platform/qt_alert_sink.h"

namespace {

TEST(QtAlertSink, EachStyleGetsItsIconAndButtons)
{
    struct Case {
        uint32_t style;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    const Case cases[] = {
        {kMbIconInformation, QMessageBox::Information, QMessageBox::Ok},
        {kMbOkCancel | kMbIconQuestion, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel},
        {kMbYesNo | kMbIconQuestion, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
        {kMbIconStop, QMessageBox::Critical, QMessageBox::Ok},
        {kMbIconExclamation, QMessageBox::Warning, QMessageBox::Ok},
    };
    for (const Case& c : cases) {
        auto box = QtAlertSink::MakeBox("File is Locked. [5]", "IO FILE ERROR", c.style, nullptr);
        EXPECT_EQ(box->icon(), c.icon) << c.style;
        EXPECT_EQ(box->standardButtons(), c.buttons) << c.style;
    }
    // Enter takes OK or Yes, unless OK would destroy something.
    for (const auto& [style, first, second] :
         {std::tuple{kMbOkCancel, QMessageBox::Ok, QMessageBox::Cancel},
          std::tuple{kMbYesNo, QMessageBox::Yes, QMessageBox::No}}) {
        auto plain = QtAlertSink::MakeBox("t", "c", style, nullptr);
        EXPECT_EQ(plain->defaultButton(), plain->button(first)) << style;
        auto box = QtAlertSink::MakeBox("t", "c", style | kMbDefaultSecond, nullptr);
        EXPECT_EQ(box->defaultButton(), box->button(second)) << style;
    }
    // Texts are Windows-1252 and never markup.
    auto box = QtAlertSink::MakeBox("<b>M\xFCller</b>", "Caf\xE9", kMbIconStop, nullptr);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), QString::fromUtf8("<b>M\u00fcller</b>"));
    EXPECT_EQ(box->windowTitle(), QString::fromUtf8("Caf\u00e9"));
}

// Shows a box through the sink; act gets it once it is up.
int32_t RunBox(uint32_t style, std::function<void(QMessageBox*)> act)
{
    AnswerNextModal([act](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        act(box);
    });
    QtAlertSink sink;
    return sink.MessageBox("text", "caption", style);
}

TEST(QtAlertSink, ClosingAConfirmationCountsAsCancel)
{
    const uint32_t confirm = kMbOkCancel | kMbIconQuestion;
    EXPECT_EQ(RunBox(confirm, [](QMessageBox* b) { b->button(QMessageBox::Ok)->click(); }), kIdOk);
    EXPECT_EQ(RunBox(confirm, [](QMessageBox* b) { b->button(QMessageBox::Cancel)->click(); }), kIdCancel);
    EXPECT_EQ(RunBox(confirm, [](QMessageBox* b) { b->close(); }), kIdCancel);
    EXPECT_EQ(RunBox(kMbIconStop, [](QMessageBox* b) { b->close(); }), kIdOk);
    // A Yes/No question: closing it is No.
    const uint32_t ask = kMbYesNo | kMbIconQuestion;
    EXPECT_EQ(RunBox(ask, [](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); }), kIdYes);
    EXPECT_EQ(RunBox(ask, [](QMessageBox* b) { b->button(QMessageBox::No)->click(); }), kIdNo);
    EXPECT_EQ(RunBox(ask, [](QMessageBox* b) { b->close(); }), kIdNo);
}

// A note said in the middle of typing returns at once, with its box up,
// neither modal nor asking to be made active: on a window system that
// honours that (X11), the keys that follow stay with what they were typed
// into. Closed, the box goes.
TEST(QtAlertSink, ANoteAsideNeitherWaitsNorTakesTheKeyboard)
{
    QWidget window;
    window.show();
    QtAlertSink sink;
    sink.SetOwner(&window);
    sink.Notice("The disk turned read-only.", "caption", kMbIconInformation);
    auto* box = window.findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), "The disk turned read-only.");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(box->testAttribute(Qt::WA_ShowWithoutActivating));
    QPointer<QMessageBox> alive(box);
    box->button(QMessageBox::Ok)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

}  // namespace
