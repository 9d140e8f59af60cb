/*
 * Builds contact-list files byte for byte the way five programs export them, together with what
 * each contact is expected to become once imported. MakeContactExport takes a program's header,
 * column places, separator, line end and quoting from LayoutOf, and draws each contact's texts
 * from the fixed lists with a seeded generator. It writes every field through the program's
 * encoding (Windows-1252 with CR LF for Outlook, decomposed letters for Mac) and then through
 * Quoted. Beside the bytes it records each contact in Windows-1252 with a one-line note; Matching
 * and MatchArgument turn the column places into the import's field mapping.
 */
#include "support/contact_exports.h"

#include <random>

namespace {

// UTF-8 text, composed, as the database is to keep it.
const char* const kGiven[] = {"Jürgen", "Anaïs", "Zoë", "Björn", "Renée", "François", "Ángel", "Søren",
                              "Łukasz", "Antonín", "Müge", "Émilie", "Jiří", "Peter", "Eleni"};
const char* const kFamily[] = {"Müller", "Dvořák", "Çelik", "Lefèvre", "Schröder", "Núñez",
                               "Åberg", "Kowalski", "Öztürk", "García", "Brontë", "Smith"};
// The empty name gives a contact with no company, so an empty field sits between two separators.
const char* const kCompany[] = {"Bäckerei Schäfer GmbH", "Crème & Café, Lyon", "Kávovar Plzeň s.r.o.",
                                "Öztürk \"Usta\" Ltd", "", "Fjällräven AB"};
const char* const kStreet[] = {"Hauptstraße 5", "Rue de la Paix 12", "ul. Długa 3", "Náměstí Míru 7",
                               "Kızılay Cd. 9", "Calle Mayor 1", "10 High St"};
const char* const kCity[] = {"München", "Besançon", "Kraków", "Plzeň", "Zürich", "Malmö", "İzmir", "Córdoba",
                             "London"};
const char* const kCountry[] = {"Deutschland", "France", "Polska", "Česko", "Türkiye", "España", "Österreich"};
// The empty note and the one with a line break exercise empty fields and quoting; contacts 1 to 4
// get other notes in MakeContactExport.
const char* const kShortNote[] = {"", "Met at the fair", "Call after 5\nAsk for Anna", "Vegetarian; no nuts"};

// The decomposed form (NFD) of the letters above that have one.
struct Decomposition {
    char32_t letter;
    char base;
    char32_t mark;
};
// Decomposed looks up each code point here, and each letter is listed once; letters of the lists
// not listed here, such as ø, ł or ı, pass through unchanged.
constexpr Decomposition kDecomposed[] = {
    {U'À', 'A', 0x300}, {U'È', 'E', 0x300}, {U'à', 'a', 0x300}, {U'è', 'e', 0x300}, {U'Á', 'A', 0x301},
    {U'É', 'E', 0x301}, {U'á', 'a', 0x301}, {U'é', 'e', 0x301}, {U'í', 'i', 0x301}, {U'ó', 'o', 0x301},
    {U'ú', 'u', 0x301}, {U'ñ', 'n', 0x303}, {U'Ä', 'A', 0x308}, {U'Ö', 'O', 0x308}, {U'Ü', 'U', 0x308},
    {U'ä', 'a', 0x308}, {U'ë', 'e', 0x308}, {U'ï', 'i', 0x308}, {U'ö', 'o', 0x308}, {U'ü', 'u', 0x308},
    {U'Å', 'A', 0x30A}, {U'Ç', 'C', 0x327}, {U'ç', 'c', 0x327}, {U'Č', 'C', 0x30C},
    {U'ě', 'e', 0x30C}, {U'ň', 'n', 0x30C}, {U'ř', 'r', 0x30C}, {U'İ', 'I', 0x307},
};

// The lead byte sets the sequence length and its payload bits, e.g. "é" is C3 A9: n is 2, c starts
// as 0xC3 & 0x1F = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
std::u32string Decode(const std::string& utf8)
{
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += n;
    }
    return out;
}

