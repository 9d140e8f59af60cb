/*
 * Manages the swap file that stores write records to. It creates the file as a marked, private
 * temporary that goes away with its handle, reads and writes at positions, and hands out and takes
 * back stretches of it. Free stretches are 8-byte entries kept sorted by position and merged when
 * they touch. Allocate takes the smallest one that fits, else grows the data past endMark_. A
 * write that meets a write-protected disk moves the data, once, to a new swap file in the system
 * temporary folder.
 */
#include "frames/ctfile_mng.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/alerts.h"
#include "foundation/byte_order.h"
#include "foundation/path_record.h"
#include "foundation/scratch_mark.h"
#include "foundation/win_error.h"

namespace {

// Each free-list entry is a 32-bit little-endian position followed by a 32-bit little-endian
// length.
constexpr uint32_t kFreeEntrySize = 8;
constexpr int32_t kFileMngBase = 450;
constexpr int32_t kMsgDiskFull = 6;
constexpr int32_t kMsgNoTempFile = 7;

// How free disk space is asked; SetFreeSpaceQuery replaces it, and null puts GetDiskFreeBytes
// back.
CTFileMng::FreeSpaceQuery g_freeSpaceQuery = GetDiskFreeBytes;

// Creates a "KPX" name in folder and opens it so that it goes away with the
// handle. A name that was made but could not be opened is removed again.
int32_t MakeSwapFile(const PathRecord& folder, PathRecord* made, FileHandle* file)
{
    *file = kNoFile;
    int32_t err = CreateTempFileName(&folder, "KPX", made, TempFileAccess::kPrivate);
    if (err != kErrNone)
        return err;
    // Killed before the open below, the program leaves the name: marked, it
    // is known for its own.
    MarkOwnScratch(PathRecordToPosix(*made));
    // Opened delete-on-close, the file disappears with its handle, so closing file_ anywhere in
    // this class also removes it.
    err = FileOpenDeleteOnClose(made, kFileReadWrite, file);
    if (err != kErrNone) {
        *file = kNoFile;
        FileDelete(made);
    }
    return err;
}

}  // namespace

CTFileMng::CTFileMng() : StoreArray(kFreeEntrySize) {}

CTFileMng::~CTFileMng()
{
    if (file_ != kNoFile) {
        FileClose(file_);
        file_ = kNoFile;
    }
}

CTFileMng::FreeSpaceQuery CTFileMng::SetFreeSpaceQuery(FreeSpaceQuery query)
{
    return std::exchange(g_freeSpaceQuery, query ? query : GetDiskFreeBytes);
}

int32_t CTFileMng::CreateSwapFile(const PathRecord& folder)
{
    // A swap file made again elsewhere replaces the one there was, which
    // goes with its handle.
    if (file_ != kNoFile) {
        FileClose(file_);
        file_ = kNoFile;
    }
    notOpen_ = 0;
    PathRecord made{};
    // The given folder is tried first, then the system temporary folder; only when both fail is
    // the user told, and file_ stays kNoFile.
    int32_t err = MakeSwapFile(folder, &made, &file_);
    if (err != kErrNone) {
        PathRecord temp{};
        if (GetSystemTempFolder(&temp) == kErrNone)
            err = MakeSwapFile(temp, &made, &file_);
    }
    if (err != kErrNone) {
        AlertStopById(kFileMngBase, kMsgNoTempFile, err);
        return err;
    }
    path_ = made;
    // A new file holds no data, so allocation starts again at position 0.
    endMark_ = 0;
    return kErrNone;
}

int32_t CTFileMng::ReadAt(uint32_t position, uint32_t n, void* buffer)
{
    if (!IsOpen() || position == kNoSwapPosition || position > uint32_t(INT32_MAX))
        return 1;
    int32_t err = FileSeek(file_, kSeekStart, int32_t(position));
    if (err != kErrNone)
        return err;
    return FileRead(file_, buffer, n);
}

int32_t CTFileMng::WriteAt(uint32_t position, uint32_t n, const void* buffer)
{
    if (!IsOpen() || position == kNoSwapPosition || position > uint32_t(INT32_MAX))
        return 1;
    // Cached pictures overlapping the bytes about to change are dropped, so none is read back
    // stale.
    pictures_.Forget(position, n);
    int32_t err = FileSeek(file_, kSeekStart, int32_t(position));
    if (err == kErrNone)
        err = FileWrite(file_, buffer, n);
    // After a move file_ is a different handle, so the position is set again before the one retry.
    if (err != kErrNone && MoveOffReadOnlyDisk(err) && FileSeek(file_, kSeekStart, int32_t(position)) == kErrNone)
        err = FileWrite(file_, buffer, n);
    return err;
}

