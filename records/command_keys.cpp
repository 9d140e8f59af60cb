/*
 * Keeps each command's keys as text in one table and turns them into Qt key sequences. CommandKeys
 * searches the table from the front, so if an id were listed twice its first keys would win.
 * CommandShortcut then keeps only keys with Ctrl in them, which leaves the database form's Enter
 * and Shift+Enter as text to show but not to bind.
 */
#include "records/command_keys.h"

#include <iterator>

#include <QString>

namespace {

struct CommandKey {
    uint32_t id;
    const char* keys;
};

// The same keys stand for different commands in the card and database sections (Ctrl+D, Ctrl+F,
// Ctrl+U, Ctrl+R); the lookup goes by id, so each command still gets its own.
constexpr CommandKey kCommandKeys[] = {
    // The file and clipboard commands.
    {kCmdNewDatabase, "Ctrl+N"},
    {kCmdNewDocument, "Ctrl+Shift+N"},
    {kCmdOpenDatabase, "Ctrl+O"},
    {kCmdOpenDocument, "Ctrl+Shift+O"},
    {kCmdFileSave, "Ctrl+S"},
    {kCmdImportText, "Ctrl+M"},
    {kCmdImportGraphics, "Ctrl+Shift+M"},
    {kCmdDocumentSetup, "Ctrl+L"},
    {kCmdPrintFromDatabase, "Ctrl+P"},
    {kCmdEditUndo, "Ctrl+Z"},
    {kCmdEditCut, "Ctrl+X"},
    {kCmdEditCopy, "Ctrl+C"},
    {kCmdEditPaste, "Ctrl+V"},
    {kCmdEditSelectAll, "Ctrl+A"},
    {kCmdEditFind, "Ctrl+F"},
    {kCmdPreferences, "Ctrl+Y"},
    // The document windows, as in every program with several (Ctrl+Tab
    // and Ctrl+Shift+Tab move too, app/main_frame.cpp).
    {kCmdWindowNext, "Ctrl+F6"},
    {kCmdWindowPrevious, "Ctrl+Shift+F6"},
    {kCmdWindowClose, "Ctrl+F4"},
    // The card's objects.
    {kCmdObjectInfo, "Ctrl+I"},
    {kCmdFrameInfo, "Ctrl+Shift+F"},
    {kCmdTextRunaround, "Ctrl+R"},
    {kCmdDuplicate, "Ctrl+D"},
    {kCmdGroup, "Ctrl+G"},
    {kCmdUngroup, "Ctrl+U"},
    {kCmdBringToFront, "Ctrl+]"},
    {kCmdSendToBack, "Ctrl+["},
    {kCmdAlignObjects, "Ctrl+Shift+A"},
    {kCmdPlaceQuickCard, "Ctrl+Q"},
    {kCmdSetAsBackdrop, "Ctrl+Alt+V"},
    {kCmdChangeBackdrop, "Ctrl+Alt+B"},
    {kCmdLoadTemplateFromFile, "Ctrl+Alt+L"},
    {kCmdAddTemplateToWizard, "Ctrl+Alt+A"},
    {kCmdChangeTemplateInWizard, "Ctrl+Alt+C"},
    // The text.
    {kCmdLarger, "Ctrl+K"},
    {kCmdSmaller, "Ctrl+Shift+K"},
    {kCmdStylePlain, "Ctrl+Shift+P"},
    {kCmdStyleBold, "Ctrl+Shift+B"},
    {kCmdStyleItalic, "Ctrl+Shift+I"},
    {kCmdStyleUnderline, "Ctrl+Shift+U"},
    {kCmdAlignFirst, "Ctrl+Shift+L"},
    {kCmdAlignFirst + 1, "Ctrl+Shift+C"},
    {kCmdAlignFirst + 2, "Ctrl+Shift+R"},
    {kCmdAlignLast, "Ctrl+Shift+J"},
    {kCmdTabs, "Ctrl+Shift+T"},
    {kCmdCharacterInfo, "Ctrl+Shift+H"},
    {kCmdParagraphInfo, "Ctrl+Shift+G"},
    // The database form.
    {kCmdUpdateRecord, "Enter"},
    {kCmdNewRecord, "Shift+Enter"},
    {kCmdDeleteRecord, "Ctrl+Shift+D"},
    {kCmdDuplicateRecord, "Ctrl+D"},
    {kCmdFindOne, "Ctrl+F"},
    {kCmdQuery, "Ctrl+U"},
    {kCmdShowAllRecords, "Ctrl+R"},
};

}  // namespace

// Returns the table's own text, which lasts for the whole program, or nullptr for an id with no
// keys.
const char* CommandKeys(uint32_t id)
{
    for (const CommandKey& key : kCommandKeys) {
        if (key.id == id)
            return key.keys;
    }
    return nullptr;
}

QKeySequence CommandShortcut(uint32_t id)
{
    const char* keys = CommandKeys(id);
    // For example kCmdNewRecord's "Shift+Enter" yields an empty sequence, while kCmdFileSave's
    // "Ctrl+S" yields Ctrl+S; PortableText reads the English modifier names whatever the user's
    // language.
    if (!keys || !QByteArray(keys).contains("Ctrl"))
        return {};
    return QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText);
}
