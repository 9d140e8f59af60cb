// The symbologies the engine knows, one row each: the names the record,
// the Barcode Info dialog and the messages give it, its drawing and
// measuring routines, how its caption lies along the bars, which of the
// record's settings it reads and the rules of its data and check symbol. Everything that differs by symbology is read
// from here, so a new one is a row of this table and its number in
// barcode_record.h.
#pragma once

#include <cstdint>
#include <string>

#include "barcode/barcode_record.h"

class Dc;

// How a caption of one character per symbol character is laid out.
enum class CaptionCells : uint8_t {
    kNone,          // none, or the symbology lays out its own
    kNineModules,   // cells of 9 modules (whole units), after 4 modules of start
    kTwelveModules, // cells of 12 modules from the left edge
    kSpread,        // the measured width shared out evenly
};

// Whether a record setting applies to the symbology: never, always, or
// only while the caption ("Human Readable Text") is shown.
enum class SettingUse : uint8_t { kOff, kOn, kWithText };

struct SettingUses {
    SettingUse data, text, systemAndCheck, startStop, addCheck, bearers, width, height, gap, bookPrefix;
};

// How a reader takes the symbol: along a line across its bars, needing
// them whole along their width but not their whole height; or as whole
// marks, every part of which counts (POSTNET's bar heights carry its
// digits).
struct Reading {
    bool acrossBars;
};

// A retail symbology's digits: those typed for the main symbol (0 for the
// other symbologies), those put in front of them (ISBN's and ISSN's
// prefix), whether the check digit may be typed too, and how it is
// computed from the main digits with their prefix.
struct RetailDigits {
    uint8_t main;
    uint8_t prefix;
    bool typedCheck;
    int (*check)(const uint8_t*);
};

// What the symbology asks of its data and its check symbol.
struct DataRules {
    // The symbol always ends in its check symbol, whatever the record's
    // "add check digit" says: that flag is then no choice of the user's.
    bool fixedCheck;
    RetailDigits retail;
    // Why data did not encode, for the symbologies that can say more than
    // that it can't be encoded; null for the others.
    std::string (*fault)(const BarcodeRecord&);
};

struct Symbology {
    int16_t type;
    // What the failure box's text starts with, ending in one blank; empty
    // for the marks that have none.
    const char* recordName;
    // The entry of the Barcode Info dialog's list.
    const char* listName;
    // The name users know it by, in messages.
    const char* messageName;
    bool (*draw)(Dc*, BarcodeRecord*);
    void (*measure)(Dc*, BarcodeRecord*);
    CaptionCells caption;
    SettingUses uses;
    Reading reading;
    DataRules rules;
};

constexpr int kSymbologyCount = kBarcodeLastType - kBarcodeFirstType + 1;

// The row of a symbology number; null for a number that names none.
const Symbology* SymbologyOf(int16_t type);