// Encodes one code point in one, two or three bytes; the marks of kDecomposed are below 0x800 and
// take two, e.g. 0x301 becomes CC 81.
void Put(std::string* out, char32_t c)
{
    if (c < 0x80) {
        out->push_back(char(c));
    } else if (c < 0x800) {
        out->push_back(char(0xC0 | (c >> 6)));
        out->push_back(char(0x80 | (c & 0x3F)));
    } else {
        out->push_back(char(0xE0 | (c >> 12)));
        out->push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(char(0x80 | (c & 0x3F)));
    }
}

// Each listed letter becomes its base letter followed by its mark, so "é" (two bytes) turns into
// "e" plus two mark bytes, three in all.
std::string Decomposed(const std::string& utf8)
{
    std::string out;
    for (const char32_t c : Decode(utf8)) {
        const Decomposition* d = nullptr;
        for (const Decomposition& entry : kDecomposed)
            d = entry.letter == c ? &entry : d;
        if (d) {
            out.push_back(d->base);
            Put(&out, d->mark);
        } else {
            Put(&out, c);
        }
    }
    return out;
}

// Windows-1252 as its Latin-1 half holds the letters used; "?" for the rest,
// as Outlook writes them and the database keeps them.
std::string Windows(const std::string& utf8)
{
    std::string out;
    for (const char32_t c : Decode(utf8))
        out.push_back(c < 0x80 || (c >= 0xA0 && c <= 0xFF) ? char(c) : '?');
    return out;
}

// A note's lines as one field holds them, at most as long as Custom1.
std::string OneLine(std::string text)
{
    // Each line break becomes ", ", or a single space when the line already ends in ';' or ',';
    // "Call after 5\nAsk for Anna" gives "Call after 5, Ask for Anna".
    for (size_t at; (at = text.find('\n')) != std::string::npos;)
        text.replace(at, 1, text[at - 1] == ';' || text[at - 1] == ',' ? " " : ", ");
    // The cut counts bytes: the 40-line note is cut to 255, and contact 4's 254 a's plus é, 255
    // bytes in Windows-1252, just fits.
    return text.substr(0, 255);
}

std::string Lines(int32_t n)
{
    std::string text;
    for (int32_t i = 1; i <= n; ++i)
        text.append(i > 1 ? "\nline " : "line ").append(std::to_string(i));
    return text;
}

// at holds, in ExportedContact's order (given, family, company, street, city, zip, country, email,
// note), the column counted from 1 where each text goes.
struct Layout {
    std::vector<std::string> header;
    std::array<int32_t, 9> at;
    char separator;
    const char* lineEnd;
    bool quoteAll;
    // Columns that the program fills for every contact, and with what.
    std::vector<std::pair<int32_t, std::string>> fixed;
};

// Filler headers named after their own column, e.g. Numbered("Field ", 6, 24) fills columns 6 to
// 24 of the Google header.
std::vector<std::string> Numbered(const std::string& stem, int32_t from, int32_t to)
{
    std::vector<std::string> names;
    for (int32_t i = from; i <= to; ++i)
        names.push_back(stem + std::to_string(i));
    return names;
}

