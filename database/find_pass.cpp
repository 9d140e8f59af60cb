// DataFile: find (four kinds, three directions) and incremental find.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "database/data_file.h"
#include "database/field_table.h"
#include "database/match_predicates.h"
#include "database/progress_window.h"
#include "database/record_file_format.h"
#include "database/record_key.h"
#include "foundation/cp1252.h"
#include "foundation/cstr.h"

namespace {

// These are message numbers that WorkingMessage turns into progress captions.
constexpr int32_t kStringFinding = 262;
constexpr int32_t kStringSearching = 263;

}  // namespace

// Steps through the index from the first entry or from the current one, forward or backward, and
// tests each record against the criteria for the given kind. It returns the index position of the
// first match, or -1 at the end of the index, on a stop, or on a failed read.
int32_t DataFile::FindRecords(int32_t direction, int32_t kind, const uint8_t* criteria)
{
    if (!IndexOpen())
        return -1;
    RestoreUndoState(true);
    // Starting from -1 means that the first step brings the position to 0.
    int32_t position = direction == kFindFromFirst ? -1 : currentPosition_;
    if (direction != kFindFromFirst && position < 0 && currentOffset_ >= 0)
        position = ComputeCurrentPosition(true);
    // This counts the entries left to walk, for the progress window. For example, with live_ at
    // 100 and a forward find from position 40, 60 remain.
    int32_t total = live_;
    if (direction == kFindForward)
        total = live_ - position;
    else if (direction == kFindBackward)
        total = position;
    std::string caption;
    if (kind == kFindValues || kind == kFindKey)
        caption = WorkingMessage(kStringFinding);
    else if (kind == kFindAllFields)
        caption = WorkingMessage(kStringSearching);
    // A key find locates its entry directly instead of walking, so its window gets a far higher
    // showing threshold.
    DbProgressWindow progress(DatabaseName(), caption, total, kind == kFindKey ? 63000 : 100, 1);

    FlushRecordCache();
    if (direction == kFindFromFirst || currentOffset_ < 0) {
        index_->GoFirst();
        position = -1;
    } else if (SeekCurrentEntry(true) != 1) {
        return -1;
    }

    const bool backward = direction == kFindBackward;
    for (;;) {
        const int32_t step = backward ? index_->GetPrev(&entry_) : index_->GetNext(&entry_);
        // A step other than 1 means there is no further entry in that direction, and a false Step
        // means the user stopped. Both give -1.
        if (step != 1 || !progress.Step())
            return -1;
        position += backward ? -1 : 1;
        // For a key find, the first step only gets the walk going. LocateTypedKey then places
        // entry_ at the typed key, which is read from its offset within the criteria, and the
        // position of that entry is returned whatever the direction.
        if (kind == kFindKey) {
            if (LocateTypedKey(reinterpret_cast<const char*>(criteria + (dbh::kKeyText - kCriteriaBase)),
                               dbh::kKeyTextSize) == -2)
                return -1;
            const int32_t offset = entry_.recordPosition;
            position = ComputeCurrentPosition(false);
            SetCurrentAndRead(offset, position, false, true);
            return position;
        }
        ReadRecordAt(entry_.recordPosition, &current_, 0);
        if (current_.IsReadFailed())
            return -1;
        bool match = false;
        switch (kind) {
        case kFindValues: match = FindOneMatch(current_, criteria, false); break;
        case kFindAllFields: match = SearchAllMatch(current_, criteria, true); break;
        case kFindQuery: match = QueryMatch(current_, criteria); break;
        default: break;
        }
        if (match) {
            currentOffset_ = entry_.recordPosition;
            currentPosition_ = position;
            SaveUndoState();
            return position;
        }
        RestoreUndoState(true);
    }
}

