#include "barcode/symbology_table.h"

#include <iterator>

#include "barcode/codabar.h"
#include "barcode/code128.h"
#include "barcode/code39.h"
#include "barcode/interleaved25.h"
#include "barcode/postal_marks.h"
#include "barcode/upc_ean.h"

namespace {

constexpr SettingUse kOff = SettingUse::kOff, kOn = SettingUse::kOn, kWithText = SettingUse::kWithText;

// data, text, system and check digits, start/stop, add check, bearers,
// width, height, gap
constexpr SettingUses kNothing{kOff, kOff, kOff, kOff, kOff, kOff, kOff, kOff, kOff};
constexpr SettingUses kRetail{kOn, kOn, kOff, kOff, kOff, kOff, kOn, kOn, kOff};
constexpr SettingUses kUpc{kOn, kOn, kWithText, kOff, kOff, kOff, kOn, kOn, kOff};

constexpr Reading kWhole{false};
constexpr Reading kAcrossBars{true};

// The stored names and the dialog's are those files and the dialog have
// always shown; the message names are the symbologies' published ones.
constexpr Symbology kSymbologies[] = {
    {kBarcodePostnet, "Postnet ", "PostNet", "POSTNET", DrawPostnet, MeasurePostnet, CaptionCells::kNone,
     {kOn, kOff, kOff, kOff, kOff, kOff, kOff, kOff, kOff}, kWhole},
    {kBarcodeFimA, "", "FIM A", "FIM A", DrawFim, MeasureFim, CaptionCells::kNone, kNothing, kWhole},
    {kBarcodeFimB, "", "FIM B", "FIM B", DrawFim, MeasureFim, CaptionCells::kNone, kNothing, kWhole},
    {kBarcodeFimC, "", "FIM C", "FIM C", DrawFim, MeasureFim, CaptionCells::kNone, kNothing, kWhole},
    {kBarcodeHorBars, "", "HorBars", "bar pattern", DrawHorBars, MeasureHorBars, CaptionCells::kNone,
     {kOff, kOff, kOff, kOff, kOff, kOff, kOff, kOn, kOff}, kWhole},
    {kBarcodeInterleaved25, "Interleaved ", "InterLeaved2of5", "Interleaved 2 of 5", DrawInterleaved25,
     MeasureInterleaved25, CaptionCells::kNineModules, {kOn, kOn, kOff, kOff, kOff, kOn, kOn, kOn, kOff}, kAcrossBars},
    {kBarcodeCode39, "Code39 ", "Code39", "Code 39", DrawCode39, MeasureCode39, CaptionCells::kSpread,
     {kOn, kOn, kOff, kWithText, kOn, kOff, kOn, kOn, kOn}, kAcrossBars},
    {kBarcodeCode128, "Code128 ", "Code128", "Code 128", DrawCode128, MeasureCode128, CaptionCells::kNone,
     {kOn, kOff, kOff, kOff, kOn, kOff, kOn, kOn, kOff}, kAcrossBars},
    {kBarcodeUpcA, "UPC-A ", "UPC A", "UPC-A", DrawUpcA, MeasureUpcEan, CaptionCells::kNone, kUpc, kAcrossBars},
    {kBarcodeUpcE, "UPC-E ", "UPC E", "UPC-E", DrawUpcE, MeasureUpcE, CaptionCells::kNone, kUpc, kAcrossBars},
    {kBarcodeEan13, "EAN-13 ", "EAN 13", "EAN-13", DrawEan13, MeasureUpcEan, CaptionCells::kNone, kRetail, kAcrossBars},
    {kBarcodeEan8, "EAN-8 ", "EAN 8", "EAN-8", DrawEan8, MeasureEan8, CaptionCells::kNone, kRetail, kAcrossBars},
    {kBarcodeIsbn, "ISBN ", "ISBN", "ISBN", DrawIsbnIssn, MeasureUpcEan, CaptionCells::kNone, kRetail, kAcrossBars},
    {kBarcodeIssn, "ISSN ", "ISSN", "ISSN", DrawIsbnIssn, MeasureUpcEan, CaptionCells::kNone, kRetail, kAcrossBars},
    {kBarcodeCodabar, "Codabar ", "CodeBar", "Codabar", DrawCodabar, MeasureCodabar, CaptionCells::kTwelveModules,
     {kOn, kOn, kOff, kOff, kOff, kOff, kOn, kOn, kOff}, kAcrossBars},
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

}  // namespace

const Symbology* SymbologyOf(int16_t type)
{
    if (type < kBarcodeFirstType || type > kBarcodeLastType)
        return nullptr;
    return &kSymbologies[type - kBarcodeFirstType];
}
