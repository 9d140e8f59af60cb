/*
 * Holds the single process-wide worker dialog script, which is swapped in by exchange. It also
 * picks a dialog's owner window from the view, or else from the current card shell's main window.
 */
#include "carddoc/worker_dialog.h"

#include <utility>

#include <QWidget>

#include "carddoc/card_shell.h"

namespace {

WorkerDialogScript& Script()
{
    static WorkerDialogScript script;
    return script;
}

}  // namespace

WorkerDialogScript SetWorkerDialogScript(WorkerDialogScript script)
{
    return std::exchange(Script(), std::move(script));
}

const WorkerDialogScript& CurrentWorkerDialogScript() { return Script(); }

QWidget* DialogOwnerOf(QWidget* view)
{
    if (view)
        return view->window();
    CardShell* shell = CurrentCardShell();
    return shell ? shell->MainWindow() : nullptr;
}
