/*
 * Builds the messages for what a print job lost, each from a count and the first example kept in
 * PrintLosses, and shows them. Each builder returns empty when its count is zero or negative. It
 * picks singular or plural wording by whether the count is exactly one, and names the first record
 * only when its number is positive. SayPrintLosses builds all four messages and shows each
 * non-empty one in its own note.
 */
#include "carddoc/print_losses_text.h"

#include <cstdint>

#include "foundation/alerts.h"

namespace {

// Record 7 gives ", on the card of record 7,"; zero or a negative number gives nothing, so the
// text reads "The first holds" directly.
std::string OnCardOf(int32_t record)
{
    return record > 0 ? ", on the card of record " + std::to_string(record) + "," : std::string();
}

}  // namespace

std::string BarcodesNotPrintedText(const PrintLosses& losses)
{
    if (losses.barcodes <= 0)
        return {};
    // For 3 barcodes: "3 barcodes could not be made; each printed as a box saying "Incorrect
    // Data". The first ... holds "value": why."
    const bool one = losses.barcodes == 1;
    return std::to_string(losses.barcodes) + (one ? " barcode" : " barcodes") +
           " could not be made; " + (one ? "it" : "each") +
           " printed as a box saying \"Incorrect Data\". The first" + OnCardOf(losses.barcodeRecord) + " holds \"" +
           losses.barcodeValue + "\": " + losses.barcodeWhy + ".";
}

std::string BarcodesCutText(const PrintLosses& losses)
{
    if (losses.cutBarcodes <= 0)
        return {};
    const bool one = losses.cutBarcodes == 1;
    // For one cut barcode: "1 barcode runs past its label and was cut; a scanner can't read it."
    return std::to_string(losses.cutBarcodes) + (one ? " barcode runs past its" : " barcodes run past their") +
           " label and " + (one ? "was" : "were") + " cut; a scanner can't read " + (one ? "it" : "them") +
           ". The first" + OnCardOf(losses.cutRecord) + " holds \"" + losses.cutValue + "\".";
}

std::string TextCutOffText(const PrintLosses& losses)
{
    if (losses.textLabels <= 0)
        return {};
    const bool one = losses.textLabels == 1;
    std::string text = std::to_string(losses.textLabels) + (one ? " label" : " labels") +
                       " printed without all of " + (one ? "its" : "their") + " text: ";
    // The Quick Card wording ends here and never names the frame or its text.
    if (losses.textQuickCard) {
        // A Quick Card is larger than its label: its lines fit the frame,
        // and the label's edge cuts them.
        text += std::string(one ? "the" : "each") + " label's edge cut lines of its Quick Card.";
        if (losses.textRecord > 0)
            text += " The first is the card of record " + std::to_string(losses.textRecord) + ".";
        return text;
    }
    text += "it did not fit its frame. The first is";
    // With record 12 and a frame beginning "Dear", this gives "The first is the card of record 12,
    // in the text frame beginning "Dear"."; with neither, it gives "The first is in a text frame."
    text += losses.textRecord > 0 ? " the card of record " + std::to_string(losses.textRecord) + "," : "";
    text += losses.textFrame.empty() ? std::string(" in a text frame")
                                     : " in the text frame beginning \"" + losses.textFrame + "\"";
    return text + ".";
}

std::string PostalBarcodesLeftOutText(const PrintLosses& losses)
{
    if (losses.noPostalRecords <= 0)
        return {};
    const bool one = losses.noPostalRecords == 1;
    std::string text = std::to_string(losses.noPostalRecords) + (one ? " record" : " records") +
                       " got no POSTNET barcode: it stands only for a US ZIP code (5, 9 or 11 digits) of an address "
                       "whose Country is the United States or empty. The first is";
    // With no record and an empty ZIP code, the text ends "The first is without a ZIP code."
    text += losses.noPostalRecord > 0 ? " the card of record " + std::to_string(losses.noPostalRecord) + "," : "";
    return text + (losses.noPostalZip.empty() ? std::string(" without a ZIP code.")
                                              : " with the ZIP code \"" + losses.noPostalZip + "\".");
}

void SayPrintLosses(const PrintLosses& losses)
{
    // Postal barcodes are said first, then barcodes not made, barcodes cut and text cut off.
    for (const std::string& text : {PostalBarcodesLeftOutText(losses), BarcodesNotPrintedText(losses),
                                    BarcodesCutText(losses), TextCutOffText(losses)}) {
        if (!text.empty())
            AlertNote(text.c_str(), 0);
    }
}
