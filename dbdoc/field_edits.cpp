/*
 * Line edits that filter and reformat the record fields needing special input: dates, picture
 * paths, US state codes, free text and ZIP codes. Each class overrides IsCharAllowed to refuse
 * keystrokes and may override OnTextChanged to reformat text. The reformatting happens only when
 * the user changed the text, so values loaded from a record show as stored. Validate runs the
 * field's checks and raises database messages through AlertStopById, but only when the owner
 * allows it. Domestic settings switch the state and ZIP rules on and pick the date order.
 */
#include "dbdoc/field_edits.h"

#include <algorithm>

#include <cstring>
#include <string>

#include <QFileInfo>

#include "dialogs/file_choosers.h"
#include "foundation/alerts.h"
#include "foundation/cp1252.h"
#include "foundation/dates.h"
#include "foundation/path_record.h"

namespace {

// Database messages (string 200 + n).
constexpr int32_t kDatabaseMessages = 200;
constexpr int32_t kMessageInvalidDate = 4;
constexpr int32_t kMessageZipDigits = 5;
constexpr int32_t kMessageState = 6;
constexpr int32_t kMessagePicturePath = 34;

// Slash, colon and hyphen all count as date separators.
bool IsSeparator(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char(':') || c == QLatin1Char('-'); }
bool IsAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }
bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// A null owner counts as not domestic, so the state and ZIP rules stay off.
bool Domestic(const FilteredEditOwner* owner) { return owner && owner->IsDomestic(); }
// With a null owner, or one that forbids refreshes, the validators return without alerts.
bool ChecksSpeak(const FilteredEditOwner* owner) { return owner && owner->RefreshAllowed(); }

// Keeps only ASCII digits; for example, "30-001" gives "30001".
QString Digits(const QString& text)
{
    QString out;
    for (QChar c : text)
        if (IsAsciiDigit(c))
            out += c;
    return out;
}

// Removes trailing spaces only; leading spaces and other whitespace stay.
QString TrimRight(const QString& text)
{
    int n = int(text.size());
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return text.left(n);
}

// Returns false when the user cancels or the chosen record cannot be turned into a path string. On
// success, path holds the converted path.
bool DefaultChooser(QWidget* owner, std::string* path)
{
    PathRecord record{};
    if (!ChooseGraphicsFile(owner, &record))
        return false;
    char buffer[kPathTextSize] = {};
    if (PathRecordToString(&record, buffer) != 0)
        return false;
    // The field holds the path as this system writes it: the record's
    // separators become '/' again (a name never holds one).
    *path = buffer;
    std::replace(path->begin(), path->end(), '\\', '/');
    return true;
}

GraphicsFileChooser& Chooser()
{
    // A function-local static, so SetGraphicsFileChooser can replace it; an empty chooser makes
    // ImportGraphics use DefaultChooser.
    static GraphicsFileChooser chooser;
    return chooser;
}

const char* const kStateCodes[] = {
    "AL", "AK", "AZ", "AS", "CA", "CO", "CT", "DE", "DC", "FM", "FL", "GA", "GU", "HI", "ID",
    "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MH", "MD", "MA", "MI", "MN", "MS", "MO", "MT",
    "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "MP", "OH", "OK", "OR", "PW", "PA", "PR",
    "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "VI", "WA", "WV", "WI", "WY", "AR",
};

// The 33 punctuation characters free text takes besides letters and digits.
const char kTextPunctuation[] = " -+~`!@#$%^&*()_=,.:;\\|[]{}/?<>'\"";

}  // namespace

// --- CDateEdit ----------------------------------------------------------

bool CDateEdit::IsCharAllowed(QChar c, int) const
{
    if (IsAsciiDigit(c))
        return true;
    if (!IsSeparator(c))
        return false;
    const QString t = text();
    // A separator is taken only while the text holds fewer than two. For example, "12/31/" refuses
    // another "-".
    return std::count_if(t.begin(), t.end(), IsSeparator) < 2;
}

