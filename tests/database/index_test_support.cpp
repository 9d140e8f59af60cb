/*
 * Test helpers for an index file kept in a temporary directory. IndexFixture owns the index and
 * collects every error it reports. It can read or overwrite the file's raw bytes, list entries in
 * either direction, and run the structure check. IndexImage builds index file bytes by hand: a
 * header page, then appended blocks whose entries are written little-endian.
 */
#include "index_test_support.h"

#include <gtest/gtest.h>

#include <fstream>

#include "db_test_util.h"

IndexFixture::IndexFixture(int32_t cacheBlocks) : index(cacheBlocks)
{
    hostPath = dir.file("cards.idx");
    PathRecordFromPosix(hostPath, &path);
    // The fixture passes itself as the context, so the lambda, which captures nothing, can cast it
    // back and store each report.
    index.SetErrorReporter(
        [](void* context, int16_t kind, int32_t number, int32_t position, const char* name) {
            static_cast<IndexFixture*>(context)->errors.push_back({kind, number, position, name});
        },
        this);
}

IndexEntry IndexFixture::Entry(const std::string& key, int32_t recordPosition, uint32_t sequence)
{
    IndexEntry entry{};
    entry.recordPosition = recordPosition;
    entry.sequence = sequence;
    // The entry starts zeroed, so copying at most size minus one bytes always leaves a terminator;
    // a longer key is cut.
    std::strncpy(entry.key, key.c_str(), sizeof entry.key - 1);
    return entry;
}

std::vector<uint8_t> IndexFixture::FileBytes() const { return ::FileBytes(hostPath); }

void IndexFixture::WriteFileBytes(const std::vector<uint8_t>& bytes) const { ::WriteFileBytes(hostPath, bytes); }

bool IndexFixture::FileExists() const { return std::ifstream(hostPath).good(); }

std::vector<std::pair<std::string, int32_t>> IndexFixture::Walk(bool backwards)
{
    std::vector<std::pair<std::string, int32_t>> out;
    // If the index cannot go to an end, as when it is empty, the walk returns no entries.
    if ((backwards ? index.GoLast() : index.GoFirst()) != 1)
        return out;
    IndexEntry entry{};
    while ((backwards ? index.GetPrev(&entry) : index.GetNext(&entry)) == 1)
        out.emplace_back(entry.key, entry.recordPosition);
    return out;
}

IndexCheckReport IndexFixture::Check(bool checkOrder)
{
    IndexCheckReport report;
    // EXPECT rather than ASSERT still returns the report, printing its problem text when the check
    // fails.
    EXPECT_TRUE(index.CheckStructure(checkOrder, &report)) << report.problem;
    return report;
}

IndexImage::IndexImage(int32_t levels) : bytes(size_t(kIndexHeaderPageSize), 0)
{
    PutI32LE(&bytes[idxb::kFirstChild], kIndexNoChild);
    PutI32LE(&bytes[idxh::kFreeList], kIndexNone);
    PutU32LE(&bytes[idxh::kNextSequence], 1000);
    PutU32LE(&bytes[idxh::kCleanMark], 1);
    PutU32LE(&bytes[idxh::kLevels], uint32_t(levels));
}

int32_t IndexImage::AddBlock()
{
    // A block's position is its byte offset in the image, which the block also stores in itself.
    const int32_t position = int32_t(bytes.size());
    bytes.resize(bytes.size() + kIndexBlockSize, 0);
    PutI32LE(&bytes[size_t(position) + idxb::kOwnPosition], position);
    SetFirstChild(position, kIndexNoChild);
    return position;
}

void IndexImage::Append(int32_t block, const std::string& key, int32_t recordPosition, uint32_t sequence,
                        int32_t child)
{
    // New entries go right after the bytes already used, and the used count then grows by the
    // entry's size for that key length.
    const int32_t used = Used(block);
    uint8_t* entry = &bytes[size_t(block + idxb::kEntries + used)];
    PutI32LE(entry + idxe::kChild, child);
    PutI32LE(entry + idxe::kRecordPosition, recordPosition);
    PutU32LE(entry + idxe::kSequence, sequence);
    std::memcpy(entry + idxe::kKey, key.c_str(), key.size() + 1);
    PutI32LE(&bytes[size_t(block) + idxb::kUsed], used + IndexEntrySize(int32_t(key.size())));
}
