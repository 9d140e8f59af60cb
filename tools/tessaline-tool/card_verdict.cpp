/*
 * Judges whether a path holds a card document that can be opened and used, in stages that stop at
 * the first bad verdict. First a stopped save is finished, then the header is read and checked
 * against the file's size. Only then is the document opened and checked for an unknown frame type,
 * damage found while opening, a layout that places no card on its sheet, and a missing page. Each
 * verdict indexes a table of two phrasings: a short one for a check line, and one that completes a
 * sentence after the file's name.
 */
#include "card_verdict.h"

#include "carddoc/card_document_header.h"
#include "carddoc/labels_doc.h"
#include "carddoc/labels_doc_registry.h"
#include "carddoc/print_manager.h"
#include "foundation/alerts.h"
#include "foundation/file_io.h"
#include "foundation/win_error.h"

namespace {

// In the order of CardVerdict.
struct VerdictWords {
    const char* check;
    const char* refusal;
};
// The table is indexed by int(verdict), so its rows must follow CardVerdict's order and cover
// every value of it.
constexpr VerdictWords kWords[] = {
    {"good", "is good"},
    {"not a card document", "is not a card document"},
    {"another version", "is a card document of another version"},
    {"damaged", "is damaged"},
    {"cannot be opened", "cannot be opened"},
    {"in use", "is open in another window or program"},
    {"no card on its sheet", "has a label layout that places no card on its sheet"},
    {"a page missing", "is missing a page of its card (the file is damaged)"},
    {"a frame of an unknown type", "has a frame of an unknown type (the file is damaged)"},
};

CardVerdict HeaderVerdict(const PathRecord& path)
{
    // A save stopped halfway may leave a header of neither version.
    if (const CardVerdict stopped = FinishStoppedCardSave(path); stopped != CardVerdict::kGood)
        return stopped;
    FileHandle h = kNoFile;
    // Every open holds its file to itself, a reader's too: a card open in
    // a window or another print can't be read here, which is not its fault.
    if (const int32_t err = FileOpen(&path, kFileRead, &h); err != 0) {
        if (err == kErrSharingViolation)
            return CardVerdict::kInUse;
        // Why: a pipe, a folder, links in a loop, ...
        char name[kPathTextSize] = {};
        PathRecordGetFileName(&path, name, sizeof name);
        AlertFileErrorAbout(name, err);
        return CardVerdict::kCannotOpen;
    }
    uint8_t bytes[kCardHeaderSize];
    uint32_t size = 0;
    const bool read = FileRead(h, bytes, sizeof bytes) == 0 && FileGetSize(h, &size) == 0;
    FileClose(h);
    // A file shorter than the header, or one whose size cannot be read, is judged not to be a card
    // document rather than damaged.
    if (!read)
        return CardVerdict::kNotCardFile;
    CardDocHeader header;
    DecodeCardHeader(bytes, &header);
    // CheckCardHeader weighs the decoded header against the file's size; only kGood goes on to the
    // final return.
    switch (CheckCardHeader(header, size)) {
    case CardHeaderCheck::kNotCardFile:
        return CardVerdict::kNotCardFile;
    case CardHeaderCheck::kOtherVersion:
        return CardVerdict::kOtherVersion;
    case CardHeaderCheck::kDamaged:
        return CardVerdict::kDamaged;
    case CardHeaderCheck::kGood:
        break;
    }
    return CardVerdict::kGood;
}

}  // namespace

CardVerdict FinishStoppedCardSave(const PathRecord& path)
{
    // Without a stopped save there is nothing to finish, and the file is not opened at all.
    if (!FileSaveStopped(&path))
        return CardVerdict::kGood;
    FileHandle h = kNoFile;
    int32_t err = FileOpen(&path, kFileReadWrite, &h);
    if (err == kErrSharingViolation)
        return CardVerdict::kInUse;
    // A user who may not change the card is told as a reader is.
    err = err != kErrNone ? kErrNone : FileFinishStoppedSave(&path, h);
    FileClose(h);
    // The file is checked again rather than trusting err: the finish counts only when the file no
    // longer shows a stopped save; otherwise the user is alerted with the reason and the card
    // counts as one that cannot be opened.
    if (!FileSaveStopped(&path))
        return CardVerdict::kGood;
    AlertStop(StoppedSaveText(&path, err).c_str(), 0);
    return CardVerdict::kCannotOpen;
}

const char* CardVerdictText(CardVerdict verdict) { return kWords[int(verdict)].check; }

const char* CardRefusal(CardVerdict verdict) { return kWords[int(verdict)].refusal; }

std::unique_ptr<CLabelsDoc> OpenJudgedCard(const PathRecord& path, CardVerdict* verdict)
{
    *verdict = HeaderVerdict(path);
    // The full open is tried only after the header has passed.
    if (*verdict != CardVerdict::kGood)
        return nullptr;
    std::unique_ptr<CLabelsDoc> document = OpenCardDocument(path);
    // These checks run in this order, and only the first that applies sets the verdict; for
    // example, a card with both an unknown frame type and damage reports the unknown frame.
    if (!document)
        *verdict = CardVerdict::kCannotOpen;
    else if (document->UnknownFrameType() >= 0)
        *verdict = CardVerdict::kUnknownFrame;
    else if (document->FoundDamaged())
        *verdict = CardVerdict::kDamaged;
    else if (!NoCardOnSheetText(document->LabelLayout()).empty())
        *verdict = CardVerdict::kNoCardOnSheet;
    else if (!MissingPageText(document.get()).empty())
        *verdict = CardVerdict::kPageMissing;
    // Any verdict but good drops the opened document, so a caller receives a document only
    // together with kGood.
    if (*verdict != CardVerdict::kGood)
        return nullptr;
    return document;
}
