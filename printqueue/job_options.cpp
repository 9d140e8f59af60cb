#include "printqueue/job_options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>

#include "printqueue/cups_queue.h"

namespace {

// The options that choose one thing, in the print system's words and a
// printer description's: one chosen by the job stands for its group.
const std::vector<std::vector<std::string>>& Groups()
{
    static const std::vector<std::vector<std::string>> groups = {
        {"media", "PageSize", "PageRegion", "media-col", "media-size", "media-size-name"},
        {"sides", "Duplex"},
        {"copies"},
        {"Collate", "multiple-document-handling"},
        {"landscape", "orientation-requested"},
    };
    return groups;
}

bool Same(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

const std::vector<std::string>* GroupOf(const std::string& name)
{
    for (const std::vector<std::string>& group : Groups())
        if (std::any_of(group.begin(), group.end(), [&](const std::string& n) { return Same(n, name); }))
            return &group;
    return nullptr;
}

// What the server says of a queue comes with it as options too; it is
// not the user's choice for a job.
bool SaidOfTheQueue(const std::string& name)
{
    static const char* const kPrefixes[] = {"printer-", "marker-"};
    static const char* const kNames[] = {"device-uri", "auth-info-required", "ppd-timestamp"};
    const auto ends = [&](const char* tail) {
        const size_t n = std::strlen(tail);
        return name.size() >= n && name.compare(name.size() - n, n, tail) == 0;
    };
    return std::any_of(std::begin(kPrefixes), std::end(kPrefixes),
                       [&](const char* p) { return name.rfind(p, 0) == 0; }) ||
           std::any_of(std::begin(kNames), std::end(kNames), [&](const char* n) { return name == n; }) ||
           ends("-default") || ends("-supported");
}

// Points to the hundredth, whole ones without decimals, as printer
// descriptions write them; whatever the locale says of decimal points.
std::string Points(double value)
{
    char text[32];
    const auto made = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    std::string number(text, made.ptr);
    while (number.back() == '0')
        number.pop_back();
    if (number.back() == '.')
        number.pop_back();
    return number;
}

}  // namespace

int PaperHundredths(double points)
{
    return int(std::lround(points * 2540.0 / 72.0));
}

std::string PaperOptionName(const QSizeF& points)
{
    if (!(points.width() > 0 && points.height() > 0))
        return {};
    const double narrow = std::min(points.width(), points.height());
    const double tall = std::max(points.width(), points.height());
    // The print system takes a standard paper within half a millimetre of
    // its size.
    const pwg_media_t* standard = pwgMediaForSize(PaperHundredths(narrow), PaperHundredths(tall));
    if (standard && standard->pwg && std::strncmp(standard->pwg, "custom_", 7) != 0)
        return standard->ppd ? standard->ppd : standard->pwg;
    return "Custom." + Points(narrow) + "x" + Points(tall);
}

JobOptions QueueJobOptions(const QString& queue, const JobChoices& choices)
{
    JobOptions options;
    if (const std::string paper = PaperOptionName(choices.page); !paper.empty())
        options.emplace_back("media", paper);
    if (choices.copies > 1) {
        options.emplace_back("copies", std::to_string(choices.copies));
        if (choices.collate)
            options.emplace_back("Collate", "True");
    }
    // The sides the queue prints unless told otherwise: nothing here
    // chooses them.
    const std::string sides = CupsQueueDefaultSides(queue);
    options.emplace_back("sides", sides.empty() ? "one-sided" : sides);
    if (choices.landscape)
        options.emplace_back("landscape", "");
    return options;
}

JobOptions WithQueueChoices(JobOptions own, int count, const cups_option_t* queueOptions)
{
    const size_t chosen = own.size();
    for (int i = 0; i < count; ++i) {
        const std::string name = queueOptions[i].name ? queueOptions[i].name : "";
        if (name.empty() || SaidOfTheQueue(name))
            continue;
        const std::vector<std::string>* group = GroupOf(name);
        const bool taken = std::any_of(own.begin(), own.begin() + long(chosen), [&](const auto& option) {
            return Same(option.first, name) || (group && GroupOf(option.first) == group);
        });
        if (!taken)
            own.emplace_back(name, queueOptions[i].value ? queueOptions[i].value : "");
    }
    return own;
}
