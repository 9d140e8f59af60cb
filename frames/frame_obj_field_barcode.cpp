/*
 * Draws a barcode whose data comes from the database field numbered in the frame's attributes.
 * During output or when record-fed, GetBarcodeData gives the merged record text; otherwise it
 * gives the field's name, and DrawsBars allows bars only in those record cases or in print
 * preview. Changing the field or the record feed fetches the data again, re-measures and
 * recomputes.
 */
#include "frames/frame_obj_field_barcode.h"

#include <string>

#include "database/field_table.h"
#include "frames/content_frame_host.h"
#include "frames/own_field_texts.h"
#include "frames/print_losses.h"
#include "graphics/field_text_provider.h"

FrameObjFieldBarcode::FrameObjFieldBarcode()
{
    block_.barcodeOption = 0;
    SetSymbology(1);
}

bool FrameObjFieldBarcode::DrawsBars() const
{
    return ShownAsBarcode() && (InOutput() || block_.recordFed || ContentHostOf(this)->InPrintPreview());
}

void FrameObjFieldBarcode::GetBarcodeData(uint8_t* out)
{
    const int16_t field = block_.attr.dataField;
    std::string text;
    if (InOutput() || block_.recordFed) {
        const OwnFieldTexts own(this);
        if (FieldTextProvider* provider = InstalledFieldTextProvider())
            text = provider->MergeFieldText(field, InOutput());
    } else {
        char name[kFieldTypeNameSize] = {};
        FieldTypeName(field, name, true, true);
        text = name;
        // Dropping the first character turns a name such as "[Name]" into "[Barcoded Name]"; an
        // empty name is left as it is.
        if (ShownAsBarcode() && !text.empty())
            text = "[Barcoded " + text.substr(1);
    }
    PStrFromCStr(out, text.c_str());
}

void FrameObjFieldBarcode::DrawContent(Dc* dc)
{
    // The check applies only to the postal-digits field drawn as bars during output, and never to
    // a ghost.
    if (InOutput() && !ghost_ && block_.attr.dataField == kFieldPostalDigits && DrawsBars()) {
        FetchData();
        // A zero first byte at the data offset means the fetched data is empty: nothing is drawn,
        // and the ZIP code text (empty without a provider) is reported.
        if (record_[kBarcodeDataOffset] == 0) {
            FieldTextProvider* provider = InstalledFieldTextProvider();
            NotePostalBarcodeLeftOut(provider ? provider->MergeFieldText(kFieldZipCode, true) : std::string());
            return;
        }
    }
    FrameObjBarcode::DrawContent(dc);
}

void FrameObjFieldBarcode::SetRecordFed(uint8_t on)
{
    FrameObjBarcode::SetRecordFed(on);
    // The data is fetched again after the base change so that the bars and size follow the new
    // source.
    FetchData();
    SetRemeasure();
    Recompute(0);
}

void FrameObjFieldBarcode::SetDataField(int16_t field)
{
    FrameObjBarcode::SetDataField(field);
    FetchData();
    SetRemeasure();
    Recompute(0);
}
