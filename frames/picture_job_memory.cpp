/*
 * Collects, between BeginJob and EndJob, the picture files that failed to draw, the EPS files
 * drawn whole, and notes on metafiles printed as on the screen. EndJob turns the collected
 * sentences into one message and forgets them. Outside a job nothing is recorded, because each
 * recording path checks inJob_ under the lock. Each list keeps at most one entry per file.
 */
#include "frames/picture_job_memory.h"

#include <algorithm>

#include "graphics/metafile_page_share.h"

PictureJobMemory& PictureJobMemory::Shared()
{
    static PictureJobMemory memory;
    return memory;
}

void PictureJobMemory::BeginJob()
{
    std::lock_guard<std::mutex> hold(lock_);
    inJob_ = true;
    // Clearing here as well as in EndJob means a job never sees what an earlier job left without
    // ending.
    failures_.clear();
    notes_.clear();
    drawn_.clear();
}

std::string PictureJobMemory::EndJob()
{
    std::lock_guard<std::mutex> hold(lock_);
    inJob_ = false;
    std::string message;
    for (const Failure& failure : failures_) {
        if (!message.empty())
            message += "\n";
        message += failure.text;
    }
    if (!message.empty())
        message += failures_.size() == 1 ? " Its stand-in was printed on every card."
                                         : " Their stand-ins were printed on every card.";
    // Notes follow the failures and do not take that closing sentence.
    for (const Failure& note : notes_) {
        if (!message.empty())
            message += "\n";
        message += note.text;
    }
    failures_.clear();
    notes_.clear();
    drawn_.clear();
    return message;
}

bool PictureJobMemory::InJob() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return inJob_;
}

bool PictureJobMemory::Failed(const std::string& file) const
{
    std::lock_guard<std::mutex> hold(lock_);
    return std::any_of(failures_.begin(), failures_.end(), [&](const Failure& f) { return f.file == file; });
}

bool PictureJobMemory::Drawn(const std::string& file) const
{
    std::lock_guard<std::mutex> hold(lock_);
    return std::find(drawn_.begin(), drawn_.end(), file) != drawn_.end();
}

void PictureJobMemory::Remember(const std::string& file, const std::string& name, GhostscriptOutcome outcome)
{
    if (outcome == GhostscriptOutcome::kDrawn) {
        std::lock_guard<std::mutex> hold(lock_);
        // A drawn file is listed once, and only while a job runs.
        if (inJob_ && std::find(drawn_.begin(), drawn_.end(), file) == drawn_.end())
            drawn_.push_back(file);
        return;
    }
    // Outcomes other than failure or timeout leave no trace.
    if (outcome != GhostscriptOutcome::kFailed && outcome != GhostscriptOutcome::kTimedOut)
        return;
    std::string text = "The PostScript picture \"" + name + "\" could not be drawn: ";
    text += outcome == GhostscriptOutcome::kTimedOut ? std::string("it took longer than ") + PictureTimeLimitText() + "."
                                                     : std::string("Ghostscript failed on it.");
    Add(&failures_, file, std::move(text));
}

void PictureJobMemory::RememberMetafile(const std::string& file, const std::string& name, MetafileOutcome outcome)
{
    if (outcome == MetafileOutcome::kDrawn)
        return;
    // An empty name falls back to a general phrase.
    const std::string picture = name.empty() ? std::string("A metafile picture") : "The picture \"" + name + "\"";
    Add(&failures_, file, picture + " could not be drawn: " + MetafileOutcomeText(outcome));
}

void PictureJobMemory::RememberPrintedAsOnScreen(const std::string& file, const std::string& name)
{
    const std::string picture = name.empty() ? std::string("A metafile picture") : "The picture \"" + name + "\"";
    Add(&notes_, file,
        picture + " has more shapes than a printed page takes (" + std::to_string(kMetafilePagePoints) +
            " points of them): where they did not fit, it was printed as the screen shows it.");
}

void PictureJobMemory::Add(std::vector<Failure>* list, const std::string& file, std::string text)
{
    std::lock_guard<std::mutex> hold(lock_);
    // A file already listed keeps its first text, so the message names each file once.
    if (!inJob_ || std::any_of(list->begin(), list->end(), [&](const Failure& f) { return f.file == file; }))
        return;
    list->push_back(Failure{file, std::move(text)});
}
