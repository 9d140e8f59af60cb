/*
 * Keeps the document's frame records in a SwapStore and owns the FrameObj objects loaded from them
 * through slots_. Each record has a header (id, object slot, load and frame bits) followed by
 * frame fields such as type, residence, page, story, chain links and text ends. current_ holds the
 * selected header, and frame_ holds the full record at frameIndex_. Most methods select a record
 * by id or index, edit frame_ or current_, and write it back with StoreCurrent, so the selection
 * is shared state that a call may move. On top of this sit text chains, walked with loop guards
 * and reflow flags, the two lists of frames for the shown pages, and saving.
 */
#include "frames/frame_store.h"

#include <cstring>
#include <vector>

#include "foundation/alerts.h"
#include "foundation/byte_order.h"
#include "foundation/win_error.h"
#include "frames/frame_block_format.h"
#include "frames/frame_document.h"
#include "frames/frame_factory.h"
#include "frames/frame_obj.h"
#include "frames/frame_obj_image.h"
#include "frames/frame_obj_text.h"
#include "frames/image_block_format.h"
#include "frames/page_record_format.h"
#include "frames/page_table.h"
#include "frames/shared_frame_list.h"
#include "frames/story_store.h"

namespace {

// These are the alert group and message numbers passed to AlertStopById.
constexpr int32_t kFrameMngBase = 600;
constexpr int32_t kMsgNoMemory = 3;
constexpr int32_t kMsgNotFound = 4;
constexpr int32_t kMsgSaveFailed = 9;
constexpr int32_t kMsgUnknownType = 12;
constexpr int32_t kNotFoundCode = -12345;

// These are the types GetCurrentTextRect treats as text frames and casts to FrameObjText: text,
// the barcode type range, and kFrameBarcode18.
bool IsTextBearing(uint8_t type)
{
    return type == kFrameText || (type >= kFrameBarcode && type <= kFrameFieldBarcode) || type == kFrameBarcode18;
}

bool IsPictureType(uint8_t type) { return type == kFrameImage || type == kFramePicture; }

}  // namespace

FrameStore::FrameStore(FrameDocument* document, CTFileMng* swap)
    : SwapStore(kFrameRecordSize, swap), document_(document)
{
}

FrameStore::~FrameStore()
{
    // Each object still held in a slot is deleted along with the store.
    for (void* p : slots_.TakeAll())
        delete static_cast<FrameObj*>(p);
}

FrameObj* FrameStore::ObjectOf(const uint8_t* record) const
{
    return static_cast<FrameObj*>(slots_.Get(HeaderSlot(record)));
}

FrameObj* FrameStore::CreateFrameObject(int16_t type, uint8_t insert)
{
    // Unknown types and failed allocations raise an alert and return null.
    if (!IsFrameTypeKnown(type)) {
        AlertStopById(kFrameMngBase, kMsgUnknownType, type);
        return nullptr;
    }
    FrameObj* frame = NewFrameObject(type);
    if (!frame) {
        AlertStopById(kFrameMngBase, kMsgNoMemory, 0);
        return nullptr;
    }
    // Without insert, the caller owns an object that no record refers to.
    if (!insert)
        return frame;
    // With insert, a new record is set up in frame_ and current_ and appended. If the record got
    // no id or the append fails, the slot is taken back, the selection cleared and the object
    // deleted.
    InitFrameRecord(frame);
    if (HeaderId(current_) == 0 || Append(frame_) != 0) {
        slots_.Take(HeaderSlot(current_));
        ClearCurrent();
        delete frame;
        return nullptr;
    }
    // On success, the new record, which is now last in the store, is current.
    currentIndex_ = count_ - 1;
    return frame;
}

// ---- store slots ----

void FrameStore::FreeData(uint8_t* header)
{
    // The object hears LeavingMemory before it is deleted. The header then loses its slot and its
    // loaded bit.
    auto* frame = static_cast<FrameObj*>(slots_.Take(HeaderSlot(header)));
    if (frame)
        frame->LeavingMemory();
    delete frame;
    SetHeaderSlot(header, 0);
    SetHeaderBits(header, kRecLoaded, false);
}

void FrameStore::GetRecord(int32_t index, uint8_t* header)
{
    // A negative index reads record 0, and a missing record reads as zeros. frameIndex_ notes
    // which record frame_ holds, for PutRecord.
    frameIndex_ = index < 0 ? 0 : index;
    const uint8_t* r = RecordPtr(frameIndex_);
    if (r)
        std::memcpy(frame_, r, kFrameRecordSize);
    else
        std::memset(frame_, 0, kFrameRecordSize);
    CopyHeader(header, frame_);
}

void FrameStore::PutRecord(int32_t index, const uint8_t* header)
{
    uint8_t* r = RecordPtr(index);
    if (!r)
        return;
    // The rest of the full record belongs to the record it was read from;
    // a header put back elsewhere takes that record's own rest.
    if (index != frameIndex_) {
        std::memcpy(frame_, r, kFrameRecordSize);
        frameIndex_ = index;
    }
    if (header != frame_)
        CopyHeader(frame_, header);
    NoteIdWrite(r, frame_);
    std::memcpy(r, frame_, kFrameRecordSize);
}

int32_t FrameStore::LoadCurrent(uint8_t mode)
{
    // Loading needs the type from the full record of the current one.
    if (frameIndex_ != currentIndex_ && RecordPtr(currentIndex_)) {
        std::memcpy(frame_, RecordPtr(currentIndex_), kFrameRecordSize);
        std::memcpy(frame_, current_, kRecordHeaderSize);
        frameIndex_ = currentIndex_;
    }
    const int32_t result = SwapStore::LoadCurrent(mode);
    // After loading, frame_ takes back the header the base may have changed, so the two copies
    // agree.
    std::memcpy(frame_, current_, kRecordHeaderSize);
    return result;
}

