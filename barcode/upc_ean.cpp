/*
 * Draws and measures UPC-A, UPC-E, EAN-13 and EAN-8 symbols, with ISBN and ISSN drawn through the
 * EAN-13 path. Each Draw function first splits the record's data into digits with SplitUpcEanData.
 * It then steps a UpcEanBars from left to right through the guards, the halves and any add-on.
 * While it does, the halves, the end guard and the add-on store their x positions in a
 * UpcEanCaptionLayout, which the matching caption function reads when text is shown. The Measure
 * functions draw nothing: they get a width in modules from the data's length and the record's text
 * switches, and store it with the bar height plus the caption band.
 */
#include "barcode/upc_ean.h"

#include "barcode/bar_drawing.h"
#include "barcode/barcode_measure.h"
#include "barcode/barcode_scale.h"
#include "barcode/symbology_table.h"
#include "barcode/upc_ean_caption.h"
#include "barcode/upc_ean_encoding.h"

namespace {

// How high one element is drawn.
enum class Height { kFull, kShortened, kAddOn };

// Only a shown caption shortens the digits; with text off they keep the full bar height, like the
// guards.
Height Shortened(const BarcodeRecord& rec) { return rec.showText ? Height::kShortened : Height::kFull; }

// Each call adds its bars and spaces at the BarTrack's current x, so calls must come in the
// symbol's left-to-right order. A bar is rec.module wide per module and a space is rec.space wide
// per module.
class UpcEanBars {
public:
    // The record is held by reference and must outlive the object.
    UpcEanBars(Dc* dc, const BarcodeRecord& rec, double x) : rec_(rec), track_(dc, rec, x) {}

    double x() const { return track_.x(); }
    void Skip(double width) { track_.Space(width); }

    // n one-module bars with one module of space between them.
    void Guard(int n)
    {
        for (int i = 0; i < n; ++i) {
            // A space goes only between bars, so Guard(2) is bar, space, bar and Guard(3) adds one
            // more space and bar.
            if (i > 0)
                track_.Space(rec_.space);
            Bar(1, Height::kFull);
        }
    }
    // A space on each side makes the centre guard space, bar, space, bar, space.
    void CentreGuard()
    {
        track_.Space(rec_.space);
        Guard(2);
        track_.Space(rec_.space);
    }
    void UpcEEndGuard()
    {
        track_.Space(rec_.space);
        Guard(3);
    }

    void Digit(int digit, EanSet set, Height height)
    {
        int w[4];
        EanDigitWidths(digit, set, w);
        // The four elements alternate, starting with a bar for set C and with a space for sets A
        // and B. For set A, i = 0 and 2 are spaces and i = 1 and 3 are bars; for set C it is the
        // other way round.
        const bool barFirst = set == EanSet::kC;
        for (int i = 0; i < 4; ++i) {
            if ((i % 2 == 0) == barFirst)
                Bar(w[i], height);
            else
                track_.Space(w[i] * rec_.space);
        }
    }

    // One half's digits, shortened over the caption; setOf gives the set
    // of the half's k-th digit. Where the caption goes under them is kept.
    template <typename SetOf>
    void Half(const uint8_t* digits, int count, SetOf setOf, double* start, double* end)
    {
        *start = x();
        // The digits are drawn shortened so the caption fits under them; the guards on either side
        // stay full height.
        for (int k = 0; k < count; ++k)
            Digit(digits[k], setOf(k), Shortened(rec_));
        *end = x();
    }

    // The add-on guard 1011 and the digits, one module of space and a
    // one-module bar between two digits.
    void AddOn(const UpcEanDigits& d)
    {
        // The add-on's bars are shortened and start lower when text is shown (see Bar).
        Bar(1, Height::kAddOn);
        track_.Space(rec_.space);
        Bar(2, Height::kAddOn);
        for (int k = 0; k < d.addOnCount; ++k) {
            // Each digit but the first is preceded by a space and a one-module bar. The digit then
            // begins with its own space, because add-on digits use set A or B.
            if (k > 0) {
                track_.Space(rec_.space);
                Bar(1, Height::kAddOn);
            }
            // A digit's set depends on the whole add-on, not only on the digit itself.
            Digit(d.addOn[k], AddOnDigitSet(d.addOn, d.addOnCount, k), Height::kAddOn);
        }
    }

private:
    void Bar(int modules, Height height)
    {
        // With text off every bar runs the full barHeight from originY. With text on, a shortened
        // bar loses gCaptionBand at the bottom. An add-on bar also starts gCaptionRise lower and
        // loses that much more, so both kinds end at the same bottom. Example: barHeight 60, band
        // 10, rise 8 gives a shortened bar of 50 from originY and an add-on bar of 42 from
        // originY+8; both end at originY+50.
        double top = rec_.originY;
        double h = rec_.barHeight;
        if (rec_.showText && height != Height::kFull) {
            h -= gCaptionBand;
            if (height == Height::kAddOn) {
                top += gCaptionRise;
                h -= gCaptionRise;
            }
        }
        // Top and height are truncated by BarcodeTrunc; the width is passed unchanged.
        track_.Bar(modules * rec_.module, BarcodeTrunc(top), BarcodeTrunc(h));
    }

