/*
 * Supplies the text a merge field shows on a card, from the current record when a database is
 * reachable and from the preview texts otherwise. Three module-wide values shape this: the
 * installed lookup, the suppress flag and the preview-only flag, each set by its own setter.
 * GetMergeFieldText chooses the source, and an empty result falls back to the field's name.
 */
#include "database/merge_text.h"

#include <cstring>

#include "database/data_file.h"
#include "database/delivery_point.h"
#include "database/field_table.h"
#include "database/us_postal_address.h"
#include "foundation/counters.h"
#include "foundation/cstr.h"
#include "foundation/pstr.h"

namespace {

// Until a lookup is installed, merge texts come from the preview texts.
MergeDatabaseLookup g_lookup = nullptr;
bool g_suppressed = false;
bool g_previewOnly = false;

// A field of the current record, or its preview text without a database.
void RecordText(const DataFile* dataFile, int32_t field, char* out)
{
    out[0] = 0;
    if (dataFile)
        dataFile->Saved().GetFieldText(field, out);
    else
        StrCopyN(out, FieldPreviewText(field), 256);
}

}  // namespace

void SetMergeDatabaseLookup(MergeDatabaseLookup lookup) { g_lookup = lookup; }
void SetNoDatabaseFlag(bool on) { g_suppressed = on; }
bool IsCurrentDatabaseSuppressed() { return g_suppressed; }
void SetPreviewOnlyMode(bool on) { g_previewOnly = on; }
bool IsPreviewOnlyMode() { return g_previewOnly; }

void DeliveryPointText(const DataFile* dataFile, char* out)
{
    if (dataFile) {
        dataFile->Saved().GetFieldText(kFieldDeliveryPoint, out);
        return;
    }
    // Without a database, the point is worked out from the preview Address1 and City texts.
    PStr address, city, point;
    PStrFromCStr(address, FieldPreviewText(kFieldAddress1));
    PStrFromCStr(city, FieldPreviewText(kFieldCity));
    DeliveryPointFromAddress(address, city, point);
    PStrToCStr(point, out);
}

void PostalCodeDigits(const DataFile* dataFile, char* out)
{
    out[0] = 0;
    char zip[256];
    char country[256];
    RecordText(dataFile, kFieldZipCode, zip);
    RecordText(dataFile, kFieldCountry, country);
    // Both tests must pass, or out stays empty.
    if (!IsUsZipCode(zip) || !IsUsCountry(country))
        return;
    ExtractDigits(zip, out, 11);
    const size_t n = std::strlen(out);
    // Five or eleven digits are complete; any other count is redone with at most nine digits and
    // the delivery point appended.
    if (n == 5 || n == 11)
        return;
    ExtractDigits(zip, out, 9);
    char point[256];
    DeliveryPointText(dataFile, point);
    StrCatN(out, point, 12);
}

void GetPreviewFieldText(int32_t id, bool set, char* text)
{
    if (set) {
        SetFieldPreviewText(id, text);
        return;
    }
    // This stays when the id has no preview text.
    std::strcpy(text, "[???]");
    if (id == kFieldDeliveryPoint)
        DeliveryPointText(nullptr, text);
    else if (id == kFieldPostalDigits)
        PostalCodeDigits(nullptr, text);
    else if (const char* preview = FieldPreviewText(id))
        StrCopyN(text, preview, 256);
    StrTrimRight(text);
}

void GetMergeFieldText(int32_t id, char* out, bool keepEmpty)
{
    out[0] = 0;
    if (IsShowFieldNames()) {
        FieldTypeName(id, out, true, true);
        return;
    }
    const bool suppressed = g_suppressed;
    // The flag is lowered only for the lookup call and then restored, so the lookup sees it off
    // and the caller's setting survives.
    g_suppressed = false;
    DataFile* dataFile = g_lookup && !g_previewOnly ? g_lookup() : nullptr;
    g_suppressed = suppressed;
    if (dataFile)
        dataFile->GetFieldDisplayText(id, false, out);
    else
        GetPreviewFieldText(id, false, out);
    // Keeping a field empty is for a real record whose field is empty; a
    // card shown or printed without records shows the field's name for an
    // empty sample text, as it does on the screen.
    if (!out[0] && (!keepEmpty || !dataFile))
        FieldTypeName(id, out, true, false);
}