int32_t FrameStore::UnloadCurrent()
{
    // A loaded record is marked changed before the base unloads it, whether or not its object
    // changed.
    if (HeaderHas(current_, kRecLoaded))
        SetHeaderBits(current_, kRecChanged, true);
    const int32_t result = SwapStore::UnloadCurrent();
    std::memcpy(frame_, current_, kRecordHeaderSize);
    return result;
}

void FrameStore::ClearKeepFlags()
{
    // Each record's held bit is reset: set for pasteboard frames and cleared for all the others.
    for (int32_t i = 0; i < count_; ++i) {
        uint8_t* r = RecordPtr(i);
        SetHeaderBits(r, kFrameHeld, FrameResidence(r) == kResidencePasteboard);
    }
}

uint32_t FrameStore::DataSize()
{
    // The size comes from the object of the attached_ record, and is 0 when it has no object.
    const FrameObj* frame = attached_ ? ObjectOf(attached_) : nullptr;
    return frame ? frame->DataSize() : 0;
}

int32_t FrameStore::WriteData(FileHandle file, uint32_t position)
{
    FrameObj* frame = attached_ ? ObjectOf(attached_) : nullptr;
    // Positions above INT32_MAX cannot be passed to WriteBack, so they fail with 1.
    if (!frame || position > uint32_t(INT32_MAX))
        return 1;
    return frame->WriteBack(file, int32_t(position));
}

int32_t FrameStore::ReadData(FileHandle file, uint32_t position)
{
    if (!attached_ || position > uint32_t(INT32_MAX))
        return kStoreSwapRead;
    // A frame no class reads is left unread without a word: the card's
    // open has said that the file is damaged, and its print refuses it.
    if (!IsFrameTypeKnown(int16_t(FrameType(frame_))))
        return kStoreSwapRead;
    // A fresh object of the record's type is created but not inserted, then reads its block. On
    // failure it is deleted.
    FrameObj* frame = CreateFrameObject(int16_t(FrameType(frame_)), 0);
    if (!frame)
        return kStoreSwapRead;
    frame->SetDocument(document_);
    if (frame->ReadBack(file, int32_t(position)) != 0) {
        delete frame;
        return kStoreSwapRead;
    }
    // The record, not the block, says which frame this is.
    frame->SetFrameId(HeaderId(attached_));
    // Only an object that read successfully takes a slot.
    SetHeaderSlot(attached_, slots_.Add(frame));
    return 0;
}

// ---- helpers ----

bool FrameStore::SelectRecord(int32_t index)
{
    // An out-of-range index leaves the selection as it was and returns false.
    if (index < 0 || index >= count_)
        return false;
    currentIndex_ = index;
    GetRecord(index, current_);
    return true;
}

void FrameStore::StoreCurrent() { PutRecord(currentIndex_, current_); }

// Callers read current_ and frame_ right after a successful find, so the found record must be the
// selected one.
bool FrameStore::SelectId(uint16_t id) { return FindById(id) >= 0; }

void FrameStore::MarkReflow(uint16_t id, bool markObject)
{
    // Unknown ids are ignored. markObject also marks a loaded object as changed.
    if (!SelectId(id))
        return;
    SetHeaderBits(current_, kFrameNeedsReflow, true);
    StoreCurrent();
    if (FrameObj* frame = ObjectOf(current_); frame && markObject)
        frame->MarkChanged(1, 0);
}

// ---- frames and records ----

int32_t FrameStore::FindFrame(FrameObj* frame)
{
    if (!frame)
        return -1;
    // The lookup is by id alone. A loaded record whose slot holds a different object raises a
    // note, but its index is still returned.
    const int32_t index = FindById(frame->FrameId());
    if (index >= 0 && HeaderHas(current_, kRecLoaded) && ObjectOf(current_) != frame)
        AlertNote(" Error FindFrame inFrame != FAFRAME", 0);
    return index;
}

void FrameStore::InitFrameRecord(FrameObj* frame)
{
    // frame_ is zeroed and current_ is initialised with a slot for the object. frameIndex_ becomes
    // count_, the index the record will have once appended, and the object learns its document and
    // its header's id.
    std::memset(frame_, 0, sizeof frame_);
    InitRecord(current_);
    SetHeaderSlot(current_, slots_.Add(frame));
    std::memcpy(frame_, current_, kRecordHeaderSize);
    frameIndex_ = count_;
    SetFrameType(frame_, uint8_t(frame->GetType()));
    frame->SetDocument(document_);
    frame->SetFrameId(HeaderId(current_));
}

FrameObj* FrameStore::GetLoadedFrame(uint16_t id)
{
    // Returns null when the id is unknown or its record is not loaded. Nothing is loaded here.
    if (!SelectId(id) || !HeaderHas(current_, kRecLoaded))
        return nullptr;
    return ObjectOf(current_);
}

FrameObj* FrameStore::LoadFrame(uint16_t id, uint8_t mode)
{
    if (LoadData(id, mode) != 0)
        return nullptr;
    return ObjectOf(current_);
}

