// Looking resources up and loading them.
#include <algorithm>
#include <cstring>

#include "foundation/resfile.h"
#include "foundation/resfile_format.h"
#include "foundation/resfile_state.h"

namespace {

// Returns the entry's data, reading it from the file only the first time and keeping the handle in
// the entry, so later calls give the same handle. A failed read leaves the entry unloaded and
// reports not found.
Handle Load(ResEntry& e)
{
    if (e.data)
        return e.data;
    // An entry that was never written has nothing on the disk to load.
    if (e.offset == kResNoOffset) {
        ResFail(kResNotFound);
        return nullptr;
    }
    Handle h = HandleNew(e.size);
    // ResReadContent returns a nonzero code on failure. Any such code is reported here as
    // kResNotFound, not as itself.
    if (!h || ResReadContent(e.offset, HandleData(h), e.size)) {
        HandleFree(h);
        ResFail(kResNotFound);
        return nullptr;
    }
    e.data = h;
    // The flags are replaced rather than added to, so a freshly loaded entry carries kResLoaded
    // alone.
    e.flags = kResLoaded;
    return h;
}

// The table index of the n-th resource of the type (from 1), or -1.
int32_t FindIndexed(ResType type, int32_t n)
{
    const std::vector<ResEntry>& table = ResState().table;
    for (size_t i = 0; i < table.size(); ++i) {
        // Counts n down at each entry of the type in table order, so n = 2 stops at the type's
        // second entry. An n of 0 or less never reaches 0 and gives -1.
        if (table[i].type == type && --n == 0)
            return int32_t(i);
    }
    return -1;
}

// Whether there is a table to look in; sets the resource error either way.
bool TableReady()
{
    if (!ResHasTable()) {
        ResFail(kResNoTable);
        return false;
    }
    // Success clears any earlier resource error.
    ResFail(0);
    return true;
}

// The entry at a looked-up index; null (and "not found") for -1.
ResEntry* FoundEntry(int32_t i)
{
    if (i < 0) {
        ResFail(kResNotFound);
        return nullptr;
    }
    return &ResState().table[size_t(i)];
}

}  // namespace

int32_t ResFileCountType(ResType type)
{
    if (!TableReady())
        return -1;
    int32_t count = 0;
    for (const ResEntry& e : ResState().table)
        count += e.type == type;
    return count;
}

int32_t ResFileCountTypes()
{
    if (!TableReady())
        return -1;
    int32_t runs = 0;
    ResType previous = FourCC("    ");
    // Counts runs of equal adjacent types, so a table of types A, A, B gives 2. This equals the
    // number of distinct types only where each type's entries sit together.
    for (const ResEntry& e : ResState().table) {
        if (e.type != previous)
            ++runs;
        previous = e.type;
    }
    return runs;
}

Handle ResFileGet(ResType type, int32_t id)
{
    ResEntry* e = TableReady() ? FoundEntry(ResFindEntry(type, id)) : nullptr;
    return e ? Load(*e) : nullptr;
}

Handle ResFileGetIndexed(ResType type, int32_t n, int32_t* id)
{
    ResEntry* e = TableReady() ? FoundEntry(FindIndexed(type, n)) : nullptr;
    if (!e)
        return nullptr;
    if (id)
        *id = e->id;
    return Load(*e);
}

Handle ResFileGetIndexed(ResType type, int32_t n) { return ResFileGetIndexed(type, n, nullptr); }

int32_t ResFileGetIndexedId(ResType type, int32_t n)
{
    // Unlike ResFileGetIndexed, this does not load the data. A missing table and a missing entry
    // both set kResNoTable.
    const int32_t i = ResHasTable() ? FindIndexed(type, n) : -1;
    if (i < 0)
        return ResFail(kResNoTable);
    ResFail(0);
    return ResState().table[size_t(i)].id;
}

int32_t ResFileNextId(ResType type)
{
    ResFail(0);
    bool any = false;
    int32_t highest = 0;
    for (const ResEntry& e : ResState().table) {
        if (e.type == type && (!any || e.id > highest)) {
            highest = e.id;
            any = true;
        }
    }
    // The addition goes through uint32_t to avoid signed overflow, so an id of INT32_MAX wraps to
    // INT32_MIN. Ids 3 and 9 give 10, and a type with no entries gives -1.
    return any ? int32_t(uint32_t(highest) + 1) : -1;
}

