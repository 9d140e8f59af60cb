// CDBDocument: what the window does once reading a record has found the
// database damaged.

#include <string>

#include "database/verify.h"
#include "dbdoc/cdb_document.h"
#include "foundation/alerts.h"

void CDBDocument::AfterDamageFound(const std::vector<HeldAlerts::Box>& held)
{
    if (!IsOpen() || !(Data().DataMark() || Data().IndexMark())) {
        ShowHeld(held);
        return;
    }
    const std::string name = Data().DatabaseName();
    // The open checked every record; when they are still sound, what
    // pointed the list past them was its index.
    VerifyReport report;
    if (VerifyDataFile(Data().Handle(), Data().DataStart(), &report)) {
        // The disk's own box has said why a new index could not be made.
        if (!ReopenWithNewIndex()) {
            AlertStop((name + ": its index did not belong to its records, and no new one could be made. The database "
                              "has been closed.")
                          .c_str(),
                      0);
            ShellCloseWindow();
            return;
        }
        refreshed_ = false;
        RefreshAfterViewsReady();
        if (Data().SelectionFailed()) {
            AlertStop((name + ": its index did not belong to its records, and the new one could not be written "
                              "whole: the list shows only the records it holds. Open the database again once its disk "
                              "has room and may be written.")
                          .c_str(),
                      0);
            return;
        }
        AlertNote((name + ": its index did not belong to its records. The index has been built anew from the "
                          "records, and the list shows them all.")
                      .c_str(),
                  0);
        return;
    }
    ShowHeld(held);
    AlertStop((name + ": its records are damaged. The database has been closed; open it again to repair it.")
                  .c_str(),
              0);
    ShellCloseWindow();
}
