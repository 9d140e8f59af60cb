#include "barcode/symbology_table.h"

#include <iterator>

#include "barcode/barcode_fault.h"
#include "barcode/codabar.h"
#include "barcode/code128.h"
#include "barcode/code39.h"
#include "barcode/interleaved25.h"
#include "barcode/postal_marks.h"
#include "barcode/upc_ean.h"
#include "barcode/upc_ean_encoding.h"

namespace {

constexpr SettingUse kOff = SettingUse::kOff, kOn = SettingUse::kOn, kWithText = SettingUse::kWithText;

// data, text, system and check digits, start/stop, add check, bearers,
// width, height, gap, book prefix
constexpr SettingUses kNothing{kOff, kOff, kOff, kOff, kOff, kOff, kOff, kOff, kOff, kOff};
constexpr SettingUses kRetail{kOn, kOn, kOff, kOff, kOff, kOff, kOn, kOn, kOff, kOff};
constexpr SettingUses kUpc{kOn, kOn, kWithText, kOff, kOff, kOff, kOn, kOn, kOff, kOff};
constexpr SettingUses kBook{kOn, kOn, kOff, kOff, kOff, kOff, kOn, kOn, kOff, kOn};

constexpr Reading kWhole{false};
constexpr Reading kAcrossBars{true};

// The data rules of the codes that have none of their own, and of the
// retail ones.
constexpr RetailDigits kNotRetail{0, 0, false, nullptr};
constexpr DataRules kPlain{false, kNotRetail, nullptr};
constexpr DataRules Retail(RetailDigits digits) { return {false, digits, RetailDataFault}; }
// ISBN and ISSN are typed without their prefix and check digit and drawn
// as the EAN-13 behind it.
constexpr RetailDigits kBookOrSerial{9, 3, false, Ean13CheckDigit};

// The stored names and the dialog's are those files and the dialog have
// always shown; the message names are the symbologies' published ones.
constexpr Symbology kSymbologies[] = {
    {kBarcodePostnet, "Postnet ", "PostNet", "POSTNET", DrawPostnet, MeasurePostnet, CaptionCells::kNone,
     {kOn, kOff, kOff, kOff, kOff, kOff, kOff, kOff, kOff, kOff}, kWhole, kPlain},
    {kBarcodeFimA, "", "FIM A", "FIM A", DrawFim, MeasureFim, CaptionCells::kNone, kNothing, kWhole, kPlain},
    {kBarcodeFimB, "", "FIM B", "FIM B", DrawFim, MeasureFim, CaptionCells::kNone, kNothing, kWhole, kPlain},
    {kBarcodeFimC, "", "FIM C", "FIM C", DrawFim, MeasureFim, CaptionCells::kNone, kNothing, kWhole, kPlain},
    {kBarcodeHorBars, "", "HorBars", "bar pattern", DrawHorBars, MeasureHorBars, CaptionCells::kNone,
     {kOff, kOff, kOff, kOff, kOff, kOff, kOff, kOn, kOff, kOff}, kWhole, kPlain},
    {kBarcodeInterleaved25, "Interleaved ", "InterLeaved2of5", "Interleaved 2 of 5", DrawInterleaved25,
     MeasureInterleaved25, CaptionCells::kNineModules, {kOn, kOn, kOff, kOff, kOff, kOn, kOn, kOn, kOff, kOff},
     kAcrossBars, kPlain},
    {kBarcodeCode39, "Code39 ", "Code39", "Code 39", DrawCode39, MeasureCode39, CaptionCells::kSpread,
     {kOn, kOn, kOff, kWithText, kOn, kOff, kOn, kOn, kOn, kOff}, kAcrossBars, kPlain},
    // Code 128's standard makes its check symbol part of every symbol.
    {kBarcodeCode128, "Code128 ", "Code128", "Code 128", DrawCode128, MeasureCode128, CaptionCells::kNone,
     {kOn, kOff, kOff, kOff, kOn, kOff, kOn, kOn, kOff, kOff}, kAcrossBars, {true, kNotRetail, Code128DataFault}},
    {kBarcodeUpcA, "UPC-A ", "UPC A", "UPC-A", DrawUpcA, MeasureUpcEan, CaptionCells::kNone, kUpc, kAcrossBars,
     Retail({11, 0, true, UpcACheckDigit})},
    {kBarcodeUpcE, "UPC-E ", "UPC E", "UPC-E", DrawUpcE, MeasureUpcE, CaptionCells::kNone, kUpc, kAcrossBars,
     Retail({6, 0, false, UpcECheckDigit})},
    {kBarcodeEan13, "EAN-13 ", "EAN 13", "EAN-13", DrawEan13, MeasureUpcEan, CaptionCells::kNone, kRetail,
     kAcrossBars, Retail({12, 0, true, Ean13CheckDigit})},
    {kBarcodeEan8, "EAN-8 ", "EAN 8", "EAN-8", DrawEan8, MeasureEan8, CaptionCells::kNone, kRetail, kAcrossBars,
     Retail({7, 0, true, Ean8CheckDigit})},
    {kBarcodeIsbn, "ISBN ", "ISBN", "ISBN", DrawIsbnIssn, MeasureUpcEan, CaptionCells::kNone, kBook, kAcrossBars,
     Retail(kBookOrSerial)},
    {kBarcodeIssn, "ISSN ", "ISSN", "ISSN", DrawIsbnIssn, MeasureUpcEan, CaptionCells::kNone, kRetail, kAcrossBars,
     Retail(kBookOrSerial)},
    {kBarcodeCodabar, "Codabar ", "CodeBar", "Codabar", DrawCodabar, MeasureCodabar, CaptionCells::kTwelveModules,
     {kOn, kOn, kOff, kOff, kOff, kOff, kOn, kOn, kOff, kOff}, kAcrossBars, kPlain},
};

// A row for every number, each at its own place.
constexpr bool EveryRowInPlace()
{
    for (int i = 0; i < kSymbologyCount; ++i) {
        if (kSymbologies[i].type != kBarcodeFirstType + i)
            return false;
    }
    return true;
}
static_assert(std::size(kSymbologies) == kSymbologyCount, "one row for each symbology number");
static_assert(EveryRowInPlace(), "the rows follow the symbology numbers");

// A retail number behind its prefix, with its check digit, fits the digits
// a symbol draws.
constexpr bool RetailDigitsFit()
{
    for (const Symbology& row : kSymbologies) {
        if (row.rules.retail.main + row.rules.retail.prefix + 1 > int(sizeof(UpcEanDigits::main)))
            return false;
    }
    return true;
}
static_assert(RetailDigitsFit(), "a retail row's digits fit the symbol");

}  // namespace

const Symbology* SymbologyOf(int16_t type)
{
    if (type < kBarcodeFirstType || type > kBarcodeLastType)
        return nullptr;
    return &kSymbologies[type - kBarcodeFirstType];
}