Layout LayoutOf(ContactProgram program)
{
    switch (program) {
    case ContactProgram::Google: {
        std::vector<std::string> h = {"Name", "Given Name", "Additional Name", "Family Name", "Yomi Name"};
        for (const std::string& more : Numbered("Field ", 6, 24))
            h.push_back(more);
        for (const char* more : {"Notes", "Address 1 - Street", "Address 1 - City", "Address 1 - Postal Code",
                                 "Address 1 - Country", "E-mail 1 - Value", "Organization 1 - Name",
                                 "Group Membership"})
            h.emplace_back(more);
        // Notes lands in column 25 after the filler, the address, e-mail and organization take 26
        // to 31, and column 32 holds the group.
        return {h, {2, 4, 31, 26, 27, 28, 29, 30, 25}, ',', "\r\n", false, {{32, "* myContacts"}}};
    }
    case ContactProgram::Outlook: {
        std::vector<std::string> h = {"Title", "First Name", "Middle Name", "Last Name", "Suffix", "Company"};
        for (const std::string& more : Numbered("Field ", 7, 57))
            h.push_back(more);
        h.emplace_back("E-mail Address");
        for (const std::string& more : Numbered("Field ", 59, 77))
            h.push_back(more);
        h.emplace_back("Notes");
        for (const std::string& more : Numbered("Field ", 79, 92))
            h.push_back(more);
        // The 92 Outlook columns keep their places; these four rename fillers, giving Business
        // Street column 9, City 12, Postal Code 14 and Country/Region 15, as at lists.
        h[8] = "Business Street";
        h[11] = "Business City";
        h[13] = "Business Postal Code";
        h[14] = "Business Country/Region";
        return {h, {2, 4, 6, 9, 12, 14, 15, 58, 78}, ',', "\r\n", true,
                {{50, "0/0/00"}, {53, "0/0/00"}, {67, "Unspecified"}, {82, "Normal"}, {83, "False"}, {86, "Normal"}}};
    }
    case ContactProgram::Thunderbird:
        return {{"First Name", "Last Name", "Display Name", "Nickname", "Primary Email", "Secondary Email",
                 "Screen Name", "Work Phone", "Home Phone", "Fax Number", "Pager Number", "Mobile Number",
                 "Home Address", "Home Address 2", "Home City", "Home State", "Home ZipCode", "Home Country",
                 "Work Address", "Work Address 2", "Work City", "Work State", "Work ZipCode", "Work Country",
                 "Job Title", "Department", "Organization", "Web Page 1", "Web Page 2", "Birth Year", "Birth Month",
                 "Birth Day", "Custom 1", "Custom 2", "Custom 3", "Custom 4", "Notes"},
                {1, 2, 27, 13, 15, 17, 18, 5, 37}, ',', "\r\n", false, {}};
    case ContactProgram::LibreOffice:
        // PLZ comes before Ort here, so city goes to column 6 and zip to 5.
        return {{"Vorname", "Nachname", "Firma", "Straße", "PLZ", "Ort", "Land", "E-Mail", "Notiz"},
                {1, 2, 3, 4, 6, 5, 7, 8, 9}, ';', "\n", false, {}};
    case ContactProgram::Mac:
        return {{"First name", "Last name", "Organization", "Street", "City", "ZIP", "Country", "Email", "Note"},
                {1, 2, 3, 4, 5, 6, 7, 8, 9}, ',', "\n", false, {}};
    }
    return {};
}