FrameObj* FrameStore::GetFrameObject(uint16_t id)
{
    // Id 0 is never a frame.
    if (id == 0 || !SelectId(id))
        return nullptr;
    const uint8_t residence = FrameResidence(frame_);
    // Held, kept and pasteboard frames are returned as they are, without loading.
    if (HeaderHas(current_, kFrameHeld) || residence == kResidenceKept || residence == kResidencePasteboard)
        return ObjectOf(current_);
    // A page frame first has its page turned to: the page handle is mapped to a number and
    // switched to, and then the frame is loaded and kept.
    if (residence != kResidencePage || !document_ || !document_->Pages())
        return nullptr;
    int16_t number = kNoPageNumber;
    document_->Pages()->NumberOfHandle(FramePage(frame_), &number);
    if (number == kNoPageNumber || !document_->SwitchToPage(number))
        return nullptr;
    return LoadFrame(id, kRecKeep);
}

int32_t FrameStore::GetFrameRecord(uint16_t id, uint8_t* record)
{
    const int32_t index = FindById(id);
    // For an unknown id, the caller's record is zeroed and -1 returned.
    if (index < 0) {
        std::memset(record, 0, kFrameRecordSize);
        return -1;
    }
    std::memcpy(record, frame_, kFrameRecordSize);
    return index;
}

int32_t FrameStore::SetFrameRecord(uint16_t id, const uint8_t* record)
{
    const int32_t index = FindById(id);
    if (index < 0)
        return -1;
    // The caller's record replaces frame_, but the slot and loaded bit carry over, so the record
    // stays tied to its object.
    const uint32_t slot = HeaderSlot(current_);
    const bool loaded = HeaderHas(current_, kRecLoaded);
    std::memcpy(frame_, record, kFrameRecordSize);
    SetHeaderSlot(frame_, slot);
    SetHeaderBits(frame_, kRecLoaded, loaded);
    std::memcpy(current_, frame_, kRecordHeaderSize);
    StoreCurrent();
    return index;
}

int32_t FrameStore::SetFrameBits(FrameObj* frame, uint8_t bits, bool on)
{
    const int32_t index = FindFrame(frame);
    if (index >= 0) {
        SetHeaderBits(current_, bits, on);
        StoreCurrent();
    }
    return index;
}

int32_t FrameStore::SetFlag4(FrameObj* frame, bool on)
{
    return SetFrameBits(frame, kFrameKeptLoaded, on);
}

int32_t FrameStore::SetHeld(FrameObj* frame, bool on)
{
    return SetFrameBits(frame, kFrameHeld, on);
}

void FrameStore::SetEditFlag(FrameObj* frame, bool on)
{
    SetFrameBits(frame, kFrameInEdit, on);
}

bool FrameStore::IsInEdit(FrameObj* frame) { return FindFrame(frame) >= 0 && HeaderHas(current_, kFrameInEdit); }

int32_t FrameStore::SetEditFlagAll(FrameObj* frame, bool on)
{
    const int32_t index = FindFrame(frame);
    if (index < 0)
        return -1;
    // Each text record sharing the frame's story gets the edit bit written directly into the
    // stored records. The frame's own record is then selected again, so current_ reflects the
    // change.
    const uint16_t story = uint16_t(frame->Block().storyId);
    for (int32_t i = 0; i < count_; ++i) {
        uint8_t* r = RecordPtr(i);
        if (FrameType(r) == kFrameText && FrameStory(r) == story)
            SetHeaderBits(r, kFrameInEdit, on);
    }
    SelectRecord(index);
    return index;
}

void FrameStore::SetFramePage(FrameObj* frame, uint32_t page, uint8_t residence)
{
    if (!frame)
        return;
    // The object is told about the page even when the store has no record for it. A found record
    // also takes the object's type.
    frame->SetPageLink(page, residence);
    if (FindFrame(frame) < 0)
        return;
    SetFramePageField(frame_, page);
    SetFrameResidence(frame_, residence);
    SetFrameType(frame_, uint8_t(frame->GetType()));
    StoreCurrent();
}

bool FrameStore::DeleteFrame(FrameObj* frame)
{
    if (!frame)
        return true;
    const int16_t type = frame->GetType();
    // A chained text frame is only unlinked, and its story stays with the rest of the chain. An
    // unchained frame deletes its story.
    if (type == kFrameText) {
        if (IsChained(frame))
            Unlink(frame);
        else if (document_ && document_->Stories() && frame->Block().storyId > 0)
            document_->Stories()->DeleteStory(uint16_t(frame->Block().storyId));
    }
    if (IsPictureType(uint8_t(type)))
        static_cast<FrameObjImage*>(frame)->ReleaseImage(true);
    // Null counts as deleted. A record that cannot be deleted raises an alert and returns false.
    if (DeleteById(frame->FrameId()) != 0) {
        AlertStopById(kFrameMngBase, kMsgNotFound, kNotFoundCode);
        return false;
    }
    return true;
}

int32_t FrameStore::RebuildPageLists()
{
    SharedFrameList* shared = document_ ? document_->SharedFrames() : nullptr;
    int32_t loaded = 0;
    for (int32_t i = 0; i < count_; ++i) {
        // Only pasteboard frames are loaded and kept, then handed to the shared list, with groups
        // added separately. The number loaded is returned.
        if (FrameResidence(RecordPtr(i)) != kResidencePasteboard)
            continue;
        FrameObj* frame = LoadFrame(HeaderId(RecordPtr(i)), kRecKeep);
        if (!frame)
            continue;
        ++loaded;
        if (shared) {
            if (frame->GetType() == kFrameGroup)
                shared->AddGroup(frame);
            else
                shared->AddFrame(frame);
        }
    }
    return loaded;
}

bool FrameStore::PageHasFrames(uint32_t page) const
{
    for (int32_t i = 0; i < count_; ++i) {
        const uint8_t* r = RecordPtr(i);
        if (FrameResidence(r) == kResidencePage && FramePage(r) == page)
            return true;
    }
    return false;
}

