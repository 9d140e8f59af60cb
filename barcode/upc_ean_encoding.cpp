/*
 * Encodes retail symbols: check digits, the A, B or C set of each digit, and each digit's four
 * element widths. It also turns a record's typed text into a UpcEanDigits. DropTypedCheckDigit
 * checks a check digit the user typed and removes it. SplitUpcEanData builds on that result,
 * producing the main digits (any prefix, the data and a computed check) plus the add-on digits.
 * The drawing code then asks Ean13DigitSet, UpcEDigitSet or AddOnDigitSet for each digit's set and
 * EanDigitWidths for its widths. Per type, the symbology table's retail row supplies the digit
 * count, prefix, check function and whether a typed check digit is accepted.
 */
#include "barcode/upc_ean_encoding.h"

#include "barcode/barcode_record.h"
#include "barcode/symbology_table.h"

namespace {

// Set A: space, bar, space, bar.
const char* const kSetA[10] = {"3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112"};

// Digits 2-7 of an EAN-13 by its first digit.
const char* const kEan13Parity[10] = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};
// The six digits of a UPC-E (number system 0) by its check digit.
const char* const kUpcEParity[10] = {
    "BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA", "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB",
};
// 2-digit add-ons by their value mod 4; 5-digit add-ons by their checksum.
const char* const kAddOn2Parity[4] = {"AA", "AB", "BA", "BB"};
// Rows are picked by the checksum mod 10 and columns by the digit's position.
const char* const kAddOn5Parity[10] = {
    "BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA", "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB",
};

// UPC-E: the constant and the weights of digits 1-5 by the sixth digit.
const int kUpcEConstant[10] = {0, 1, 2, 0, 0, 5, 8, 1, 4, 7};
// The row is picked by the sixth digit, with one weight for each of digits 1-5.
const int kUpcEWeights[10][5] = {
    {1, 3, 3, 1, 3}, {1, 3, 3, 1, 3}, {1, 3, 3, 1, 3}, {1, 3, 1, 1, 3}, {1, 3, 1, 3, 3},
    {1, 3, 1, 3, 1}, {1, 3, 1, 3, 1}, {1, 3, 1, 3, 1}, {1, 3, 1, 3, 1}, {1, 3, 1, 3, 1},
};

// The retail digits of a symbology's row; null for a symbology that has
// none.
const RetailDigits* RetailDigitsOf(int16_t type)
{
    const Symbology* symbology = SymbologyOf(type);
    // The result is also null when the row's main digit count is 0.
    return symbology && symbology->rules.retail.main ? &symbology->rules.retail : nullptr;
}

int WeightedCheck(const uint8_t* digits, int n, int firstWeight)
{
    int sum = 0;
    int weight = firstWeight;
    for (int i = 0; i < n; ++i) {
        sum += weight * digits[i];
        // 4 - weight swaps 1 and 3, so the weights alternate from firstWeight.
        weight = 4 - weight;
    }
    // The outer % 10 turns a sum that is a multiple of 10 into 0 rather than 10.
    return (10 - sum % 10) % 10;
}

EanSet SetOf(char c) { return c == 'A' ? EanSet::kA : EanSet::kB; }

}  // namespace

// Example: 03600029145 weighted 3,1,3,... sums to 58, giving the check digit 2.
int UpcACheckDigit(const uint8_t* digits) { return WeightedCheck(digits, 11, 3); }
int Ean13CheckDigit(const uint8_t* digits) { return WeightedCheck(digits, 12, 1); }
int Ean8CheckDigit(const uint8_t* digits) { return WeightedCheck(digits, 7, 3); }

int UpcECheckDigit(const uint8_t* digits)
{
    // The sixth digit picks both the starting constant and the weights; that digit itself is not
    // added to the sum.
    const int d6 = digits[5];
    int sum = kUpcEConstant[d6];
    for (int i = 0; i < 5; ++i)
        sum += kUpcEWeights[d6][i] * digits[i];
    return (10 - sum % 10) % 10;
}