void CDateEdit::OnTextChanged()
{
    // A date set for the field, not typed into it, is shown as stored.
    if (isModified())
        InsertSeparator();
    CFilteredEdit::OnTextChanged();
}

void CDateEdit::InsertSeparator()
{
    QString t = text();
    int separators = 0;
    int last = -1;
    QChar separator = QLatin1Char('/');
    for (int i = 0; i < t.size(); ++i) {
        if (IsSeparator(t[i])) {
            ++separators;
            last = i;
            separator = t[i];
        }
    }
    // Inserts the missing separator after a three-character part, reusing the last separator
    // typed, and leaves other texts unchanged. For example, "123" becomes "12/3" and "12/345"
    // becomes "12/34/5".
    if (separators == 0 && t.size() == 3)
        t = t.left(2) + separator + t[2];
    else if (separators == 1 && t.size() - last - 1 == 3)
        t = t.left(last + 3) + separator + t[last + 3];
    else
        return;
    // The caret goes to the end of the rewritten text.
    RewriteText(t, int(t.size()));
}

bool CDateEdit::Validate()
{
    if (!ChecksSpeak(Owner()))
        return true;
    // Only the first 10 characters are checked.
    const std::string typed = QStringToCp1252(text().left(10));
    if (typed.empty())
        return true;
    // Domestic owners use date order 0, others order 1.
    const int order = Owner()->IsDomestic() ? 0 : 1;
    char buffer[32] = {};
    std::strncpy(buffer, typed.c_str(), 10);
    // CompleteDateText may fill in missing parts. A date that cannot be completed or is invalid
    // alerts and returns false, so the field refuses the value.
    if (!CompleteDateText(buffer, order) || !IsValidDateText(buffer, order)) {
        AlertStopById(kDatabaseMessages, kMessageInvalidDate, 0);
        return false;
    }
    const int start = selectionStart();
    const int length = int(selectedText().size());
    const int caret = cursorPosition();
    // Shows the completed date but keeps the caret and any selection where the user left them.
    RewriteText(Cp1252ToQString(buffer), caret);
    if (length > 0)
        setSelection(start, length);
    return true;
}

// --- CPictureEdit -------------------------------------------------------

bool CPictureEdit::IsCharAllowed(QChar c, int) const
{
    // Paths here are written with "/"; the other marks stand for wildcards
    // and redirections in the shell.
    return !QStringLiteral("*?\"<>|").contains(c);
}

// Raises a stop alert giving the path limit; the field's text is not changed here.
void CPictureEdit::RefusedTooLong()
{
    const std::string text = "This path is longer than the " + std::to_string(Limit()) +
                             " characters a picture's path may have in the database; it was not taken. Move the "
                             "picture to a folder with a shorter path.";
    AlertStop(text.c_str(), 0);
}

void CPictureEdit::TypedTooLong()
{
    // Restores the text the edit last accepted, moves the caret to the end and tells the parent,
    // before warning.
    const QString taken = TakenText();
    if (text() != taken) {
        setText(taken);
        end(false);
        NotifyParent();
    }
    RefusedTooLong();
}

bool CPictureEdit::Validate()
{
    const QString name = TrimRight(text());
    // A path starting with the home-folder mark is expanded before the existence check.
    if (name.isEmpty() || QFileInfo::exists(Cp1252ToQString(ExpandHomeFolder(QStringToCp1252(name)))))
        return true;
    if (ChecksSpeak(Owner()))
        AlertStopById(kDatabaseMessages, kMessagePicturePath, 0);
    // A missing picture file only warns; the path is still accepted.
    return true;
}

