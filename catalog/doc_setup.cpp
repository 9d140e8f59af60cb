/*
 * Reads and writes the set-up record's personal texts in their fixed 256-byte fields and decides
 * whether the record's own texts apply. It also reads the card size from the label layout's
 * little-endian doubles.
 */
#include "catalog/doc_setup.h"

#include <cstring>

#include "catalog/wiz_tree_format.h"
#include "foundation/byte_order.h"

std::string DocSetupText(const DocSetup& setup, int32_t k)
{
    if (k < 0 || size_t(k) >= kDocSetupFieldTextCount)
        return std::string();
    const char* text = setup.fieldTexts[k];
    // strnlen stops at 255 bytes, so a field with no terminator still gives a bounded string.
    return std::string(text, strnlen(text, kDocSetupFieldTextSize - 1));
}

void DocSetupSetText(DocSetup* setup, int32_t k, const char* text)
{
    if (k < 0 || size_t(k) >= kDocSetupFieldTextCount)
        return;
    char* field = setup->fieldTexts[k];
    // Zeroing the whole field first leaves byte 255 as the terminator and no old bytes behind the
    // new text.
    std::memset(field, 0, kDocSetupFieldTextSize);
    if (text)
        std::memcpy(field, text, strnlen(text, kDocSetupFieldTextSize - 1));
}

bool DocSetupKeepsOwnTexts(const DocSetup& setup)
{
    if (setup.ownTexts == 0 || setup.databaseUse != 0)
        return false;
    for (const char* text : setup.fieldTexts) {
        if (text[0] != 0)
            return true;
    }
    return false;
}

double DocSetupLabelWidth(const DocSetup& setup) { return GetF64LE(setup.labelLayout + kWizLayoutWidthAt); }
double DocSetupLabelHeight(const DocSetup& setup) { return GetF64LE(setup.labelLayout + kWizLayoutHeightAt); }