int32_t ResFileNextType()
{
    if (!ResHasTable()) {
        ResFail(kResNoFileForTable);
        return -1;
    }
    ResFail(0);
    uint8_t header[kResHeaderSize];
    if (int32_t err = ResReadContent(0, header, kResHeaderSize)) {
        ResFail(err);
        return -1;
    }
    // The group types come from the group headers stored in the content, not from the in-memory
    // table.
    const uint32_t groups = GetU32LE(header + kResHeaderGroupCountAt);
    int64_t highest = 0;
    uint64_t at = kResHeaderSize;
    for (uint32_t g = 0; g < groups; ++g) {
        uint8_t group[kResGroupHeaderSize];
        if (int32_t err = ResReadContent(uint32_t(at), group, kResGroupHeaderSize)) {
            ResFail(err);
            return -1;
        }
        const int32_t type = GetI32LE(group + kResGroupTypeAt);
        if (g == 0 || type > highest)
            highest = type;
        // Each group header is followed by its entries, so the next header lies
        // kResGroupHeaderSize plus count times kResEntrySize further on, summed in 64 bits.
        at += kResGroupHeaderSize + uint64_t(GetU32LE(group + kResGroupCountAt)) * kResEntrySize;
    }
    const int64_t next = highest + 1;
    // Group types 5 and 12 give 13. No groups, or a highest type below 0 or equal to INT32_MAX,
    // give -1.
    return groups == 0 || next < 1 || next > INT32_MAX ? -1 : int32_t(next);
}

int32_t ResFileReadInto(ResType type, int32_t id, void* buffer, int32_t n)
{
    // Zeroing first means any early failure leaves zeros. A 10-byte buffer for a 4-byte resource
    // gets 4 bytes followed by 6 zeros.
    if (n > 0)
        std::memset(buffer, 0, size_t(n));
    if (!ResHasTable())
        return ResFail(kResNoTable);
    const int32_t i = ResFindEntry(type, id);
    if (i < 0)
        return ResFail(kResNotFound);
    const ResEntry& e = ResState().table[size_t(i)];
    // With n of 0 or less, the call only reports whether the resource exists.
    if (n <= 0)
        return ResFail(0);
    // Data in memory may hold changes not yet written: it is the resource.
    if (e.data) {
        std::memcpy(buffer, HandleData(e.data), std::min<size_t>(size_t(n), HandleGetSize(e.data)));
        return ResFail(0);
    }
    if (e.offset == kResNoOffset)
        return ResFail(kResNotFound);
    // Reads at most the entry's stored size. A failed read zeroes the whole buffer again and is
    // reported as not found.
    const int32_t err = ResReadContent(e.offset, buffer, std::min<uint32_t>(uint32_t(n), e.size));
    if (err)
        std::memset(buffer, 0, size_t(n));
    return ResFail(err ? kResNotFound : 0);
}

int32_t ResFileMarkChanged(Handle data)
{
    const int32_t i = ResFindOwner(data);
    if (i < 0)
        return ResFail(kResNotFound);
    ResState().table[size_t(i)].flags |= kResChanged;
    return ResFail(0);
}

int32_t ResFileSetFlags(Handle data, int32_t flags)
{
    const int32_t i = ResFindOwner(data);
    if (i < 0)
        return ResFail(kResNotFound);
    // A negative flags value changes nothing, so the call then only checks that some entry owns
    // the handle.
    if (flags >= 0)
        ResState().table[size_t(i)].flags = uint32_t(flags);
    return ResFail(0);
}

int32_t ResFileRelease(Handle data)
{
    if (!data || !ResHasTable())
        return ResFail(kResReleaseFailed);
    std::vector<ResEntry>& table = ResState().table;
    const int32_t i = ResFindOwner(data);
    // A handle no entry owns is still freed below and reported as success.
    if (i >= 0) {
        // A resource never written has nothing left once its data is gone:
        // keeping its entry would promise data the file does not have.
        if (table[size_t(i)].offset == kResNoOffset) {
            table.erase(table.begin() + i);
        } else {
            // A written resource keeps its entry and can be loaded again from the file. Resetting
            // the flags to kResOnDisk drops any kResChanged mark along with the data.
            table[size_t(i)].data = nullptr;
            table[size_t(i)].flags = kResOnDisk;
        }
    }
    HandleFree(data);
    return ResFail(0);
}