std::string Quoted(const std::string& text, char separator, bool all)
{
    // A field stays bare unless it holds a quote, CR, LF or the separator; "Crème & Café, Lyon" is
    // quoted in the comma files but not in LibreOffice's semicolon file.
    if (!all && text.find_first_of(std::string("\"\r\n") + separator) == std::string::npos)
        return text;
    std::string out = "\"";
    for (const char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

// Each of the nine columns in at goes to its slot from kFields, and the other twelve slots stay
// zero; for the Mac layout slots 0, 1, 3, 4, 6, 8, 9, 13 and 15 get 1 to 9.
std::array<uint16_t, 21> ContactExport::Matching() const
{
    // FirstName, LastName, Company, Address1, City, ZipCode, Country,
    // E-Mail, Custom1: columns 1, 2, 4, 5, 7, 9, 10, 14, 16.
    constexpr int32_t kFields[9] = {0, 1, 3, 4, 6, 8, 9, 13, 15};
    std::array<uint16_t, 21> matching = {};
    for (size_t i = 0; i < 9; ++i)
        matching[size_t(kFields[i])] = uint16_t(at[i]);
    return matching;
}

// All 21 numbers are joined by commas, zeros included; Mac gives
// 1,2,0,3,4,0,5,0,6,7,0,0,0,8,0,9,0,0,0,0,0.
std::string ContactExport::MatchArgument() const
{
    std::string text;
    for (const uint16_t column : Matching())
        text.append(text.empty() ? "" : ",").append(std::to_string(column));
    return text;
}

ContactExport MakeContactExport(ContactProgram program, int32_t contacts, uint32_t seed)
{
    // A seed gives the same bytes on every run only while the draws keep their order: given,
    // family, note, then company, street, city, zip and country.
    std::mt19937 random(seed);
    const auto pick = [&random](const auto& list) {
        // The length comes from sizeof of the referenced array, so pick takes only the arrays
        // above.
        return std::string(list[random() % (sizeof list / sizeof list[0])]);
    };
    const Layout layout = LayoutOf(program);
    ContactExport file;
    file.separator = layout.separator;
    file.columns = int32_t(layout.header.size());
    file.at = layout.at;
    const bool windows = program == ContactProgram::Outlook;
    file.utf8 = !windows;
    const auto write = [&](const std::vector<std::string>& fields) {
        for (size_t i = 0; i < fields.size(); ++i) {
            std::string text = fields[i];
            if (windows) {
                // Outlook writes ANSI text and CR LF inside a note too.
                std::string crlf;
                for (const char c : Windows(text))
                    crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
                text = crlf;
            } else if (program == ContactProgram::Mac) {
                text = Decomposed(text);
            }
            // A separator goes before every field but the first, and each line, the header
            // included, ends with the layout's line end.
            if (i > 0)
                file.bytes += layout.separator;
            file.bytes += Quoted(text, layout.separator, layout.quoteAll);
        }
        file.bytes += layout.lineEnd;
    };
    write(layout.header);
    for (int32_t n = 0; n < contacts; ++n) {
        const std::string given = pick(kGiven), family = pick(kFamily);
        // The short note is drawn for every contact, even those whose note is replaced below, so
        // that later draws stay the same.
        std::string note = pick(kShortNote);
        // Contact 2 repeats é until the UTF-8 note reaches 300 bytes, that is 150 letters; contact
        // 4's 256 UTF-8 bytes become 255 in Windows-1252.
        if (n == 1)
            note = Lines(20);
        else if (n == 2)
            for (note.clear(); note.size() < 300;)
                note += "é";
        else if (n == 3)
            note = Lines(40);
        else if (n == 4)
            note = std::string(254, 'a') + "é";
        // Braced initializers are evaluated left to right, which fixes the draw order; the zip is
        // 10000 plus a value below 90000, always five digits.
        const std::array<std::string, 9> texts = {
            given, family, pick(kCompany), pick(kStreet), pick(kCity), std::to_string(10000 + random() % 90000),
            pick(kCountry), std::string("c").append(std::to_string(n)).append("@example.org"), note};
        std::vector<std::string> fields(layout.header.size());
        // Fixed texts go in first, so a column listed in both would end with the contact's text.
        for (const auto& [column, text] : layout.fixed)
            fields[size_t(column - 1)] = text;
        for (size_t i = 0; i < texts.size(); ++i)
            fields[size_t(layout.at[i] - 1)] = texts[i];
        if (program == ContactProgram::Google)
            fields[0] = given + " " + family;
        write(fields);
        // The expected contact is the same whatever the program: letters in Windows-1252 with '?'
        // for the rest, zip and e-mail as drawn, and the note on one line of at most 255 bytes.
        file.contacts.push_back({Windows(texts[0]), Windows(texts[1]), Windows(texts[2]), Windows(texts[3]),
                                 Windows(texts[4]), texts[5], Windows(texts[6]), texts[7], OneLine(Windows(note))});
    }
    return file;
}
