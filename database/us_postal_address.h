// Whether a record's address is one the US postal barcode may stand for:
// the sorting machines read the bars, never the address under them, so
// bars of another country's postcode send the piece to the wrong place.
#pragma once

// The ZIP text is a US ZIP code: 5, 9 or 11 digits and nothing else but
// spaces and hyphens between them ("12345", "12345-6789").
bool IsUsZipCode(const char* zip);

// The Country text names the United States, or is empty (a domestic
// address names no country): "US", "USA", "U.S.A.", "United States", in
// any case and with spaces around it.
bool IsUsCountry(const char* country);
