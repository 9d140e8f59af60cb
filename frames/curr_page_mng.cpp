// The current-page manager's frame and group lists.
#include "frames/curr_page_mng.h"

#include "foundation/alerts.h"
#include "frames/frame_document.h"
#include "frames/frame_obj.h"
#include "frames/frame_obj_group.h"
#include "graphics/rect_ops.h"

namespace {

constexpr int32_t kFrameMngBase = 600;
constexpr int32_t kMsgFrameLimit = 1;  // 601
constexpr int32_t kMsgGroupLimit = 2;  // 602

// Bits of reportFlags_, which starts as 0xFF: ListHasRoom clears a list's bit at its first
// refusal, so each limit is noted once per manager and later refusals just return false.
constexpr uint8_t kReportGroupLimit = 0x01;
constexpr uint8_t kReportFrameLimit = 0x02;

// Whether a list of count entries takes one more; the first refusal of each
// list is reported once (flag clears from flags).
bool ListHasRoom(int16_t count, uint8_t& flags, uint8_t flag, int32_t message)
{
    // Both lists use kMaxFrames (449): a count of 448 still takes one more, 449 is refused, and
    // the last of the 450 slots stays free.
    if (count < CurrPageMng::kMaxFrames)
        return true;
    if (flags & flag) {
        flags &= uint8_t(~flag);
        AlertNoteById(kFrameMngBase, message, 0);
    }
    return false;
}

int16_t IndexInList(FrameObj* const* list, int16_t count, const FrameObj* frame)
{
    for (int16_t i = 0; i < count; ++i) {
        if (list[i] == frame)
            return i;
    }
    return -1;
}

// Entries above index move down one, keeping the z order, and the freed top slot goes back to
// null; index must lie in [0, count).
void RemoveFromList(FrameObj** list, int16_t& count, int16_t index)
{
    for (int16_t i = index; i < count - 1; ++i)
        list[i] = list[i + 1];
    list[--count] = nullptr;
}

}  // namespace

CurrPageMng::CurrPageMng(FrameDocument* document) : document_(document) {}

void CurrPageMng::MarkModified()
{
    if (document_)
        document_->SetModified(true);
}

// ---- frame list ----

bool CurrPageMng::HasRoom()
{
    return ListHasRoom(frameCount_, reportFlags_, kReportFrameLimit, kMsgFrameLimit);
}

// A frame already listed returns true without being added again, and hasRoom is asked only when an
// entry would really be added, so the limit note never shows for a duplicate.
bool CurrPageMng::AppendToList(FrameObj** list, int16_t& count, FrameObj* frame, bool (CurrPageMng::*hasRoom)())
{
    if (!frame)
        return false;
    if (IndexInList(list, count, frame) >= 0)
        return true;
    if (!(this->*hasRoom)())
        return false;
    list[count++] = frame;
    return true;
}

bool CurrPageMng::AppendFrame(FrameObj* frame)
{
    const int16_t before = frameCount_;
    if (!AppendToList(frames_, frameCount_, frame, &CurrPageMng::HasRoom))
        return false;
    // AppendToList also returns true for a frame already listed, so the count decides whether the
    // document is marked modified.
    if (frameCount_ != before)
        MarkModified();
    return true;
}

bool CurrPageMng::InsertFrameAt(FrameObj* frame, int16_t index)
{
    if (!frame)
        return false;
    // A negative index inserts at the bottom; an index at or past the top goes through
    // AppendFrame, which also deals with a frame already listed.
    if (index < 0)
        index = 0;
    if (index >= frameCount_)
        return AppendFrame(frame);
    if (!HasRoom())
        return false;
    // Opens a gap at index: with 3 frames and index 1, frames_[3] takes frames_[2], frames_[2]
    // takes frames_[1], then the frame goes to 1. HasRoom keeps frames_[count] inside the array.
    for (int16_t i = frameCount_; i > index; --i)
        frames_[i] = frames_[i - 1];
    frames_[index] = frame;
    ++frameCount_;
    return true;
}

bool CurrPageMng::RemoveFrame(FrameObj* frame)
{
    const int16_t index = frame ? IndexOfFrame(frame) : int16_t(-1);
    if (index < 0)
        return false;
    RemoveFromList(frames_, frameCount_, index);
    MarkModified();
    return true;
}

int16_t CurrPageMng::IndexOfFrame(const FrameObj* frame) const
{
    return IndexInList(frames_, frameCount_, frame);
}

int16_t CurrPageMng::IndexOfFrameId(uint16_t id) const
{
    for (int16_t i = 0; i < frameCount_; ++i) {
        if (frames_[i]->FrameId() == id)
            return i;
    }
    return -1;
}

FrameObj* CurrPageMng::FindFrameById(uint16_t id) const
{
    const int16_t i = IndexOfFrameId(id);
    return i >= 0 ? frames_[i] : nullptr;
}

FrameObj* CurrPageMng::FrameAt(int16_t index) const
{
    return index >= 0 && index < frameCount_ ? frames_[index] : nullptr;
}

FrameObj* CurrPageMng::FrameAtPoint(const IntPoint& viewPoint, int16_t skip)
{
    if (skip < 0)
        skip = 0;
    // Searches from the top down, starting skip frames below the top: with 5 frames and skip 1 it
    // starts at index 3; a skip of the count or more searches nothing.
    for (int16_t i = int16_t(frameCount_ - 1 - skip); i >= 0; --i) {
        if (frames_[i]->HitTest(viewPoint))
            return frames_[i];
    }
    return nullptr;
}

