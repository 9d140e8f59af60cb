/*
 * Shows AlertSink's alerts as Qt message boxes. MakeBox builds a box from a style word: its low
 * four bits choose the buttons and the next four choose the icon. MessageBox runs the box modally
 * and turns the clicked button into an id through Answer. Notice shows the box without blocking
 * and leaves its deletion to Qt when it closes. Both give up once a stop is requested. Both parent
 * the box to the owner given to SetOwner, or to the active window when there is none.
 */
#include "platform/qt_alert_sink.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "foundation/cp1252.h"
#include "foundation/stop_request.h"

namespace {

// Yes/No is tested before this, so only an exact OK/Cancel match of the button bits counts.
bool HasCancel(uint32_t style) { return (style & 0x0F) == kMbOkCancel; }

QMessageBox::Icon IconOf(uint32_t style)
{
    // Icon bits that match none of the four give a box with no icon.
    switch (style & 0xF0) {
    case kMbIconStop: return QMessageBox::Critical;
    case kMbIconQuestion: return QMessageBox::Question;
    case kMbIconExclamation: return QMessageBox::Warning;
    case kMbIconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

std::unique_ptr<QMessageBox> QtAlertSink::MakeBox(const std::string& text, const std::string& caption,
                                                  uint32_t style, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(IconOf(style));
    box->setWindowTitle(Cp1252ToQString(caption));
    box->setTextFormat(Qt::PlainText);
    box->setText(Cp1252ToQString(text));
    if ((style & 0x0F) == kMbYesNo) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // With kMbDefaultSecond set, Enter picks No; Escape always picks No.
        box->setDefaultButton(style & kMbDefaultSecond ? QMessageBox::No : QMessageBox::Yes);
        box->setEscapeButton(QMessageBox::No);
    } else if (HasCancel(style)) {
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box->setDefaultButton(style & kMbDefaultSecond ? QMessageBox::Cancel : QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Cancel);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Ok);
    }
    return box;
}

int32_t QtAlertSink::Answer(const QMessageBox& box, uint32_t style)
{
    if ((style & 0x0F) == kMbYesNo)
        return box.clickedButton() && box.clickedButton() == box.button(QMessageBox::Yes) ? kIdYes : kIdNo;
    if (!HasCancel(style))
        return kIdOk;
    return box.clickedButton() && box.clickedButton() == box.button(QMessageBox::Ok) ? kIdOk : kIdCancel;
}

int32_t QtAlertSink::MessageBox(const std::string& text, const std::string& caption, uint32_t style)
{
    // Told to end, the program waits for nobody: the box is not shown and
    // its question gets the answer its escape key gives.
    if (StopRequested())
        return (style & 0x0F) == kMbYesNo ? kIdNo : (HasCancel(style) ? kIdCancel : kIdOk);
    // owner_ is a QPointer, so an owner that was destroyed reads as null and the active window is
    // used.
    QWidget* parent = owner_ ? owner_.data() : QApplication::activeWindow();
    std::unique_ptr<QMessageBox> box = MakeBox(text, caption, style, parent);
    // Watches the box during exec, because deleting the owner deletes the box too.
    QPointer<QMessageBox> alive(box.get());
    box->exec();
    if (!alive) {
        // The owner went away while the box was up and took the box with it.
        (void)box.release();
        return kIdCancel;
    }
    return Answer(*box, style);
}

void QtAlertSink::Notice(const std::string& text, const std::string& caption, uint32_t style)
{
    if (StopRequested())
        return;
    QWidget* parent = owner_ ? owner_.data() : QApplication::activeWindow();
    // Ownership passes to Qt, which deletes the box on close through WA_DeleteOnClose.
    QMessageBox* box = MakeBox(text, caption, style, parent).release();
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

// Every kind gives the same system beep.
void QtAlertSink::Beep(uint32_t) { QApplication::beep(); }