void CPictureEdit::ImportGraphics()
{
    std::string path;
    const GraphicsFileChooser& chooser = Chooser();
    const bool chosen = chooser ? chooser(this, &path) : DefaultChooser(this, &path);
    if (!chosen)
        return;
    const QString text = Cp1252ToQString(path);
    // A chosen path longer than the field's limit is refused and the field keeps its old text.
    if (text.size() > Limit()) {
        RefusedTooLong();
        return;
    }
    SetText(&text, nullptr, 0, false);
    // Called directly so the parent learns of the change as if the path had been typed.
    OnTextChanged();
}

// Returns the previous chooser so the caller can restore it; passing an empty chooser brings back
// DefaultChooser.
GraphicsFileChooser SetGraphicsFileChooser(GraphicsFileChooser chooser)
{
    GraphicsFileChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

// --- CStateEdit ---------------------------------------------------------

bool IsStateCode(const std::string& code)
{
    // Exact, case-sensitive comparison against the list, so callers pass upper-case codes.
    for (const char* s : kStateCodes)
        if (code == s)
            return true;
    return false;
}

// State codes take ASCII letters only, in every mode.
bool CStateEdit::IsCharAllowed(QChar c, int) const { return IsAsciiLetter(c); }

void CStateEdit::OnTextChanged()
{
    // Only what the user types is rewritten: a record loaded into the form
    // shows its state as stored, and storing it keeps it so.
    if (Domestic(Owner()) && isModified())
        RewriteTyped(text().toUpper());
    CFilteredEdit::OnTextChanged();
}

bool CStateEdit::Validate()
{
    // Checks only domestic fields with alerts allowed. An empty field passes.
    if (!Domestic(Owner()) || !ChecksSpeak(Owner()) || text().isEmpty())
        return true;
    const QString code = TrimRight(text()).toUpper();
    // Trailing spaces are dropped and the code is upper-cased before lookup. A bad code warns but
    // the value is still accepted.
    if (code.size() != 2 || !IsStateCode(code.toStdString()))
        AlertStopById(kDatabaseMessages, kMessageState, 0);
    return true;
}

// --- CTextEdit ----------------------------------------------------------

CTextEdit::CTextEdit(QWidget* parent) : CFilteredEdit(parent) { allowed_ = QString::fromLatin1(kTextPunctuation); }

bool CTextEdit::IsCharAllowed(QChar c, int position) const
{
    // Letters and digits of any script pass here; every other character goes to the base filter,
    // whose allowed_ set is the punctuation list given in the constructor.
    return c.isLetterOrNumber() || CFilteredEdit::IsCharAllowed(c, position);
}

// --- CZipEdit -----------------------------------------------------------

bool CZipEdit::IsCharAllowed(QChar c, int) const
{
    // Foreign ZIP codes take any character.
    if (!Domestic(Owner()))
        return true;
    return IsAsciiDigit(c) || c == QLatin1Char('-');
}

void CZipEdit::OnTextChanged()
{
    // A stored ZIP code from abroad (30-001) stays as it is until the user
    // types into it.
    if (Domestic(Owner()) && isModified()) {
        const QString digits = Digits(text());
        // Only 5, 9 or 11 digits are reformatted, as five digits, a hyphen, then the rest. For
        // example, "123456789" becomes "12345-6789", and other digit counts are left as typed.
        if (digits.size() == 5 || digits.size() == 9 || digits.size() == 11) {
            QString rebuilt = digits.left(5);
            if (digits.size() > 5)
                rebuilt += QLatin1Char('-') + digits.mid(5);
            RewriteTyped(rebuilt);
        }
    }
    CFilteredEdit::OnTextChanged();
}

bool CZipEdit::Validate()
{
    if (!Domestic(Owner()) || !ChecksSpeak(Owner()))
        return true;
    const qsizetype n = Digits(text()).size();
    // Empty, 5, 9 or 11 digits pass; any other count warns but the value is still accepted.
    if (n != 0 && n != 5 && n != 9 && n != 11)
        AlertStopById(kDatabaseMessages, kMessageZipDigits, 0);
    return true;
}
