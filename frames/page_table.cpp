/*
 * Keeps the document's page records in a StoreArray of fixed-size records. Each record carries a
 * handle, a page number, a kind and zoom settings. New handles grow from the largest one in use.
 * Renumber numbers the pages in order from the document's first page number after each insert.
 * Lookups by handle or by number scan the table and return the index. Write and Read store the
 * table as a u32 byte length followed by the raw records.
 */
#include "frames/page_table.h"

#include <cstring>
#include <vector>

#include "foundation/alerts.h"
#include "foundation/win_error.h"
#include "frames/frame_document.h"

PageTable::PageTable(FrameDocument* document) : StoreArray(kPageRecordSize), document_(document) {}

void PageTable::InitPage(uint8_t* record, int16_t kind)
{
    // A new record is zeroed. Its zoom comes from the document, or is mode 4 at 1:1 without one.
    std::memset(record, 0, kPageRecordSize);
    SetPageKind(record, uint16_t(kind));
    SetPageHandle(record, kNoPageHandle);
    int16_t mode = 4, numerator = 1, denominator = 1;
    if (document_)
        document_->GetPageZoom(&mode, &numerator, &denominator);
    PutI16LE(record + kPageZoomModeOffset, mode);
    PutI16LE(record + kPageZoomNumOffset, numerator);
    PutI16LE(record + kPageZoomDenOffset, denominator);
    record[kPageNewFlagOffset] = 1;
    SetPageNumber(record, kNoPageNumber);
}

int32_t PageTable::InsertPages(int16_t after, int32_t n, int16_t kind, int32_t result)
{
    uint8_t record[kPageRecordSize];
    InitPage(record, kind);
    uint32_t handle = 0;
    const int32_t found = HandleOfNumber(after, &handle);
    int32_t index = found + 1;
    // After page 3 found at index 2, the pages go in at index 3, numbered from 4. A number no page
    // has puts them at index 0, numbered from the document's first page.
    int16_t number = found >= 0 ? int16_t(after + 1) : (document_ ? document_->FirstPageNumber() : 1);
    uint32_t next = MaxHandle() + 1;
    // Stops at kMaxPages or at the first failed insert. The result passed in is returned unchanged
    // either way.
    for (int32_t i = 0; i < n && uint32_t(count_) < kMaxPages; ++i) {
        SetPageHandle(record, next);
        SetPageNumber(record, number);
        if (InsertAt(index, record) != 0)
            break;
        ++next;
        ++number;
        ++index;
    }
    // Renumbering makes the numbers run in order again, so pages after the insert move up.
    Renumber();
    return result;
}

// The base table deletes nothing and reports 0.
int32_t PageTable::DeletePages(int16_t, int16_t) { return 0; }

void PageTable::Renumber()
{
    int16_t number = document_ ? document_->FirstPageNumber() : 1;
    for (int32_t i = 0; i < count_; ++i)
        SetPageNumber(RecordPtr(i), number++);
}

uint32_t PageTable::MaxHandle()
{
    uint32_t max = 0;
    for (int32_t i = 0; i < count_; ++i) {
        const uint32_t h = PageHandle(RecordPtr(i));
        // kNoPageHandle is skipped so it is never the maximum. An empty table gives 0, so the
        // first new handle is 1.
        if (h != kNoPageHandle && h > max)
            max = h;
    }
    return max;
}

namespace {

// Index of the first record whose key is key, or -1.
template <typename Key>
int32_t FindPage(const StoreArray& table, Key (*keyOf)(const uint8_t*), Key key)
{
    for (int32_t i = 0; i < table.Count(); ++i) {
        if (keyOf(table.RecordPtr(i)) == key)
            return i;
    }
    return -1;
}

}  // namespace

int32_t PageTable::NumberOfHandle(uint32_t handle, int16_t* number)
{
    *number = kNoPageNumber;
    // kNoPageHandle is never searched for. It gives -1, with the number set to kNoPageNumber.
    const int32_t index = handle == kNoPageHandle ? -1 : FindPage(*this, PageHandle, handle);
    if (index >= 0)
        *number = PageNumber(RecordPtr(index));
    return index;
}

int32_t PageTable::HandleOfNumber(int16_t number, uint32_t* handle)
{
    *handle = kNoPageHandle;
    const int32_t index = number == kNoPageNumber ? -1 : FindPage(*this, PageNumber, number);
    if (index >= 0)
        *handle = PageHandle(RecordPtr(index));
    return index;
}

int32_t PageTable::GetPage(int32_t index, uint8_t* record)
{
    const uint8_t* r = RecordPtr(index);
    if (!r) {
        // An index outside the table fills only the sentinel fields of the caller's record and
        // returns -1.
        SetPageHandle(record, kNoPageHandle);
        SetPageNumber(record, kNoPageNumber);
        SetPageKind(record, 0xFFFF);
        PutU16LE(record + kPageWord180Offset, 0);
        record[kPageByte185Offset] = 0;
        return -1;
    }
    std::memcpy(record, r, kPageRecordSize);
    return index;
}

int32_t PageTable::PutPage(int32_t index, const uint8_t* record)
{
    uint8_t* r = RecordPtr(index);
    if (!r)
        return -1;
    std::memcpy(r, record, kPageRecordSize);
    return index;
}

int32_t PageTable::Write(FileHandle file, int32_t offset)
{
    int32_t sum = 0;
    // An offset of -1 writes at the current position. The result is the sum of every step's code.
    if (offset != -1)
        sum += FileSeek(file, kSeekStart, offset);
    uint8_t header[kPageSectionHeaderSize];
    const uint32_t length = uint32_t(count_) * kPageRecordSize;
    PutU32LE(header, length);
    sum += FileWrite(file, header, sizeof header);
    if (length)
        sum += FileWrite(file, HandleData(records_), length);
    return sum;
}

int32_t PageTable::Read(FileHandle file, int32_t offset)
{
    auto fail = [](int32_t code) {
        AlertNote(" NotEnough memory to load a page ", 0);
        // Every failure shows the alert, and a zero code becomes 1 so the caller always sees a
        // failure.
        return code ? code : 1;
    };
    if (offset != -1) {
        const int32_t err = FileSeek(file, kSeekStart, offset);
        if (err != kErrNone)
            return fail(err);
    }
    uint8_t header[kPageSectionHeaderSize];
    int32_t err = FileRead(file, header, sizeof header);
    if (err != kErrNone)
        return fail(err);
    const uint32_t length = GetU32LE(header);
    // The length is believed only as far as the file reaches, and a table
    // is adopted only when all of it was read.
    uint32_t here = 0;
    uint32_t fileSize = 0;
    // At position 100 in a 1,000-byte file, a length of 2,000 fails before any allocation. The
    // 64-bit sum cannot wrap.
    if (FileTell(file, &here) != kErrNone || FileGetSize(file, &fileSize) != kErrNone ||
        uint64_t(here) + length > fileSize)
        return fail(kErrHandleEof);
    Handle h = HandleNew(length);
    if (!h)
        return fail(kErrNotEnoughMemory);
    if (length && (err = FileRead(file, HandleData(h), length)) != kErrNone) {
        HandleFree(h);
        return fail(err);
    }
    // The old records are freed only after the new ones are read in full.
    HandleFree(records_);
    records_ = h;
    CountRecords();
    // The handle is resized to the count_ records that CountRecords set.
    HandleResize(records_, int32_t(count_ * kPageRecordSize));
    return 0;
}
