/*
 * Builds sentences for the user explaining why a barcode's data did not encode. BarcodeDataFault
 * handles an unknown type and empty data itself, then defers to the symbology table's fault
 * function, falling back to a generic sentence. RetailDataFault and Code128DataFault serve as such
 * functions. Data is length-prefixed: data[0] holds the count and the bytes follow from data[1].
 */
#include "barcode/barcode_fault.h"

#include "barcode/code128_encoding.h"
#include "barcode/symbology_table.h"
#include "barcode/upc_ean_encoding.h"

namespace {

bool AllDigits(const uint8_t* data)
{
    // Reads data[1] through data[data[0]], so an empty string counts as all digits.
    for (int i = 1; i <= data[0]; ++i) {
        if (data[i] < '0' || data[i] > '9')
            return false;
    }
    return true;
}

}  // namespace

std::string RetailDataFault(const BarcodeRecord& rec)
{
    const RetailDigits lengths = SymbologyOf(rec.type)->rules.retail;
    const std::string name = BarcodeSymbologyName(rec.type);
    if (!AllDigits(rec.data))
        return name + " takes digits only";
    uint8_t rest[256];
    TypedCheckDigit wrong;
    // When the typed check digit is wrong, this reports the typed and expected digits before any
    // length is considered.
    if (!DropTypedCheckDigit(rec.type, rec.data, rest, &wrong))
        return "the check digit " + std::to_string(wrong.typed) + " is wrong: it should be " +
               std::to_string(wrong.expected);
    const std::string main = std::to_string(lengths.main);
    // Where the symbology accepts a typed check digit, both lengths are named; a main length of
    // 12, for example, reads "12 digits, or 13".
    if (lengths.typedCheck)
        return name + " takes " + main + " digits, or " + std::to_string(lengths.main + 1) +
               " with the check digit, either followed by a 2- or 5-digit add-on; this has " +
               std::to_string(rec.data[0]);
    return name + " takes " + main + " digits, followed by a 2- or 5-digit add-on or not; this has " +
           std::to_string(rec.data[0]);
}

std::string Code128DataFault(const BarcodeRecord& rec)
{
    for (int i = 1; i <= rec.data[0]; ++i) {
        if (rec.data[i] > kCode128LastDataByte)
            return "Code 128 can't encode the character at position " + std::to_string(i);
    }
    // Every byte is encodable here, so length is the only remaining reason reported.
    return "it is too long for one Code 128 symbol";
}

std::string BarcodeSymbologyName(int16_t type)
{
    const Symbology* symbology = SymbologyOf(type);
    return symbology ? symbology->messageName : "an unknown kind of barcode";
}

std::string BarcodeDataFault(const BarcodeRecord& rec)
{
    const Symbology* symbology = SymbologyOf(rec.type);
    if (!symbology)
        return "the barcode's kind is not one this program knows";
    if (rec.data[0] == 0)
        return "there is nothing to encode";
    if (symbology->rules.fault)
        return symbology->rules.fault(rec);
    return BarcodeSymbologyName(rec.type) + " can't encode it";
}