int32_t FrameStore::UnloadPageFrames()
{
    int32_t sum = 0;
    for (int32_t i = 0; i < count_; ++i) {
        SelectRecord(i);
        // Unloaded, held, kept-loaded and pasteboard frames are skipped. The rest are unloaded,
        // and the sum of the UnloadCurrent results is returned with the selection cleared.
        if (!HeaderHas(current_, kRecLoaded) || HeaderHas(current_, kFrameHeld | kFrameKeptLoaded) ||
            FrameResidence(frame_) == kResidencePasteboard)
            continue;
        sum += UnloadCurrent();
        StoreCurrent();
    }
    ClearCurrent();
    return sum;
}

void FrameStore::SetNeedsReflow(uint16_t id) { MarkReflow(id, false); }

void FrameStore::ReplaceStoryId(int16_t oldId, int16_t newId)
{
    for (int32_t i = 0; i < count_; ++i) {
        SelectRecord(i);
        // Only text frames on oldId are rebound to newId and flagged for reflow.
        if (FrameType(frame_) != kFrameText || FrameStory(frame_) != uint16_t(oldId))
            continue;
        SetFrameStory(frame_, uint16_t(newId));
        SetHeaderBits(current_, kFrameNeedsReflow, true);
        // A loaded object is updated in place. An unloaded one is loaded, updated and unloaded
        // again so its block carries the new id, and StoreCurrent after each step writes back the
        // header those calls change. If loading fails, only the record changes.
        if (FrameObj* frame = ObjectOf(current_)) {
            frame->SetStoryId(newId);
            frame->MarkChanged(1, 0);
            StoreCurrent();
        } else if (LoadCurrent(0) == 0) {
            ObjectOf(current_)->SetStoryId(newId);
            StoreCurrent();
            UnloadCurrent();
            StoreCurrent();
        } else {
            StoreCurrent();
        }
    }
}

void FrameStore::SetCounterValueAll(int32_t value)
{
    // Only the counter frames keep a counter; the others are not loaded
    // for it.
    for (int32_t i = 0; i < count_; ++i) {
        SelectRecord(i);
        if (FrameType(frame_) != kFrameCounterBarcode)
            continue;
        if (FrameObj* frame = ObjectOf(current_)) {
            // Loaded objects stay loaded. Others go through the same load, update and unload steps
            // as in ReplaceStoryId.
            frame->SetCounterValue(value);
        } else if (LoadCurrent(0) == 0) {
            ObjectOf(current_)->SetCounterValue(value);
            StoreCurrent();
            UnloadCurrent();
            StoreCurrent();
        }
    }
}

FrameObj* FrameStore::FindShownStoryFrame(uint16_t id)
{
    const int32_t own = FindById(id);
    if (id == 0 || own < 0)
        return nullptr;
    // Among held frames with the same story, the frame itself wins if it is held. Otherwise the
    // last held frame found is remembered.
    const uint16_t story = FrameStory(frame_);
    uint16_t remembered = 0;
    for (int32_t i = 0; i < count_; ++i) {
        const uint8_t* r = RecordPtr(i);
        if (!HeaderHas(r, kFrameHeld) || FrameStory(r) != story)
            continue;
        remembered = HeaderId(r);
        if (i == own) {
            SelectRecord(i);
            return ObjectOf(current_);
        }
    }
    if (remembered == 0)
        return nullptr;
    // From the remembered frame, the chain is walked back through held frames only (mode 2), and
    // the earliest one reached is returned.
    uint16_t first = remembered;
    for (int32_t guard = 0; guard < count_; ++guard) {
        const uint16_t previous = ChainStep(0, first, 2);
        if (previous == 0)
            break;
        first = previous;
    }
    SelectId(first);
    return ObjectOf(current_);
}

bool FrameStore::SameStory(FrameObj* a, FrameObj* b)
{
    return a && b && a->Block().storyId == b->Block().storyId;
}

int32_t FrameStore::GetTextRef(uint16_t id, int16_t selector, uint32_t* paragraph, uint16_t* character)
{
    *paragraph = 0;
    *character = 0;
    const int32_t index = FindById(id);
    if (index < 0)
        return -1;
    // selector chooses which of the record's text positions is read. An unknown id gives zeros and
    // -1.
    const TextPosition p = FrameTextRef(frame_, selector);
    *paragraph = p.paragraph;
    *character = p.character;
    return index;
}

int32_t FrameStore::SetTextRef(uint16_t id, int16_t selector, uint32_t paragraph, uint16_t character)
{
    const int32_t index = FindById(id);
    if (index < 0)
        return -1;
    SetFrameTextRef(frame_, selector, TextPosition{paragraph, character});
    StoreCurrent();
    return index;
}

// ---- text chains ----

uint16_t FrameStore::ChainStep(int16_t direction, uint16_t id, int16_t mode)
{
    uint16_t at = id;
    // A chain that loops back on itself (a damaged file) ends after every
    // record was visited once.
    for (int32_t guard = 0; guard <= count_; ++guard) {
        if (!SelectId(at))
            return 0;
        const uint16_t next = direction ? FrameNext(frame_) : FramePrevious(frame_);
        if (next == 0 || !SelectId(next))
            return 0;
        // Direction 0 steps to the previous frame and any other direction to the next; a found
        // neighbour is left selected. Mode 0 returns the neighbour. Mode 1 returns it only if it
        // is held, and 0 otherwise. Other modes skip unheld frames and return the first held one.
        // For example, in A→B→C with only C held, ChainStep(1, A, 2) passes B and returns C, while
        // mode 1 from A returns 0.
        if (mode == 0)
            return next;
        const bool held = HeaderHas(current_, kFrameHeld);
        if (mode == 1)
            return held ? next : 0;
        if (held)
            return next;
        at = next;
    }
    return 0;
}

