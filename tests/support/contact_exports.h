// Contact lists as other programs export them, made from a seed (the same
// file every run): Google Contacts, Outlook, Thunderbird, LibreOffice Calc
// with semicolons, and text from a Mac, whose letters are decomposed. Each
// begins with its header line, as those programs write it.
//
// Some contacts hold what those files hold and an import once lost: contact
// 1 a note of 20 lines, contact 3 one of 40 (too long for the field), contact
// 2 a note of 150 e-acutes, contact 4 one of 254 a's and an e-acute, and
// German, French and Czech names with their letters.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class ContactProgram { Google, Outlook, Thunderbird, LibreOffice, Mac };

// What a contact's texts are to become in the database: Windows-1252, a
// letter without a place there "?", the note's lines joined by ", ".
struct ExportedContact {
    std::string given, family, company, street, city, zip, country, email, note;
};

struct ContactExport {
    std::string bytes;  // the file
    char separator = ',';
    bool utf8 = true;     // else Windows-1252
    int32_t columns = 0;  // fields of every line
    std::vector<ExportedContact> contacts;  // after the header line, in order
    // The columns (from 1) of the texts, in ExportedContact's order.
    std::array<int32_t, 9> at = {};
    // For the 21 fields from FirstName on, the column that feeds each (0:
    // none): the note feeds Custom1.
    std::array<uint16_t, 21> Matching() const;
    // The same as tessaline-tool's --match takes it.
    std::string MatchArgument() const;
};

ContactExport MakeContactExport(ContactProgram program, int32_t contacts, uint32_t seed);
