/*
 * Tests whether an address's ZIP and Country texts are US ones. The ZIP is judged by counting its
 * digits, and the country by comparing its trimmed, lower-cased text with a fixed list of names.
 */
#include "database/us_postal_address.h"

#include <cctype>
#include <string>

namespace {

// The text without its outer spaces, in lower case.
std::string Folded(const char* text)
{
    std::string out(text);
    const size_t first = out.find_first_not_of(' ');
    // A text of spaces only, like an empty one, folds to the empty string, so a blank Country
    // matches the first name.
    if (first == std::string::npos)
        return {};
    out = out.substr(first, out.find_last_not_of(' ') - first + 1);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

bool IsUsZipCode(const char* zip)
{
    int digits = 0;
    for (const char* p = zip; *p; ++p) {
        if (*p >= '0' && *p <= '9')
            ++digits;
        else if (*p != ' ' && *p != '-')
            return false;
    }
    // Any character other than a digit, space or hyphen ends the test at once. Hyphens and spaces
    // may stand anywhere: "123-45" has 5 digits and passes.
    return digits == 5 || digits == 9 || digits == 11;
}

bool IsUsCountry(const char* country)
{
    static const char* const kNames[] = {"",     "us",   "u.s.",          "usa",
                                         "u.s.a.", "united states", "united states of america"};
    const std::string folded = Folded(country);
    for (const char* name : kNames) {
        if (folded == name)
            return true;
    }
    return false;
}