bool CurrPageMng::FrameBoundsAt(int16_t index, IntRect* out) const
{
    if (index < 0 || index >= frameCount_) {
        *out = IntRect{};
        return false;
    }
    frames_[index]->GetBounds(out, 0, kGeometryCurrent);
    return true;
}

FrameObj* CurrPageMng::MoveFrameTo(FrameObj* frame, int16_t index)
{
    const int16_t from = frame ? IndexOfFrame(frame) : int16_t(-1);
    if (from < 0 || index < 0)
        return nullptr;
    // The index is clamped to the top, and a frame only moves down: one at 4 moved to 1 shifts
    // entries 1 to 3 up one, while one at 1 asked to go to 4 gives null.
    if (index >= frameCount_)
        index = int16_t(frameCount_ - 1);
    if (from < index)
        return nullptr;
    for (int16_t i = from; i > index; --i)
        frames_[i] = frames_[i - 1];
    frames_[index] = frame;
    return frame;
}

void CurrPageMng::MoveFrameBelowTop(FrameObj* frame, int16_t n)
{
    const int16_t from = frame ? IndexOfFrame(frame) : int16_t(-1);
    // Target counted from the top: with 6 frames and n 2, to is 3, so a frame at 1 goes to 3 while
    // entries 2 and 3 move down; a frame already above to stays put.
    const int16_t to = int16_t(frameCount_ - 1 - n);
    if (from < 0 || n < 0 || to < 0 || from > to)
        return;
    for (int16_t i = from; i < to; ++i)
        frames_[i] = frames_[i + 1];
    frames_[to] = frame;
}

void CurrPageMng::MoveFrameUp(FrameObj* frame, int16_t n)
{
    const int16_t from = frame ? IndexOfFrame(frame) : int16_t(-1);
    // Swaps with the frame directly above, only while the top n frames stay untouched: with 5
    // frames and n 1, from must be below 3.
    if (from < 0 || from >= frameCount_ - 1 - n)
        return;
    frames_[from] = frames_[from + 1];
    frames_[from + 1] = frame;
}

FrameObj* CurrPageMng::GetBackdropFrame()
{
    for (int16_t i = 0; i < frameCount_; ++i) {
        FrameObj* frame = frames_[i];
        if (!frame->Block().backdrop)
            continue;
        // The first backdrop frame from the bottom goes to index 0 and those beneath it shift up
        // one, so the call reorders the list.
        for (int16_t j = i; j > 0; --j)
            frames_[j] = frames_[j - 1];
        frames_[0] = frame;
        return frame;
    }
    return nullptr;
}

FrameObj* CurrPageMng::FindTextFrameFrom(const int16_t* start) const
{
    // A null or non-positive start begins at the bottom.
    for (int16_t i = start && *start > 0 ? *start : int16_t(0); i < frameCount_; ++i) {
        if (frames_[i]->GetType() == kFrameText)
            return frames_[i];
    }
    return nullptr;
}

// ---- groups ----

bool CurrPageMng::HasGroupRoom()
{
    return ListHasRoom(groupCount_, reportFlags_, kReportGroupLimit, kMsgGroupLimit);
}

bool CurrPageMng::AddGroupFrame(FrameObj* group)
{
    return AppendToList(groups_, groupCount_, group, &CurrPageMng::HasGroupRoom);
}

bool CurrPageMng::RemoveGroupFrame(FrameObj* group)
{
    // A null group counts as removed; an unlisted one does not.
    if (!group)
        return true;
    const int16_t index = IndexOfGroupFrame(group);
    if (index < 0)
        return false;
    RemoveFromList(groups_, groupCount_, index);
    return true;
}

int16_t CurrPageMng::IndexOfGroupFrame(const FrameObj* group) const
{
    return IndexInList(groups_, groupCount_, group);
}

FrameObj* CurrPageMng::FindGroupFrame(uint32_t id) const
{
    for (int16_t i = 0; i < groupCount_; ++i) {
        if (groups_[i]->FrameId() == id)
            return groups_[i];
    }
    return nullptr;
}

FrameObj* CurrPageMng::GroupAt(int16_t index) const
{
    return index >= 0 && index < groupCount_ ? groups_[index] : nullptr;
}

void CurrPageMng::UpdateGroups()
{
    for (int16_t i = 0; i < groupCount_; ++i) {
        // Entries of any other type in the group list are left alone.
        if (groups_[i]->GetType() == kFrameGroup)
            static_cast<FrameObjGroup*>(groups_[i])->UpdateGroup();
    }
}

void CurrPageMng::GroupBounds(uint32_t id, IntRect* out) const
{
    *out = IntRect{};
    bool any = false;
    for (int16_t i = 0; i < frameCount_; ++i) {
        // An id of 0 matches nothing, so out stays empty, as it does for an id no frame has.
        if (id == 0 || frames_[i]->GetId(-1) != id)
            continue;
        IntRect r;
        frames_[i]->GetBounds(&r, 0, kGeometryCurrent);
        // The first match seeds the result, so the empty starting rectangle never enters the
        // union.
        if (any)
            RectUnion(*out, r, out);
        else
            *out = r;
        any = true;
    }
}
