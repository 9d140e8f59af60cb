/*
 * Converts text between the database's Windows-1252 bytes and what the terminal shows or accepts.
 * When the locale names UTF-8, text is translated in both directions; otherwise the bytes pass
 * through unchanged. The locale is checked once and the result is cached.
 */
#include "terminal_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QString>

#include "foundation/cp1252.h"
#include "foundation/utf8_text.h"

namespace {

bool LocaleIsUtf8()
{
    // The first non-empty variable decides. For example, LC_CTYPE=C with LANG=en_US.UTF-8 gives
    // false.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        const QString locale = QString::fromLatin1(value).toLower();
        return locale.contains("utf-8") || locale.contains("utf8");
    }
    return false;
}

bool TerminalIsUtf8()
{
    static const bool utf8 = LocaleIsUtf8();
    return utf8;
}

}  // namespace

std::string TerminalText(std::string_view stored)
{
    if (!TerminalIsUtf8())
        return std::string(stored);
    return Cp1252ToQString(stored).toUtf8().toStdString();
}

std::string TerminalField(const void* field, size_t size)
{
    const char* text = static_cast<const char*>(field);
    // strnlen stops at the first NUL or at size, so an unterminated fixed field is read no
    // further.
    return TerminalText(std::string_view(text, strnlen(text, size)));
}

std::string TerminalLine(std::string_view stored)
{
    std::string line;
    for (const char byte : stored) {
        const uint8_t c = uint8_t(byte);
        const char16_t u = Cp1252ToUnicode(c);
        if (c == '\\') {
            line += "\\\\";
        } else if (u < 0x20 || (u >= 0x7F && u < 0xA0)) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            line += escaped;
        } else {
            line += byte;
        }
    }
    return TerminalText(line);
}

std::string StoredText(std::string_view typed, int32_t* lacking)
{
    *lacking = 0;
    Utf8Check check;
    check.Feed(typed.data(), typed.size());
    if (!TerminalIsUtf8() || !check.IsUtf8())
        return std::string(typed);
    // Composed first: a keyboard may send a letter and its accent apart.
    const QString text = QString::fromUtf8(typed.data(), qsizetype(typed.size()));
    return QStringToCp1252Keeping(text.normalized(QString::NormalizationForm_C), lacking);
}

std::string LackingText(int32_t lacking)
{
    return "the value holds " + std::to_string(lacking) + (lacking == 1 ? " character" : " characters") +
           " that the database's character set (Windows-1252) has no place for, so no record holds " +
           (lacking == 1 ? "it" : "them");
}
