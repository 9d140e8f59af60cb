/*
 * Builds the string by which records are ordered. In bulk-mail mode it is a set of fixed columns;
 * otherwise it is the texts of up to three sort fields run together within 149 characters, with
 * the first letter raised to an ASCII capital.
 */
#include "database/record_key.h"

#include <cstring>

#include "database/card_record.h"
#include "database/database_header.h"
#include "database/field_table.h"
#include "database/us_postal_address.h"
#include "foundation/cp1252.h"

namespace {

// Pads to exactly width so the next column starts at a fixed offset: ZIP "12345" in a width of 13
// becomes five digits and eight spaces.
void AppendPadded(char* key, int32_t at, const CardRecord& record, int32_t id, int32_t width)
{
    const uint8_t length = record.GetFieldLength(id);
    const int32_t n = length < width ? length : width;
    std::memcpy(key + at, record.FieldBody(id), size_t(n));
    std::memset(key + at + n, ' ', size_t(width - n));
}

}  // namespace

void BuildIndexKey(const CardRecord& record, const SortSpec& order, char* key)
{
    if (order.bulkMail) {
        char country[256];
        record.GetFieldText(kFieldCountry, country);
        key[kBulkTier] = IsUsCountry(country) ? ' ' : kBulkTierAbroad;
        AppendPadded(key, kBulkZip, record, kFieldZipCode, kBulkZipSize);
        AppendPadded(key, kBulkState, record, kFieldState, kBulkStateSize);
        key[kBulkKeyLength] = 0;
        return;
    }
    int32_t length = 0;
    key[0] = 0;
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t id = order.FieldAt(i);
        if (id < 0)
            continue;
        const int32_t body = record.GetFieldLength(id);
        const uint8_t* text = record.FieldBody(id);
        for (int32_t k = 0; k < body && length < kIndexKeyMax && text[k]; ++k)
            key[length++] = char(text[k]);
        // Only a field shorter than its maximum gets a separating space, so a full one runs
        // straight into the next field.
        if (body < int32_t(FieldMaxLength(id)) && length < kIndexKeyMax)
            key[length++] = ' ';
        key[length] = 0;
        key[0] = KeyUpper(key[0]);
    }
}

std::string KeyFirstLetters(char c)
{
    std::string letters(1, char(Cp1252ToUpper(uint8_t(c))));
    // 'a' gives "Aa", and a character without two cases gives a single letter.
    if (const char lower = char(Cp1252ToLower(uint8_t(c))); lower != letters[0])
        letters += lower;
    return letters;
}