    const BarcodeRecord& rec_;
    BarTrack track_;
};

// These two halves never vary their sets: every left digit is in set A and every right digit is in
// set C.
EanSet LeftSet(int) { return EanSet::kA; }
EanSet RightSet(int) { return EanSet::kC; }

// Called just after the end guard; the add-on follows it at a gap.
void DrawAddOnAfter(UpcEanBars& bars, const UpcEanDigits& d, UpcEanCaptionLayout* layout)
{
    // endGuard is set even without an add-on. When addOnCount is 0 the add-on fields keep the
    // layout's default values.
    layout->endGuard = bars.x();
    if (d.addOnCount == 0)
        return;
    bars.Skip(gAddOnGap);
    layout->addOnStart = bars.x();
    bars.AddOn(d);
    layout->addOnEnd = bars.x();
}

bool DrawEan13Digits(Dc* dc, BarcodeRecord* rec, const UpcEanDigits& d)
{
    // A shown system digit shifts the whole symbol right by gAddOnGap, leaving room for that digit
    // to print left of the bars.
    double x = rec->originX;
    if (rec->showText && rec->showSystemDigit)
        x += gAddOnGap;
    UpcEanBars bars(dc, *rec, x);
    UpcEanCaptionLayout layout;
    bars.Guard(2);
    // The first digit draws no bars of its own. Through Ean13DigitSet it picks the A or B set of
    // each of the next six digits, while digits 8-13 all use set C.
    bars.Half(d.main + 1, 6, [&](int k) { return Ean13DigitSet(d.main[0], k); }, &layout.leftStart, &layout.leftEnd);
    bars.CentreGuard();
    bars.Half(d.main + 7, 6, RightSet, &layout.rightStart, &layout.rightEnd);
    bars.Guard(2);
    DrawAddOnAfter(bars, d, &layout);
    if (rec->showText)
        DrawEan13Caption(dc, *rec, d, layout);
    // Once the digits split, drawing always reports success.
    return true;
}

}  // namespace

bool DrawUpcA(Dc* dc, BarcodeRecord* rec)
{
    UpcEanDigits d;
    // Nothing is drawn when the data does not split into a valid digit string.
    if (!SplitUpcEanData(rec->type, rec->data, rec->bookPrefix, &d))
        return false;
    double x = rec->originX;
    if (rec->showText && rec->showSystemDigit)
        x += UpcOutsideDigitWidth(dc, *rec, uint8_t('0' + d.main[0])) + gHalfDigit;
    UpcEanBars bars(dc, *rec, x);
    UpcEanCaptionLayout layout;
    bars.Guard(2);
    // The first digit, and the check digit main[11] below, are drawn full height outside the
    // shortened halves. The halves hold main[1..5] and main[6..10].
    bars.Digit(d.main[0], EanSet::kA, Height::kFull);
    bars.Half(d.main + 1, 5, LeftSet, &layout.leftStart, &layout.leftEnd);
    bars.CentreGuard();
    bars.Half(d.main + 6, 5, RightSet, &layout.rightStart, &layout.rightEnd);
    bars.Digit(d.main[11], EanSet::kC, Height::kFull);
    bars.Guard(2);
    DrawAddOnAfter(bars, d, &layout);
    if (rec->showText)
        DrawUpcACaption(dc, *rec, d, layout);
    return true;
}

bool DrawUpcE(Dc* dc, BarcodeRecord* rec)
{
    UpcEanDigits d;
    if (!SplitUpcEanData(rec->type, rec->data, rec->bookPrefix, &d))
        return false;
    double x = rec->originX;
    if (rec->showText && rec->showSystemDigit)
        x += UpcOutsideDigitWidth(dc, *rec, '0') + gHalfDigit;
    UpcEanBars bars(dc, *rec, x);
    UpcEanCaptionLayout layout;
    bars.Guard(2);
    // All six digits form one half, with their sets chosen by main[6], the check digit that
    // SplitUpcEanData appends. There is no centre guard, so only the left caption positions get
    // filled.
    bars.Half(d.main, 6, [&](int k) { return UpcEDigitSet(d.main[6], k); }, &layout.leftStart, &layout.leftEnd);
    bars.UpcEEndGuard();
    DrawAddOnAfter(bars, d, &layout);
    if (rec->showText)
        DrawUpcECaption(dc, *rec, d, layout);
    return true;
}

bool DrawEan13(Dc* dc, BarcodeRecord* rec)
{
    UpcEanDigits d;
    // Drawing runs only when the split succeeds.
    return SplitUpcEanData(rec->type, rec->data, rec->bookPrefix, &d) && DrawEan13Digits(dc, rec, d);
}

