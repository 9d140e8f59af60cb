/*
 * Message boxes and beeps go through one process-wide sink pointer; when none is installed, a sink
 * that writes to stderr answers instead.
 */
#include "foundation/alert_sink.h"

#include <cstdio>

// This is the caption the one-argument ShowMessageBox uses.
const char* const kAppMessageCaption = "Tessaline";

namespace {

class StderrAlertSink final : public AlertSink {
public:
    int32_t MessageBox(const std::string& text, const std::string& caption, uint32_t style) override
    {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        // A question here has nobody to answer it: the reader hears which
        // answer was taken.
        const char* taken = (style & 0x0F) == kMbOkCancel ? "Cancel" : (style & 0x0F) == kMbYesNo ? "No" : nullptr;
        if (!taken)
            return kIdOk;
        std::fprintf(stderr, "%s: Nobody is there to answer: taken as %s.\n", caption.c_str(), taken);
        return (style & 0x0F) == kMbOkCancel ? kIdCancel : kIdNo;
    }
    // Beeps are dropped silently.
    void Beep(uint32_t) override {}
};

StderrAlertSink g_stderrSink;
// Null stands for the default sink; CurrentAlertSink never returns null.
AlertSink* g_sink = nullptr;

}  // namespace

AlertSink* SetAlertSink(AlertSink* sink)
{
    // Because the previous sink is read through CurrentAlertSink, the stderr sink comes back, not
    // null, when none was installed.
    AlertSink* previous = CurrentAlertSink();
    g_sink = sink;
    return previous;
}

AlertSink* CurrentAlertSink() { return g_sink ? g_sink : &g_stderrSink; }

int32_t ShowMessageBox(const std::string& text, uint32_t style)
{
    return CurrentAlertSink()->MessageBox(text, kAppMessageCaption, style);
}

int32_t ShowMessageBox(const std::string& text, const std::string& caption, uint32_t style)
{
    return CurrentAlertSink()->MessageBox(text, caption, style);
}

void MessageBeep(uint32_t kind) { CurrentAlertSink()->Beep(kind); }
