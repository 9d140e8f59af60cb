#include "app/splash_wnd.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "app/window_places.h"
#include "platform/compositor.h"
#include "platform/profile.h"

namespace {

CSplashWnd* g_splash = nullptr;
bool g_enabled = false;
int32_t g_duration = 5000;
bool g_extraText = false;
bool g_secondText = false;
bool g_repaintPending = false;

// Routes every event of the program through the splash while it shows.
class SplashFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        return CSplashWnd::PreTranslateAppMessage(watched, event);
    }
};

SplashFilter* g_filter = nullptr;

bool ClosesSplash(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

// Whether input sent to the receiver is the splash's to take: only while
// the user can see it. Where the compositor stacks the windows as it likes
// (the main window may cover the splash), that is input on the splash
// itself; the rest closes it and goes on to its own window.
bool SplashTakes(const CSplashWnd* splash, QObject* receiver)
{
    const QWindow* window = splash->windowHandle();
    if (!window || !window->isExposed())
        return false;
    if (!CompositorPlacesWindows())
        return true;
    if (receiver == window)
        return true;
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    return widget && (widget == splash || splash->isAncestorOf(widget));
}

}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable)
{
    g_enabled = enable;
}

bool CSplashWnd::IsEnabled()
{
    return g_enabled;
}

void CSplashWnd::SetTextFlags(bool extraText, bool secondText)
{
    g_extraText = extraText;
    g_secondText = secondText;
}

bool CSplashWnd::ExtraText()
{
    return g_extraText;
}

CSplashWnd* CSplashWnd::Instance()
{
    return g_splash;
}

int32_t CSplashWnd::Duration() const
{
    return g_duration;
}

void CSplashWnd::ShowSplashScreen(QWidget* parent, int32_t milliseconds)
{
    if (!g_enabled || g_splash)
        return;
    g_repaintPending = true;
    g_duration = milliseconds;
    auto* splash = new CSplashWnd(parent);
    if (!splash->Create(parent)) {
        delete splash;
        return;
    }
    g_splash = splash;
    if (!g_filter) {
        g_filter = new SplashFilter;
        qApp->installEventFilter(g_filter);
    }
    splash->show();
    splash->update();
}

void CSplashWnd::HideSplashScreen()
{
    g_extraText = false;
    CSplashWnd* splash = g_splash;
    if (!splash)
        return;
    g_splash = nullptr;
    if (g_filter) {
        qApp->removeEventFilter(g_filter);
        delete g_filter;
        g_filter = nullptr;
    }
    QWidget* owner = splash->parentWidget();
    splash->hide();
    splash->deleteLater();
    if (owner)
        owner->update();
}

bool CSplashWnd::PreTranslateAppMessage(QObject* receiver, QEvent* event)
{
    if (!g_splash)
        return false;
    if ((QGuiApplication::queryKeyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) ==
        (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
        g_extraText = true;
    if (g_extraText && g_repaintPending) {
        g_repaintPending = false;
        g_splash->repaint();
    }
    // The splash follows its window as that takes its place on the screen.
    if (receiver == g_splash->parentWidget() &&
        (event->type() == QEvent::Show || event->type() == QEvent::Move || event->type() == QEvent::Resize))
        g_splash->Place();
    // A key that would fire a shortcut is kept for the splash instead.
    if (event->type() == QEvent::ShortcutOverride && SplashTakes(g_splash, receiver)) {
        event->accept();
        return true;
    }
    if (ClosesSplash(event->type())) {
        const bool taken = SplashTakes(g_splash, receiver);
        HideSplashScreen();
        return taken;
    }
    return false;
}

CSplashWnd::CSplashWnd(QWidget* parent)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
}

CSplashWnd::~CSplashWnd()
{
    if (g_splash == this)
        g_splash = nullptr;
}

bool CSplashWnd::Create(QWidget* parent)
{
    picture_ = MakeSplashPicture();
    if (picture_.isNull())
        return false;
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    const int32_t border = frameWidth();
    setFixedSize(picture_.width() + 2 * border, picture_.height() + 2 * border);
    Place();
    timerId_ = startTimer(g_duration);
    return true;
}

void CSplashWnd::Place()
{
    const QWidget* owner = parentWidget();
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // A window not shown yet has no place of its own: the splash waits at
    // the centre of the screen's free area, where the window first comes up.
    const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : QRect();
    move(CentredOver(frameGeometry().size(), over, area).topLeft());
}

void CSplashWnd::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timerId_)
        HideSplashScreen();
}

void CSplashWnd::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const int32_t border = frameWidth();
    painter.drawImage(border, border, picture_);
    if (IsMasterMode()) {
        QFont font("Courier");
        font.setStyleHint(QFont::TypeWriter);
        font.setBold(true);
        font.setPointSize(42);
        painter.setFont(font);
        painter.setPen(QColor(255, 0, 0));
        painter.drawText(contentsRect(), Qt::AlignCenter, "Master");
    }
    if (g_extraText) {
        QFont font = painter.font();
        font.setPointSize(9);
        painter.setFont(font);
        painter.setPen(Qt::white);
        QString text = QString("Tessaline %1").arg(TESSALINE_VERSION);
        if (g_secondText)
            text += QString("  (Qt %1)").arg(qVersion());
        painter.drawText(contentsRect().adjusted(8, 0, -8, -6), Qt::AlignLeft | Qt::AlignBottom, text);
        g_repaintPending = false;
    }
}