uint16_t FrameStore::ChainHead(uint16_t id, bool reflowOnly, int16_t stepMode)
{
    // Walks back to the chain's head, and leaves the result selected. With reflowOnly, the result
    // is the flagged frame nearest the head, or id itself when none of the earlier frames is
    // flagged. For example, in A→B→C starting from C with only A flagged, the result is A.
    uint16_t at = id;
    uint16_t earliest = id;
    for (int32_t guard = 0; guard < count_; ++guard) {
        const uint16_t previous = ChainStep(0, at, stepMode);
        if (previous == 0)
            break;
        at = previous;
        if (SelectId(at) && HeaderHas(current_, kFrameNeedsReflow))
            earliest = at;
    }
    const uint16_t result = reflowOnly ? earliest : at;
    SelectId(result);
    return result;
}

void FrameStore::GetFrameStart(uint16_t id, TextPosition* start, TextPosition* end)
{
    *start = TextPosition{};
    *end = TextPosition{};
    if (!SelectId(id))
        return;
    *end = FrameEndField(frame_);
    const uint16_t previous = FramePrevious(frame_);
    if (previous != 0 && SelectId(previous))
        *start = FrameEndField(frame_);
    SelectId(id);
}

IntRect FrameStore::GetCurrentTextRect()
{
    IntRect rect;
    FrameObj* frame = ObjectOf(current_);
    // The rect is empty for frames that are not loaded or not text bearing.
    if (frame && IsTextBearing(FrameType(frame_)))
        static_cast<FrameObjText*>(frame)->GetTextRect(&rect);
    return rect;
}

bool FrameStore::FlowFrame(uint16_t id, bool lookUp)
{
    // An unknown id returns lookUp unchanged. A frame that is not loaded is loaded for the layout
    // and unloaded afterwards.
    if (!SelectId(id))
        return lookUp;
    const bool loadedHere = !HeaderHas(current_, kRecLoaded);
    if (loadedHere) {
        if (LoadCurrent(0) != 0)
            return false;
        StoreCurrent();
    }
    const IntRect rect = GetCurrentTextRect();
    FrameObj* frame = ObjectOf(current_);
    TextPosition start, end;
    GetFrameStart(id, &start, &end);
    TextPosition laidOut = start;
    if (document_)
        document_->LayOutIntoFrame(frame, rect, start, &laidOut);
    if (loadedHere)
        UnloadData(id);
    // Returns whether the frame's end moved. SetFrameEnd flags the next frame when it did.
    return SetFrameEnd(id, laidOut);
}

bool FrameStore::SetFrameEnd(uint16_t id, const TextPosition& end)
{
    // The record selected before the call is selected again afterwards, even for an unknown id.
    const int32_t before = currentIndex_;
    if (!SelectId(id)) {
        SelectRecord(before);
        return false;
    }
    const TextPosition old = FrameEndField(frame_);
    SetFrameEndField(frame_, end);
    const bool changed = !(old == FrameEndField(frame_));
    // The frame has just been flowed, so its reflow flag clears. Only an end that moved makes the
    // next frame need reflow.
    SetHeaderBits(current_, kFrameNeedsReflow, false);
    StoreCurrent();
    const uint16_t next = FrameNext(frame_);
    if (changed && next != 0)
        MarkReflow(next, true);
    SelectRecord(before);
    return changed;
}

uint16_t FrameStore::FindFrameForPos(uint16_t id, const TextPosition& position)
{
    if (!SelectId(id))
        return id;
    // From the chain head, each frame still needing reflow is flowed first, then the first frame
    // whose end is at or past position is returned. For example, with ends (2,0) and (5,10),
    // position (5,3) gives the second frame. The last frame takes positions past every end.
    uint16_t at = ChainHead(id, false, 0);
    for (int32_t guard = 0; guard <= count_; ++guard) {
        if (SelectId(at) && HeaderHas(current_, kFrameNeedsReflow))
            FlowFrame(at, false);
        SelectId(at);
        const TextPosition end = FrameEndField(frame_);
        if (end.paragraph > position.paragraph ||
            (end.paragraph == position.paragraph && end.character >= position.character))
            return at;
        const uint16_t next = ChainStep(1, at, 0);
        if (next == 0)
            return at;
        at = next;
    }
    return at;
}

bool FrameStore::IsChained(const FrameObj* frame)
{
    // Asked while frames are drawn and edited: it leaves the current record
    // alone.
    if (!frame || frame->FrameId() == 0)
        return false;
    for (int32_t i = 0; i < count_; ++i) {
        const uint8_t* r = RecordPtr(i);
        if (HeaderId(r) == frame->FrameId())
            return FramePrevious(r) != 0 || FrameNext(r) != 0;
    }
    return false;
}

void FrameStore::Unlink(FrameObj* frame)
{
    if (FindFrame(frame) < 0)
        return;
    // The frame's links are cleared and its neighbours are joined to each other. The next frame is
    // flagged for reflow, since its text now starts earlier.
    const uint16_t previous = FramePrevious(frame_);
    const uint16_t next = FrameNext(frame_);
    SetFramePrevious(frame_, 0);
    SetFrameNext(frame_, 0);
    StoreCurrent();
    if (previous != 0 && SelectId(previous)) {
        SetFrameNext(frame_, next);
        StoreCurrent();
    }
    if (next != 0 && SelectId(next)) {
        SetFramePrevious(frame_, previous);
        StoreCurrent();
        MarkReflow(next, true);
    }
}

