/*
 * Turns a command-line word into a field id or into a column counted from 1. A word that is wholly
 * a decimal number is only range-checked, and any other word is compared without case against each
 * field's type name. The refusal text lists the names that would have been accepted.
 */
#include "field_words.h"

#include <strings.h>

#include <cstdlib>

#include "database/field_table.h"

const char* const kFieldWordsHelp =
    "FIELD: a field's name as `db dump` heads its column (FirstName, ZipCode, Custom1, ...; any case).\n"
    "  Numbers given by older scripts keep their meaning: a field id (Custom1 = 17) for a query, a column\n"
    "  from 1 (FirstName = 1, Custom1 = 16) in --order. A field records don't have is refused.";

namespace {

// The whole word as a number, or false.
bool WholeNumber(const std::string& word, long* out)
{
    char* end = nullptr;
    *out = std::strtol(word.c_str(), &end, 10);
    // The empty check matters because strtol on "" leaves end at the terminator: "17" gives 17 and
    // true, while "Custom1" stops at 'C' and gives false.
    return !word.empty() && *end == 0;
}

int32_t FieldIdByName(const std::string& word)
{
    for (int32_t id = 0; id < kBodyFieldCount; ++id) {
        char name[kFieldTypeNameSize];
        FieldTypeName(id, name, true, false);
        if (!strcasecmp(name, word.c_str()))
            return id;
    }
    return -1;
}

}  // namespace

int32_t FieldIdByWord(const std::string& word)
{
    long number = 0;
    if (!WholeNumber(word, &number))
        return FieldIdByName(word);
    return number >= 0 && number < kBodyFieldCount ? int32_t(number) : -1;
}

int32_t FieldColumnByWord(const std::string& word)
{
    long number = 0;
    if (!WholeNumber(word, &number)) {
        const int32_t id = FieldIdByName(word);
        // A name's column comes from FieldIndexOfId and then passes the same 1 to
        // kEntryColumnCount check as a typed number.
        number = id < 0 ? -1 : FieldIndexOfId(id, 1);
    }
    return number >= 1 && number <= kEntryColumnCount ? int32_t(number) : -1;
}

std::string UnknownFieldText(const std::string& word, bool columns)
{
    long number = 0;
    std::string text = WholeNumber(word, &number) ? "no field has the number " + word : "no field is named " + word;
    text += columns ? " among the columns" : " among the fields";
    const int32_t first = columns ? kFieldFirstName : 0;
    const int32_t last = columns ? kFieldFirstName + kEntryColumnCount - 1 : kBodyFieldCount - 1;
    for (int32_t id = first; id <= last; ++id) {
        char name[kFieldTypeNameSize];
        FieldTypeName(id, name, true, false);
        // A space goes before the first name and a comma before each later one.
        text += std::string(id > first ? ", " : " ") + name;
    }
    return text;
}