// The key column is the column of the first of the three sort fields that is set. When text is
// typed there, the walk starts at the index entry for that text. Otherwise it starts at the first
// entry, unless keyOnly asks for the key alone, in which case the result is -1.
int32_t DataFile::IncrementalFind(const TypedEntries& typed, bool keyOnly)
{
    if (!IndexOpen())
        return -1;
    int32_t keyColumn = -1;
    for (int32_t i = 0; i < 3 && keyColumn < 0; ++i) {
        if (sortSpec_.FieldAt(i) >= 0)
            keyColumn = FieldIndexOfId(sortSpec_.FieldAt(i), 0);
    }
    // A field that maps to no column in the typed entries cannot be the key.
    if (keyColumn >= int32_t(dbh::kColumnCount))
        keyColumn = -1;
    const bool keyTyped = keyColumn >= 0 && typed.typed[keyColumn] && typed.texts[keyColumn][0];

    if (!keyTyped) {
        if (keyOnly)
            return -1;
        index_->GoFirst();
        if (index_->GetNext(&entry_) != 1)
            return -1;
        return WalkTyped(typed, -1);
    }
    // Keys of an accented first letter stand in the index in two places,
    // one for each case.
    const char* text = typed.texts[keyColumn];
    // The alternative first letters are tried in turn, and the first one that leads to a matching
    // record wins.
    for (const char first : KeyFirstLetters(text[0])) {
        StrCopyN(entry_.key, text, int32_t(sizeof typed.texts[keyColumn]));
        entry_.key[0] = first;
        entry_.sequence = 0;
        // A result of -2 means this first letter found nothing, so the next one is tried.
        if (index_->LocateKey(&entry_) == -2)
            continue;
        if (const int32_t position = WalkTyped(typed, keyColumn); position >= 0)
            return position;
    }
    return -1;
}

// Requires entry_ to be already positioned. It walks in sort order from there and makes current
// the first record that PrefixMatch accepts. A negative match ends the walk with -1, 0 moves on,
// and reaching the end of the index also gives -1.
int32_t DataFile::WalkTyped(const TypedEntries& typed, int32_t keyColumn)
{
    for (;;) {
        ReadRecordAt(entry_.recordPosition, &load_, 0);
        if (load_.IsReadFailed())
            return -1;
        const int32_t match = PrefixMatch(load_, typed, keyColumn);
        if (match < 0)
            return -1;
        if (match > 0) {
            const int32_t offset = entry_.recordPosition;
            const int32_t position = ComputeCurrentPosition(false);
            SetCurrentAndRead(offset, position, false, true);
            return position;
        }
        // A descending sort is walked backward through the index, so the walk follows the sort
        // order.
        const int32_t step = sortSpec_.descending ? index_->GetPrev(&entry_) : index_->GetNext(&entry_);
        if (step != 1)
            return -1;
    }
}

int32_t DataFile::LocateTypedKey(const char* text, size_t size)
{
    // The length is bounded to size - 1, so text that is not terminated within its buffer is cut
    // there.
    const std::string_view typed(text, size_t(StrLengthBounded(text, int32_t(size) - 1)));
    const std::string firsts = KeyFirstLetters(typed.empty() ? 0 : typed[0]);
    auto locate = [&](char first) {
        // The copy is bounded by the smaller of the two buffers.
        StrCopyN(entry_.key, text, int32_t(std::min(size, sizeof entry_.key)));
        entry_.key[0] = first;
        entry_.sequence = 0;
        return index_->LocateKey(&entry_);
    };
    // A located key counts only if it begins with the whole typed text, compared without regard to
    // case in code page 1252.
    auto startsTyped = [&](int32_t result) {
        const std::string_view key(entry_.key);
        return result != -2 && key.size() >= typed.size() &&
               Cp1252EqualIgnoringCase(key.substr(0, typed.size()), typed);
    };
    for (const char first : firsts) {
        if (const int32_t result = locate(first); startsTyped(result))
            return result;
    }
    // No key starts with the text: the place it would have in capitals.
    return locate(firsts[0]);
}
