// What a device context draws with besides its pen and its mapping (the
// brush, font, colours, modes and text alignment), at the values a fresh
// context starts with. The Dc keeps them, and so does the metafile player
// for the context a metafile draws into.
#pragma once

#include <cstdint>

#include "platform/gdi_types.h"

struct DcAttributes {
    Brush brush = Brush::Solid(kWhite);
    LogFont font;
    ColorRef textColor = kBlack;
    ColorRef bkColor = kWhite;
    int32_t bkMode = OPAQUE;
    int32_t rop2 = R2_COPYPEN;
    int32_t polyFillMode = ALTERNATE;
    uint32_t textAlign = TA_TOP | TA_LEFT | TA_NOUPDATECP;
    IntPoint brushOrg;
};
