#include "app/document_child_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

#include "app/main_frame.h"

DocumentChildFrame::DocumentChildFrame(CMainFrame* mainFrame, ShellDocument* document)
    : mainFrame_(mainFrame), document_(document)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Ctrl+F4 is Window > Close Window's: the same key on the window's own
    // menu would make it ambiguous, and neither would close the window.
    if (QMenu* menu = systemMenu()) {
        const QKeySequence closeKey(Qt::CTRL | Qt::Key_F4);
        for (QAction* action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            if (keys.removeAll(closeKey) > 0)
                action->setShortcuts(keys);
        }
    }
}

void DocumentChildFrame::CloseFromHost()
{
    closing_ = true;
    close();
}

void DocumentChildFrame::closeEvent(QCloseEvent* event)
{
    if (closing_) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    // The document decides; when it may go, the main frame takes this
    // window down along with it.
    event->ignore();
    mainFrame_->CloseChildFrame(this);
}