bool CTFileMng::MoveOffReadOnlyDisk(int32_t err)
{
    // Only a write-protect error leads to a move, and only once per manager: moveTried_ stays set
    // whether or not the move works.
    if (err != kErrWriteProtect || !IsOpen() || moveTried_)
        return false;
    moveTried_ = true;
    PathRecord folder = path_;
    folder.name[0] = 0;
    folder.extension[0] = 0;
    const std::string left = PathRecordToPosix(folder);
    std::string now;
    std::string tempFolder;
    PathRecord temp{};
    PathRecord made{};
    FileHandle file = kNoFile;
    // A file already in the temporary folder has nowhere else to go.
    if (!InTempFolder(&tempFolder) && GetSystemTempFolder(&temp) == kErrNone &&
        MakeSwapFile(temp, &made, &file) == kErrNone &&
        FileCopyData(file_, 0xFFFFFFFF, file, 64) == kErrNone) {
        // The old file is closed, and so removed, only after its whole data has been copied into
        // the new one.
        FileClose(file_);
        file_ = file;
        path_ = made;
        now = PathRecordToPosix(temp);
    } else if (file != kNoFile) {
        FileClose(file);
    }
    // The handler hears the old folder and the new one; the new one is empty when the data stayed
    // where it was.
    if (moveHandler_)
        moveHandler_(left, now);
    return !now.empty();
}

int32_t CTFileMng::Seek(uint32_t position)
{
    if (!IsOpen() || position == kNoSwapPosition || position > uint32_t(INT32_MAX))
        return 1;
    pictures_.Clear();
    int32_t err = FileSeek(file_, kSeekStart, int32_t(position));
    // Meeting the file's end is no failure here, since endMark_ can run past the file's size.
    return err == kErrNone || err == kErrHandleEof ? 0 : 1;
}

int64_t CTFileMng::Tell()
{
    uint32_t pos = 0;
    if (!IsOpen() || FileTell(file_, &pos) != kErrNone)
        return -1;
    return pos;
}

uint32_t CTFileMng::GetFileSize()
{
    uint32_t size = 0;
    if (IsOpen())
        ::FileGetSize(file_, &size);
    return size;
}

double CTFileMng::FreeDiskBytes()
{
    char folder[kPathTextSize];
    PathRecord where = path_;
    where.name[0] = 0;
    where.extension[0] = 0;
    PathRecordToString(&where, folder);
    return g_freeSpaceQuery(folder);
}

bool CTFileMng::InTempFolder(std::string* folder) const
{
    PathRecord temp{};
    if (GetSystemTempFolder(&temp) != kErrNone)
        return false;
    *folder = PathRecordToPosix(temp);
    const std::string swap = PathRecordToPosix(path_);
    // True only when the swap file lies directly in the temporary folder: nothing after the
    // folder's text may contain a '/'. folder is filled whenever the temporary folder is known.
    return swap.compare(0, folder->size(), *folder) == 0 && swap.find('/', folder->size()) == std::string::npos;
}

bool CTFileMng::HasDiskSpace(double n) { return FreeDiskBytes() > n; }

int32_t CTFileMng::Flush(int16_t mode)
{
    if (!IsOpen())
        return 1;
    int32_t result = 0;
    // Mode 1 empties the file, 2 the free list, 3 both; any other mode changes nothing and gives
    // 0.
    if (mode == 1 || mode == 3) {
        pictures_.Clear();
        result = FileSetSize(file_, 0);
        if (result == kErrNone)
            endMark_ = 0;
    }
    if (mode == 2 || mode == 3) {
        HandleResize(records_, 0);
        count_ = 0;
    }
    return result;
}

// endMark_ can run ahead of the file, as stretches are handed out before they are written.
uint32_t CTFileMng::EndOfData() { return std::max(endMark_, GetFileSize()); }