void FrameStore::LinkAfter(uint16_t id, FrameObj* frame)
{
    if (!frame || !SelectId(id))
        return;
    // id's next link and story are read before frame's record is selected. frame goes between id
    // and id's old next, takes id's story and is flagged for reflow, and then id and the old next
    // are pointed at frame.
    const uint16_t oldNext = FrameNext(frame_);
    const uint16_t story = FrameStory(frame_);
    if (FindFrame(frame) < 0)
        return;
    const uint16_t own = frame->FrameId();
    SetFramePrevious(frame_, id);
    SetFrameNext(frame_, oldNext);
    SetFrameStory(frame_, story);
    SetHeaderBits(current_, kFrameNeedsReflow, true);
    StoreCurrent();
    frame->SetStoryId(int16_t(story));
    if (SelectId(id)) {
        SetFrameNext(frame_, own);
        StoreCurrent();
    }
    if (oldNext != 0 && SelectId(oldNext)) {
        SetFramePrevious(frame_, own);
        StoreCurrent();
    }
}

void FrameStore::LinkTextAfter(FrameObj* a, FrameObj* b)
{
    if (a && b && a->GetType() == kFrameText && b->GetType() == kFrameText)
        LinkAfter(a->FrameId(), b);
}

void FrameStore::LinkFrames(FrameObj* frame, uint16_t id)
{
    if (!frame || id == 0 || frame->GetType() != kFrameText || !SelectId(id))
        return;
    // This mirrors LinkAfter: frame goes before id, between id's old previous and id, and takes
    // id's story. id is flagged for reflow and marked changed, since its text now starts later.
    const uint16_t oldPrevious = FramePrevious(frame_);
    const uint16_t story = FrameStory(frame_);
    if (FindFrame(frame) < 0)
        return;
    const uint16_t own = frame->FrameId();
    SetFrameNext(frame_, id);
    SetFramePrevious(frame_, oldPrevious);
    SetFrameStory(frame_, story);
    SetHeaderBits(current_, kFrameNeedsReflow, true);
    StoreCurrent();
    frame->SetStoryId(int16_t(story));
    frame->MarkChanged(1, 0);
    if (SelectId(id)) {
        SetFramePrevious(frame_, own);
        StoreCurrent();
        MarkReflow(id, true);
    }
    if (oldPrevious != 0 && SelectId(oldPrevious)) {
        SetFrameNext(frame_, own);
        StoreCurrent();
    }
}

int16_t FrameStore::NewStory(FrameObj* frame, bool keep)
{
    if (FindFrame(frame) < 0 || !document_ || !document_->Stories())
        return 0;
    // Returns 0 when the frame has no record or there is no story store. Otherwise the frame's
    // record is found again after NewRecord, before frame_ is written.
    const uint16_t story = document_->Stories()->NewRecord(keep);
    if (FindFrame(frame) < 0)
        return 0;
    SetFrameStory(frame_, story);
    SetHeaderBits(current_, kFrameNeedsReflow, true);
    StoreCurrent();
    frame->SetStoryId(int16_t(story));
    return int16_t(story);
}

void FrameStore::SetStoryId(uint16_t frameId, int16_t storyId)
{
    // Unknown frame ids are ignored. The record is flagged for reflow, and a loaded object is
    // updated too.
    if (!SelectId(frameId))
        return;
    SetFrameStory(frame_, uint16_t(storyId));
    SetHeaderBits(current_, kFrameNeedsReflow, true);
    StoreCurrent();
    if (FrameObj* frame = ObjectOf(current_))
        frame->SetStoryId(storyId);
}

void FrameStore::MarkStoryFrames(bool heldOnly, int16_t storyId)
{
    for (int32_t i = 0; i < count_; ++i) {
        SelectRecord(i);
        // A storyId of 0 selects every text frame, and heldOnly limits the selection to held
        // frames.
        if (FrameType(frame_) != kFrameText || (storyId != 0 && FrameStory(frame_) != uint16_t(storyId)))
            continue;
        if (heldOnly && !HeaderHas(current_, kFrameHeld))
            continue;
        SetHeaderBits(current_, kFrameNeedsReflow, true);
        StoreCurrent();
        if (FrameObj* frame = ObjectOf(current_))
            frame->MarkChanged(1, 0);
    }
}

void FrameStore::InvalidateChain(uint16_t id)
{
    if (!SelectId(id))
        return;
    uint16_t at = id;
    // Frames after id are flagged for reflow while a held frame still lies ahead, and id itself is
    // not flagged. For example, in A→B→C→D from A with only C held, B and C are flagged and D is
    // not.
    for (int32_t guard = 0; guard < count_ && ChainStep(1, at, 2) != 0; ++guard) {
        const uint16_t next = ChainStep(1, at, 0);
        if (next == 0)
            break;
        MarkReflow(next, false);
        at = next;
    }
    if (document_)
        document_->RedrawAfterChainChange();
}

FrameObj* FrameStore::GetStoryStart(FrameObj* frame)
{
    if (FindFrame(frame) < 0)
        return nullptr;
    // Walks back while the previous frame's end equals this frame's end, then returns the earliest
    // frame reached, loading it if needed.
    const TextPosition end = FrameEndField(frame_);
    uint16_t at = frame->FrameId();
    for (int32_t guard = 0; guard < count_; ++guard) {
        const uint16_t previous = ChainStep(0, at, 0);
        if (previous == 0 || !SelectId(previous) || !(FrameEndField(frame_) == end))
            break;
        at = previous;
    }
    return GetFrameObject(at);
}