bool DropTypedCheckDigit(int16_t type, const uint8_t* data, uint8_t* out, TypedCheckDigit* wrong)
{
    // The copy includes the length byte, so each early true return leaves out equal to data. out
    // must hold data[0] + 1 bytes.
    for (int i = 0; i <= data[0]; ++i)
        out[i] = data[i];
    const RetailDigits* retail = RetailDigitsOf(type);
    if (!retail || !retail->typedCheck)
        return true;
    const int main = retail->main;
    const int n = data[0];
    // The accepted lengths are the main digits plus a typed check, with no add-on, a 2-digit one
    // or a 5-digit one. Any other length passes through unchanged for later checks.
    if (n != main + 1 && n != main + 3 && n != main + 6)
        return true;
    uint8_t digits[sizeof(UpcEanDigits::main)];
    for (int i = 1; i <= n; ++i) {
        if (data[i] < '0' || data[i] > '9')
            return true;
        if (i <= main)
            digits[i - 1] = uint8_t(data[i] - '0');
    }
    const int expected = retail->check(digits);
    const int typed = data[main + 1] - '0';
    // On a mismatch, wrong (when given) receives the typed and expected digits.
    if (typed != expected) {
        if (wrong)
            *wrong = TypedCheckDigit{typed, expected};
        return false;
    }
    // The digits after the check shift down one place. Example: main 11 and n 14 give out[12] =
    // data[13] and out[13] = data[14], with length 13.
    for (int i = main + 1; i < n; ++i)
        out[i] = data[i + 1];
    out[0] = uint8_t(n - 1);
    return true;
}

bool SplitUpcEanData(int16_t type, const uint8_t* given, uint8_t bookPrefix, UpcEanDigits* out)
{
    uint8_t data[256];
    if (!DropTypedCheckDigit(type, given, data))
        return false;
    const RetailDigits* retail = RetailDigitsOf(type);
    if (!retail)
        return false;
    const RetailDigits& layout = *retail;
    const int n = data[0];
    // After the drop, main, main + 2 or main + 5 digits give an addOnCount of 0, 2 or 5.
    if (n != layout.main && n != layout.main + 2 && n != layout.main + 5)
        return false;
    for (int i = 1; i <= n; ++i) {
        if (data[i] < '0' || data[i] > '9')
            return false;
    }

    *out = UpcEanDigits{};
    int k = 0;
    if (layout.prefix) {
        const char* prefix = "977";
        // A book's prefix is its record's choice; a serial's is fixed.
        const bool book = SymbologyOf(type)->uses.bookPrefix != SettingUse::kOff;
        // bookPrefix 1 picks 978 and 2 picks 979. Any other value, or a symbology whose book
        // prefix use is off, keeps 977.
        if (book && bookPrefix == 1)
            prefix = "978";
        else if (book && bookPrefix == 2)
            prefix = "979";
        for (int i = 0; i < 3; ++i)
            out->main[k++] = uint8_t(prefix[i] - '0');
    }
    for (int i = 1; i <= layout.main; ++i)
        out->main[k++] = uint8_t(data[i] - '0');
    // The check digit is computed over every digit before it, prefix included, and stored after
    // them; mainCount counts it.
    out->main[k] = uint8_t(layout.check(out->main));
    out->mainCount = k + 1;
    out->addOnCount = n - layout.main;
    for (int i = 0; i < out->addOnCount; ++i)
        out->addOn[i] = uint8_t(data[layout.main + 1 + i] - '0');
    return true;
}

EanSet Ean13DigitSet(int firstDigit, int k) { return SetOf(kEan13Parity[firstDigit][k]); }
EanSet UpcEDigitSet(int checkDigit, int k) { return SetOf(kUpcEParity[checkDigit][k]); }

EanSet AddOnDigitSet(const uint8_t* d, int count, int k)
{
    if (count == 2)
        return SetOf(kAddOn2Parity[(10 * d[0] + d[1]) % 4][k]);
    // Example: 5,2,4,9,5 gives 3*(5+4+5) + 9*(2+9) = 141, so row 1.
    const int sum = 3 * (d[0] + d[2] + d[4]) + 9 * (d[1] + d[3]);
    return SetOf(kAddOn5Parity[sum % 10][k]);
}

void EanDigitWidths(int digit, EanSet set, int widths[4])
{
    const char* w = kSetA[digit];
    for (int i = 0; i < 4; ++i)
        widths[i] = (set == EanSet::kB ? w[3 - i] : w[i]) - '0';
}
