/*
 * Shows the record engine's messages: each text comes from the string table by code under
 * kDatabaseMessageBase, may follow a prefix such as AboutFile's "NAME: ", and is captioned by
 * Caption.
 */
#include "database/database_messages.h"

#include <string>

#include "foundation/alert_sink.h"
#include "foundation/alerts.h"
#include "foundation/string_table.h"

namespace {

std::string Caption()
{
    const char* caption = LookupString(kDatabaseMessageBase);
    // Falls back to the application's caption when the table has no caption string.
    return caption ? caption : kAppMessageCaption;
}

}  // namespace

void DatabaseErrorBox(const char* extra, int32_t code)
{
    std::string text = extra ? extra : "";
    if (code != 0) {
        char message[256];
        LoadStringByIndex(kDatabaseMessageBase, code, message);
        text += message;
    }
    MessageBeep(kMbIconInformation);
    ShowMessageBox(text, Caption(), kMbIconStop);
}

void DatabaseNote(int32_t code)
{
    AlertNoteById(kDatabaseMessageBase, code, 0);
}

bool DatabaseConfirm(int32_t code, const char* extra)
{
    // Without a prefix the alert layer shows the message; with one, the text is joined here and
    // shown with a question icon.
    if (!extra || !*extra)
        return AlertConfirmById(kDatabaseMessageBase, code, 0) == 1;
    char message[256];
    LoadStringByIndex(kDatabaseMessageBase, code, message);
    return ShowMessageBox(std::string(extra) + message, Caption(), kMbOkCancel | kMbIconQuestion) == kIdOk;
}

std::string AboutFile(const std::string& fileName) { return fileName.empty() ? std::string() : fileName + ": "; }

std::string BulkMailAbroadText(int32_t abroad)
{
    // The wording follows the count: 1 gives "1 record names ... for it, so it comes last".
    return std::to_string(abroad) + (abroad == 1 ? " record names" : " records name") +
           " another country than the United States in its Country field. A US bulk-mail presort has no place "
           "for " +
           (abroad == 1 ? "it, so it comes" : "them, so they come") + " last, after every tier.";
}