bool FrameStore::ReflowHeld(bool all)
{
    StoryStore* stories = document_ ? document_->Stories() : nullptr;
    // With all set, each text frame the document finds has its story bound, and the chain is
    // flowed from its earliest flagged frame up to that frame. Returns true.
    if (all) {
        int32_t index = 0;
        while (FrameObj* frame = document_ ? document_->FindTextFrameFrom(&index) : nullptr) {
            const uint16_t id = frame->FrameId();
            if (stories && frame->Block().storyId > 0)
                stories->BindStory(uint16_t(frame->Block().storyId));
            uint16_t at = ChainHead(id, true, 0);
            for (int32_t guard = 0; guard <= count_ && at != 0; ++guard) {
                FlowFrame(at, false);
                if (at == id)
                    break;
                at = ChainStep(1, at, 0);
            }
        }
        return true;
    }
    bool result = false;
    // Otherwise, each held text frame needing reflow is flowed from the earliest flagged frame in
    // its chain. Once the walk has passed the frame itself, it goes on only while ends keep
    // moving, and it stops when no held frame lies ahead. The result is whether the last flow
    // moved an end.
    for (int32_t i = 0; i < count_; ++i) {
        const uint8_t* r = RecordPtr(i);
        if (!HeaderHas(r, kFrameHeld) || FrameType(r) != kFrameText || !HeaderHas(r, kFrameNeedsReflow))
            continue;
        const uint16_t id = HeaderId(r);
        if (stories && FrameStory(r) != 0)
            stories->BindStory(FrameStory(r));
        uint16_t at = ChainHead(id, true, 0);
        bool passed = false;
        for (int32_t guard = 0; guard <= count_ && at != 0; ++guard) {
            const bool changed = FlowFrame(at, false);
            result = changed;
            passed = passed || at == id;
            if (!(changed || !passed) || ChainStep(1, at, 2) == 0)
                break;
            at = ChainStep(1, at, 0);
        }
    }
    return result;
}

// ---- the shown pages ----

void FrameStore::CollectPageFrames(const uint32_t pages[2], const IntPoint offsets[2], uint8_t residence, bool hold)
{
    // The lists are emptied first, and with no page shown they stay empty.
    groupCount_ = 0;
    sideCount_[0] = sideCount_[1] = 0;
    for (auto& side : sides_)
        for (FrameObj*& f : side)
            f = nullptr;
    for (FrameObj*& g : groups_)
        g = nullptr;
    if (pages[0] == kNoPageHandle && pages[1] == kNoPageHandle)
        return;
    // Side 1 is tested first, so a page shown on both sides lands on side 1.
    auto sideOf = [&](const uint8_t* r) {
        const uint32_t page = FramePage(r);
        if (pages[1] != kNoPageHandle && page == pages[1])
            return 1;
        if (pages[0] != kNoPageHandle && page == pages[0])
            return 0;
        return -1;
    };
    auto firstFree = [&](int side) {
        for (int32_t s = 0; s < kPageListCapacity; ++s) {
            if (!sides_[side][s])
                return s;
        }
        return -1;
    };
    bool leftOver = false;
    for (int32_t i = 0; i < count_; ++i) {
        SelectRecord(i);
        if (FrameResidence(frame_) != residence)
            continue;
        const int side = sideOf(frame_);
        if (side < 0)
            continue;
        // Loaded frames have their held bit set to hold, and unloaded ones are loaded, kept when
        // hold is set.
        if (HeaderHas(current_, kRecLoaded))
            SetHeaderBits(current_, kFrameHeld, hold);
        else
            LoadCurrent(hold ? kRecKeep : 0);
        StoreCurrent();
        FrameObj* frame = ObjectOf(current_);
        if (!frame)
            continue;
        // Each frame is offset by its side's offset, and the offset is remembered, so a later
        // collect undoes it before applying a new one.
        frame->OffsetBy(offsets[side], 1, 1);
        if (frame->GetType() == kFrameGroup) {
            if (groupCount_ < kPageListCapacity)
                groups_[groupCount_++] = frame;
            continue;
        }
        if (sideCount_[side] >= kPageListCapacity)
            continue;
        // pageWord picks the frame's slot. A negative word, or a slot already taken, falls to the
        // first free slot; for example, words 2 and 2 take slots 2 and 0. A word at or past
        // capacity is placed in a second pass, after every frame whose word fits.
        const int32_t word = frame->Block().pageWord;
        if (word >= kPageListCapacity) {
            leftOver = true;
            continue;
        }
        int32_t slot = word >= 0 && !sides_[side][word] ? word : firstFree(side);
        if (slot >= 0) {
            sides_[side][slot] = frame;
            ++sideCount_[side];
        }
    }
    if (!leftOver)
        return;
    for (int32_t i = 0; i < count_; ++i) {
        const uint8_t* r = RecordPtr(i);
        if (FrameResidence(r) != residence)
            continue;
        const int side = sideOf(r);
        FrameObj* frame = ObjectOf(r);
        if (side < 0 || !frame || frame->GetType() == kFrameGroup || frame->Block().pageWord < kPageListCapacity)
            continue;
        if (sideCount_[side] >= kPageListCapacity)
            continue;
        const int32_t slot = firstFree(side);
        if (slot >= 0) {
            sides_[side][slot] = frame;
            ++sideCount_[side];
        }
    }
}

void FrameStore::PackPageLists()
{
    // Closes the gaps in each side list while keeping the order, and sets each count to the frames
    // left.
    for (int side = 0; side < 2; ++side) {
        int32_t packed = 0;
        for (int32_t s = 0; s < kPageListCapacity; ++s) {
            if (sides_[side][s])
                sides_[side][packed++] = sides_[side][s];
        }
        for (int32_t s = packed; s < kPageListCapacity; ++s)
            sides_[side][s] = nullptr;
        sideCount_[side] = packed;
    }
}