// ISBN and ISSN draw exactly as EAN-13; their three prefix digits come from SplitUpcEanData.
bool DrawIsbnIssn(Dc* dc, BarcodeRecord* rec) { return DrawEan13(dc, rec); }

bool DrawEan8(Dc* dc, BarcodeRecord* rec)
{
    UpcEanDigits d;
    if (!SplitUpcEanData(rec->type, rec->data, rec->bookPrefix, &d))
        return false;
    // EAN-8 starts at originX with no outside-digit offset.
    UpcEanBars bars(dc, *rec, rec->originX);
    UpcEanCaptionLayout layout;
    bars.Guard(2);
    bars.Half(d.main, 4, LeftSet, &layout.leftStart, &layout.leftEnd);
    bars.CentreGuard();
    bars.Half(d.main + 4, 4, RightSet, &layout.rightStart, &layout.rightEnd);
    bars.Guard(2);
    DrawAddOnAfter(bars, d, &layout);
    if (rec->showText)
        DrawEan8Caption(dc, *rec, d, layout);
    return true;
}

namespace {

// n at or above firstFive gives 57 modules, n at or above firstTwo gives 32, and anything shorter
// gives 0. With thresholds 13 and 15: n = 11 gives 0, n = 13 gives 32 and n = 16 gives 57.
int AddOnModules(int n, int firstTwo, int firstFive)
{
    if (n >= firstFive)
        return 57;
    return n >= firstTwo ? 32 : 0;
}

double CaptionBandIf(const BarcodeRecord& rec) { return rec.showText ? gCaptionBand : 0.0; }

// The caption's digits printed outside the bars, ten modules each: the
// number system digit, and the check digit when the data leaves it out.
int OutsideDigitModules(const BarcodeRecord& rec, bool checkDigitOutside)
{
    if (!rec.showText)
        return 0;
    // Example: a shown system digit plus a shown check digit that the data leaves out count 20
    // modules.
    return (rec.showSystemDigit ? 10 : 0) + (rec.showCheckDigit && checkDigitOutside ? 10 : 0);
}

void SetUpcEanBounds(BarcodeRecord* rec, int modules)
{
    // The width is the module count times rec->module; the height grows by the caption band only
    // when text is shown.
    SetMeasuredBounds(rec, modules * rec->module, rec->barHeight + CaptionBandIf(*rec));
}

bool AllDigitsOfLength(const uint8_t* data, int a, int b, int c)
{
    // data is length-prefixed: data[0] is the count and the characters sit at 1..n. Only the three
    // given lengths, each made of ASCII digits only, pass.
    const int n = data[0];
    if (n != a && n != b && n != c)
        return false;
    for (int i = 1; i <= n; ++i) {
        if (data[i] < '0' || data[i] > '9')
            return false;
    }
    return true;
}

}  // namespace

void MeasureUpcEan(Dc* dc, BarcodeRecord* rec)
{
    uint8_t data[256];
    // A typed check digit is removed first, so n counts the data without it. A typed check digit
    // that does not match gets failure bounds.
    if (!DropTypedCheckDigit(rec->type, rec->data, data)) {
        SetFailureBounds(dc, rec);
        return;
    }
    int n = data[0];
    // The symbology's retail prefix value is added to the length before the thresholds are
    // applied.
    if (const Symbology* symbology = SymbologyOf(rec->type))
        n += symbology->rules.retail.prefix;
    // Example: n = 13 with no outside digits gives 95 + 32 = 127 modules.
    SetUpcEanBounds(rec, 95 + AddOnModules(n, 13, 15) + OutsideDigitModules(*rec, n < 12));
}

void MeasureUpcE(Dc* dc, BarcodeRecord* rec)
{
    // The raw data must be 6, 8 or 11 digits. For n = 8 the add-on adds 32 modules and for n = 11
    // it adds 57; only n = 6 counts a check digit printed outside.
    if (!AllDigitsOfLength(rec->data, 6, 8, 11)) {
        SetFailureBounds(dc, rec);
        return;
    }
    const int n = rec->data[0];
    SetUpcEanBounds(rec, 51 + AddOnModules(n, 8, 11) + OutsideDigitModules(*rec, n < 8));
}

void MeasureEan8(Dc* dc, BarcodeRecord* rec)
{
    uint8_t data[256];
    // After any typed check digit is dropped, the data must be 7, 9 or 12 digits. No outside
    // digits are counted: 9 digits give 67 + 32 = 99 modules.
    if (!DropTypedCheckDigit(rec->type, rec->data, data) || !AllDigitsOfLength(data, 7, 9, 12)) {
        SetFailureBounds(dc, rec);
        return;
    }
    SetUpcEanBounds(rec, 67 + AddOnModules(data[0], 9, 11));
}