uint32_t CTFileMng::Allocate(uint32_t n)
{
    int32_t best = -1;
    uint32_t bestLength = 0;
    for (int32_t i = 0; i < count_; ++i) {
        const uint8_t* e = RecordPtr(i);
        const uint32_t length = GetU32LE(e + 4);
        // Best fit: with (0,40) and (100,16) free, n 16 takes all of (100,16) and n 10 leaves
        // (110,6); both return 100.
        if (length >= n && (best < 0 || length < bestLength)) {
            best = i;
            bestLength = length;
        }
    }
    if (best >= 0) {
        uint8_t* e = RecordPtr(best);
        const uint32_t position = GetU32LE(e);
        if (bestLength == n) {
            DeleteOne(best);
        } else {
            PutU32LE(e, position + n);
            PutU32LE(e + 4, bestLength - n);
        }
        return position;
    }
    const uint32_t end = EndOfData();
    // Growing is refused when the end would reach INT32_MAX, since reads and writes seek with a
    // signed 32-bit position, or when the disk has fewer free bytes than n.
    if (uint64_t(end) + n < uint64_t(INT32_MAX) && double(n) <= FreeDiskBytes()) {
        endMark_ = end + n;
        // A success rearms the disk-full message, so it shows once per run of failures.
        reportDiskFull_ = 1;
        return end;
    }
    if (reportDiskFull_ == 1) {
        // A swap file in the temporary folder fills that folder's disk, not
        // the document's: the message says which.
        std::string temp;
        if (InTempFolder(&temp))
            AlertStop(("The disk of the temporary folder \"" + temp +
                       "\" is full. Cannot keep any more of the document's changes there.")
                          .c_str(),
                      0);
        else
            AlertStopById(kFileMngBase, kMsgDiskFull, 0);
    }
    reportDiskFull_ = 0;
    return kNoSwapPosition;
}

void CTFileMng::InsertFree(uint32_t position, uint32_t length)
{
    int32_t at = 0;
    // Going after every entry at or before position keeps the list sorted by position.
    while (at < count_ && GetU32LE(RecordPtr(at)) <= position)
        ++at;
    uint8_t entry[kFreeEntrySize];
    PutU32LE(entry, position);
    PutU32LE(entry + 4, length);
    InsertAt(at, entry);
}

void CTFileMng::FreeSpace(uint32_t position, uint32_t length)
{
    if (length == 0 || position == kNoSwapPosition)
        return;
    pictures_.Forget(position, length);
    // A stretch below what was handed out lies inside the data whatever
    // the file's size: only one reaching past that asks the file.
    const uint64_t limit = uint64_t(position) + length <= endMark_ ? endMark_ : EndOfData();
    uint64_t start = position;
    // The stretch is cut at the end of the data, so nothing beyond it enters the list.
    uint64_t end = std::min<uint64_t>(uint64_t(position) + length, limit);
    // Only the parts that no free entry covers yet go into the list.
    for (int32_t i = 0; i < count_ && start < end; ++i) {
        const uint8_t* e = RecordPtr(i);
        const uint64_t a = GetU32LE(e);
        const uint64_t b = a + GetU32LE(e + 4);
        if (b <= start)
            continue;
        if (a >= end)
            break;
        // Each gap before a covering entry is inserted and start skips past that entry; ++i steps
        // over the new entry. With (100,50) free inside 300 bytes, freeing (80,100) adds (80,20)
        // and (150,30).
        if (a > start)
            InsertFree(uint32_t(start), uint32_t(a - start)), ++i;
        start = std::max(start, b);
    }
    if (start < end)
        InsertFree(uint32_t(start), uint32_t(end - start));
    // Touching entries are merged: the example's three become (80,100).
    for (int32_t i = 0; i + 1 < count_;) {
        uint8_t* e = RecordPtr(i);
        const uint8_t* next = RecordPtr(i + 1);
        if (uint64_t(GetU32LE(e)) + GetU32LE(e + 4) == GetU32LE(next)) {
            PutU32LE(e + 4, GetU32LE(e + 4) + GetU32LE(next + 4));
            DeleteOne(i + 1);
        } else {
            ++i;
        }
    }
}

uint32_t CTFileMng::SaveHandle(Handle h, uint32_t* size)
{
    *size = HandleGetSize(h);
    if (!h)
        return kNoSwapPosition;
    const uint32_t position = Allocate(*size);
    if (position == kNoSwapPosition)
        return kNoSwapPosition;
    // A failed write gives its stretch back, so no space is lost.
    if (WriteAt(position, *size, HandleData(h)) != kErrNone) {
        FreeSpace(position, *size);
        return kNoSwapPosition;
    }
    return position;
}

int32_t CTFileMng::LoadHandle(Handle* out, uint32_t size, uint32_t position)
{
    *out = nullptr;
    // The stretch must lie inside the file before memory is taken for it.
    if (position == kNoSwapPosition || uint64_t(position) + size > GetFileSize())
        return 1;
    Handle h = HandleNew(size);
    if (!h)
        return 1;
    if (ReadAt(position, size, HandleData(h)) != kErrNone) {
        HandleFree(h);
        return 1;
    }
    *out = h;
    return 0;
}

void CTFileMng::FreeEntry(int32_t i, uint32_t* position, uint32_t* length) const
{
    // Both are 0 when RecordPtr gives no entry for i.
    const uint8_t* e = RecordPtr(i);
    *position = e ? GetU32LE(e) : 0;
    *length = e ? GetU32LE(e + 4) : 0;
}