int32_t FrameStore::TakePageFrames(FrameObj** array, int32_t capacity, bool byZOrder)
{
    if (capacity <= 0)
        return 0;
    for (int32_t i = 0; i < capacity; ++i)
        array[i] = nullptr;
    int32_t taken = 0;
    for (int side = 0; side < 2; ++side) {
        for (int32_t s = 0; s < sideCount_[side]; ++s) {
            FrameObj* frame = sides_[side][s];
            if (!frame)
                continue;
            // Without byZOrder, frames are taken from side 0 and then side 1, up to capacity.
            if (!byZOrder) {
                if (taken < capacity)
                    array[taken++] = frame;
                continue;
            }
            // With byZOrder, zOrderWord is the frame's place in array. A negative word counts as
            // 0, a taken place moves on to the next free one, and a word at or past capacity drops
            // the frame. For example, words 1, 1 and 0 fill places 1, 2 and 0, which pack to the
            // third, first and second frames.
            int32_t z = frame->Block().zOrderWord;
            if (z >= capacity)
                continue;
            if (z < 0)
                z = 0;
            while (z < capacity && array[z])
                ++z;
            if (z < capacity)
                array[z] = frame;
        }
    }
    if (!byZOrder)
        return taken;
    int32_t packed = 0;
    for (int32_t i = 0; i < capacity; ++i) {
        if (array[i])
            array[packed++] = array[i];
    }
    for (int32_t i = packed; i < capacity; ++i)
        array[i] = nullptr;
    return packed;
}

int32_t FrameStore::TakePageGroups(FrameObj** array, int32_t capacity, int32_t start)
{
    int32_t i = 0;
    // Groups are appended from start, stopping at capacity, and the index after the last group is
    // returned.
    for (; i < groupCount_ && start + i < capacity; ++i)
        array[start + i] = groups_[i];
    return start + i;
}

// ---- saving ----

int32_t FrameStore::ReadRawBlock(Handle* out)
{
    const uint32_t size = HeaderSize(current_);
    // Only a record with a swap copy can be read raw. Others fail with kStoreSwapRead.
    if (!HeaderHas(current_, kRecCopied) || !swap_ || swap_->LoadHandle(out, size, HeaderPosition(current_)) != 0)
        return kStoreSwapRead;
    if (!IsPictureType(FrameType(frame_)))
        return 0;
    uint8_t* p = HandleData(*out);
    if (size < kFrameBlockSize)
        return 0;
    // For picture frames, block B sits after the frame block, its wrap and group data (sizes read
    // from the block) and image block A. The sum is taken in 64 bits, so damaged sizes cannot wrap
    // around past the bounds check. The copy's block B then has its store places cleared.
    const uint64_t blockB = uint64_t(kFrameBlockSize) + GetU32LE(p + kFrameWrapSizeOffset) +
                            GetU32LE(p + kFrameGroupSizeOffset) + kImageBlockASize;
    if (blockB + kImageBlockBSize <= size) {
        ImageBlockB b = GetImageBlockB(p + blockB);
        ClearImageStorePlaces(&b);
        PutImageBlockB(p + blockB, b);
    }
    return 0;
}

int32_t FrameStore::WriteStore(FileHandle file, int32_t offset)
{
    // An offset of -1 writes at the file's current position.
    if (offset != -1 && FileSeek(file, kSeekStart, offset) != kErrNone)
        return kStoreDocWrite;
    // For each record, a loaded object writes itself. An unloaded picture frame is loaded, with
    // its in-edit bit set meanwhile, and written the same way. Any other unloaded frame is copied
    // raw from the swap file.
    return WriteRecordsAndArray(file, [this, file](int32_t i, SwapPlace* place) {
        SelectRecord(i);
        *place = PlaceOf(current_);
        int32_t result = 0;
        HandleOwner raw;
        bool loadedForSave = false;
        bool available = HeaderHas(current_, kRecLoaded);
        if (!available && IsPictureType(FrameType(frame_))) {
            // Image and picture frames write their picture themselves.
            if (LoadCurrent(0) == 0) {
                SetHeaderBits(current_, kFrameInEdit, true);
                StoreCurrent();
                loadedForSave = true;
                available = true;
            }
        }
        int32_t code = 0;
        if (!available) {
            Handle bytes = nullptr;
            code = ReadRawBlock(&bytes);
            raw.reset(bytes);
            available = code == 0;
        }
        // The record's new position is where the file stood before writing, and its size is the
        // number of bytes written.
        uint32_t here = 0;
        FileTell(file, &here);
        uint32_t length = 0;
        if (!available) {
            // The frame stays as it is in memory and in the swap file; the
            // document gets nothing for it and the save fails.
            AlertStopById(kFrameMngBase, kMsgSaveFailed, code);
            result = kStoreSwapRead;
        } else if (FrameObj* frame = ObjectOf(current_)) {
            length = frame->DataSize();
            if (frame->Write(file, -1) != 0)
                result = kStoreDocWrite;
        } else {
            length = HandleGetSize(raw.get());
            if (length && FileWrite(file, HandleData(raw.get()), length) != kErrNone)
                result = kStoreDocWrite;
        }
        if (loadedForSave) {
            SetHeaderBits(current_, kFrameInEdit, false);
            UnloadCurrent();
            StoreCurrent();
        }
        // Remembered only now: unloading may have moved the swap copy.
        *place = PlaceOf(current_);
        SetHeaderSize(current_, length);
        SetHeaderPosition(current_, here);
        StoreCurrent();
        return result;
    });
}
