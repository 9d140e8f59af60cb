/*
 * Checks SwapStore, a table of fixed-size record headers whose data handles can be written out to
 * the fixture's CTFileMng swap file and read back on demand. The fixture's Add appends a text
 * record and returns its new id, Record finds a header by scanning for an id, and Load relies on
 * LoadData leaving the loaded record current. Because the store and the tests share one swap file,
 * a test can spoil or truncate the file directly, through WriteAt or GetFileHandle, and then watch
 * how the store's loads react. The tests cover id numbering, where unloaded data lands, the
 * transfer and document formats, and lookups by id.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/byte_order.h"
#include "frames/record_header_format.h"
#include "frames/swap_store.h"
#include "frames_fixture.h"

namespace {

// Takes exactly HandleGetSize bytes, so the text needs no terminator and may hold zero bytes.
std::string Text(Handle h) { return std::string(reinterpret_cast<char*>(HandleData(h)), HandleGetSize(h)); }

// The handle is sized to the string and gets no terminator, so Text(MakeText(s)) gives back s.
Handle MakeText(const std::string& s)
{
    Handle h = HandleNew(uint32_t(s.size()));
    std::memcpy(HandleData(h), s.data(), s.size());
    return h;
}

class SwapStoreTest : public SwapTest {
protected:
    // Points at the base fixture's swap_, which already exists here because base members are built
    // before this one.
    SwapStore store_{kRecordHeaderSize, &swap_};

    // Returns the first header with the id, or nullptr when none has it; callers pass the result
    // straight to the Header accessors.
    const uint8_t* Record(uint16_t id)
    {
        for (int32_t i = 0; i < store_.Count(); ++i) {
            if (HeaderId(store_.RecordPtr(i)) == id)
                return store_.RecordPtr(i);
        }
        return nullptr;
    }
    // Inserting at Count() appends. False leaves the record without the keep mark that the kept
    // record in UnloadAllKeepsWhatTheMaskNames gets.
    uint16_t Add(const std::string& text) { return store_.InsertRecord(store_.Count(), MakeText(text), false); }
    // The text a record's data holds, loading it when needed.
    std::string Load(uint16_t id)
    {
        // EXPECT rather than ASSERT, so a failed load is reported and the test goes on.
        EXPECT_EQ(store_.LoadData(id, 0), 0);
        return Text(store_.DataHandle(store_.Current()));
    }
};

TEST_F(SwapStoreTest, IdsCountUpAndAfterTheWrapNeverRepeat)
{
    EXPECT_EQ(Add("a"), 1);
    EXPECT_EQ(Add("b"), 2);
    EXPECT_EQ(Add("c"), 3);
    // Ids now in use are 1 and 3.
    EXPECT_EQ(store_.DeleteById(2), 0);
    EXPECT_EQ(Add("d"), 4) << "an id is not reused before the counter wraps";

    // Near the top: the counter wraps to the lowest free id, then counts on
    // from there, stepping over every id still in use.
    store_.SetLastId(65534);
    // LastId is 65534, so the next id is 65535, the top of the range.
    EXPECT_EQ(Add("e"), 65535);
    // Wrapped: the ids in use are 1, 3, 4 and 65535, so the lowest free one is 2.
    EXPECT_EQ(Add("f"), 2);
    // Counting on from 2 skips 3 and 4, which are taken, and lands on 5.
    EXPECT_EQ(Add("g"), 5);
    EXPECT_EQ(Add("h"), 6);
    // Pairwise check that no two records share an id.
    std::vector<uint16_t> seen;
    for (int32_t i = 0; i < store_.Count(); ++i) {
        const uint16_t id = HeaderId(store_.RecordPtr(i));
        for (uint16_t s : seen)
            EXPECT_NE(s, id);
        seen.push_back(id);
    }
}

TEST_F(SwapStoreTest, AShrinkingRecordKeepsItsPlaceAndAGrowingOneMoves)
{
    // Ten bytes, written from the start of the empty swap file on unload.
    const uint16_t id = Add("0123456789");
    ASSERT_EQ(store_.UnloadData(id), 0);
    const uint32_t first = HeaderPosition(Record(id));
    // After an unload only kRecCopied remains; the loaded bit is gone.
    EXPECT_EQ(HeaderFlags(Record(id)), kRecCopied);

    ASSERT_EQ(store_.LoadData(id, 0), 0);
    Handle h = store_.DataHandle(store_.Current());
    HandleResize(h, 4);
    // Without this mark the unload would skip the write, as AnUnchangedRecordIsNotWrittenAgain
    // shows.
    store_.MarkChanged(id, false);
    ASSERT_EQ(store_.UnloadData(id), 0);
    EXPECT_EQ(HeaderPosition(Record(id)), first);
    EXPECT_EQ(HeaderSize(Record(id)), 4u);
    // 4 of the 10 bytes are rewritten in place, and the 6 left over become one free stretch.
    EXPECT_EQ(swap_.FreeCount(), 1);

    EXPECT_EQ(Load(id), "0123");
    h = store_.DataHandle(store_.Current());
    HandleResize(h, 30);
    store_.MarkChanged(id, false);
    ASSERT_EQ(store_.UnloadData(id), 0);
    // 30 bytes do not fit the 4-byte place, so the data moves elsewhere in the file.
    EXPECT_NE(HeaderPosition(Record(id)), first);
    EXPECT_EQ(HeaderSize(Record(id)), 30u);
}

TEST_F(SwapStoreTest, AnUnchangedRecordIsNotWrittenAgain)
{
    const uint16_t id = Add("same");
    ASSERT_EQ(store_.UnloadData(id), 0);
    // Remembered so the test can show that the second unload does not grow the file.
    const uint32_t length = swap_.GetFileSize();
    // Spoil the swap copy: an unload that wrote would repair it.
    ASSERT_EQ(swap_.WriteAt(HeaderPosition(Record(id)), 4, "XXXX"), 0);
    // The load reads the spoiled bytes, which proves the data comes from the swap copy.
    EXPECT_EQ(Load(id), "XXXX");
    ASSERT_EQ(store_.UnloadData(id), 0);
    EXPECT_EQ(Load(id), "XXXX");
    EXPECT_EQ(swap_.GetFileSize(), length);
}

TEST_F(SwapStoreTest, UnloadAllKeepsWhatTheMaskNames)
{
    // True gives this record the kRecKeep mark, so UnloadAll(kRecKeep) passes it over.
    const uint16_t kept = store_.InsertRecord(0, MakeText("k"), true);
    const uint16_t plain = Add("p");
    EXPECT_EQ(store_.UnloadAll(kRecKeep), 0);
    EXPECT_TRUE(HeaderHas(Record(kept), kRecLoaded));
    EXPECT_FALSE(HeaderHas(Record(plain), kRecLoaded));
    // UnloadAll leaves no record current, even though one record stays loaded.
    EXPECT_EQ(store_.CurrentIndex(), -1);
    // A mask of 0 spares nothing, so the kept record goes out as well.
    EXPECT_EQ(store_.UnloadAll(0), 0);
    EXPECT_FALSE(HeaderHas(Record(kept), kRecLoaded));
    EXPECT_EQ(Load(kept), "k");
}

TEST_F(SwapStoreTest, LookupsThatFindNothing)
{
    const uint16_t a = Add("a");
    Add("b");
    ASSERT_EQ(store_.FindById(a), 0);
    // Id 0 is never looked up: the result is -1 and the current record stays as it was.
    EXPECT_EQ(store_.FindById(0), -1);
    EXPECT_EQ(store_.CurrentIndex(), 0) << "id 0 leaves the current record";
    EXPECT_EQ(store_.FindById(77), -1);
    EXPECT_EQ(store_.CurrentIndex(), -1) << "an absent id leaves no record current";
    // An index one past the last record is refused with 1.
    EXPECT_EQ(store_.SelectIndex(store_.Count(), 0), 1);
    EXPECT_EQ(store_.LoadData(77, 0), 1);
    EXPECT_EQ(store_.UnloadData(77), 1);
    EXPECT_EQ(store_.DeleteById(77), 1);

    // An empty store has no record 0 to read.
    SwapStore empty(kRecordHeaderSize, &swap_);
    uint8_t header[kRecordHeaderSize];
    // Filling with 0xAB first shows that GetRecord really wrote the zeros that follow.
    std::memset(header, 0xAB, sizeof header);
    empty.GetRecord(-1, header);
    for (uint8_t b : header)
        EXPECT_EQ(b, 0);
}

TEST_F(SwapStoreTest, ProtocolCodes)
{
    const uint16_t id = Add("x");
    // A store with no swap file still takes a header through InitRecord and Attach.
    SwapStore noSwap(kRecordHeaderSize, nullptr);
    uint8_t header[kRecordHeaderSize];
    noSwap.InitRecord(header);
    noSwap.Attach(header);
    EXPECT_EQ(noSwap.SwapIn(0), kStoreNoSwap);
    EXPECT_EQ(noSwap.SwapOut(), kStoreNoSwap);
    CTFileMng closed;
    SwapStore notOpen(kRecordHeaderSize, &closed);
    notOpen.Attach(header);
    // A CTFileMng that was never opened gives a code different from having no file at all.
    EXPECT_EQ(notOpen.SwapIn(0), kStoreSwapNotOpen);
    EXPECT_EQ(notOpen.SwapOut(), kStoreSwapNotOpen);
    // A record that was never written out has no copy to load.
    ASSERT_GE(store_.FindById(id), 0);
    uint8_t copy[kRecordHeaderSize];
    std::memcpy(copy, store_.Current(), sizeof copy);
    // Clearing the flags on a copy leaves the store's own header untouched. The copy is a local
    // array, so it is detached before the test ends.
    SetHeaderFlags(copy, 0);
    store_.Attach(copy);
    EXPECT_EQ(store_.SwapIn(0), kStoreNoCopy);
    store_.Detach();
}

TEST_F(SwapStoreTest, ARecordWhoseSwapCopyIsShortDoesNotLoad)
{
    const uint16_t id = Add("0123456789");
    ASSERT_EQ(store_.UnloadData(id), 0);
    // The file now holds 4 of the record's 10 bytes.
    ASSERT_EQ(FileSetSize(swap_.GetFileHandle(), 4), 0);
    EXPECT_EQ(store_.LoadData(id, 0), 1);
    EXPECT_FALSE(HeaderHas(Record(id), kRecLoaded));
    // A failed load leaves no half-filled handle behind.
    EXPECT_EQ(store_.DataHandle(Record(id)), nullptr);
}

// A record too large to read on trust is measured against the file first:
// held whole, even at the very start and end of the file, it loads; cut
// short by a byte, it does not.
TEST_F(SwapStoreTest, ALargeRecordLoadsOnlyWhileTheFileHoldsItWhole)
{
    const std::string text(100000, 'x');
    const uint16_t id = Add(text);
    ASSERT_EQ(store_.UnloadData(id), 0);
    // The only record in the file, so it starts at 0 and ends exactly at the end of the file.
    ASSERT_EQ(HeaderPosition(Record(id)), 0u);
    ASSERT_EQ(swap_.GetFileSize(), text.size());
    EXPECT_EQ(Load(id), text);
    ASSERT_EQ(store_.UnloadData(id), 0);
    // One byte short of the record's end.
    ASSERT_EQ(FileSetSize(swap_.GetFileHandle(), uint32_t(text.size() - 1)), 0);
    EXPECT_EQ(store_.LoadData(id, 0), 1);
    EXPECT_FALSE(HeaderHas(Record(id), kRecLoaded));
}

TEST_F(SwapStoreTest, TransferFormatRoundTripAndATruncatedFile)
{
    const uint16_t id = Add("moved text");
    // Flags are changed directly on the header, and the 0xA0 layout bits are then checked on the
    // other side of the round trip.
    store_.MarkChanged(id, false);
    SetHeaderFlags(store_.RecordPtr(0), uint8_t(HeaderFlags(store_.RecordPtr(0)) | 0xA0));
    ScratchFile file(dir_, "transfer");
    ASSERT_EQ(store_.WriteRecordTo(file.get(), id), 0);
    const std::vector<uint8_t> bytes = file.Bytes();
    // 30 bytes: a 20-byte header followed by the 10 text bytes.
    ASSERT_EQ(bytes.size(), 30u);
    EXPECT_EQ(GetU32LE(bytes.data()), 0u) << "no pointer in a file";
    EXPECT_EQ(GetU32LE(bytes.data() + 8), 10u);
    EXPECT_EQ(GetU32LE(bytes.data() + 12), 20u);
    EXPECT_EQ(std::string(bytes.begin() + 20, bytes.end()), "moved text");

    SwapStore other(kRecordHeaderSize, &swap_);
    uint16_t newId = 0;
    FileSeek(file.get(), kSeekStart, 0);
    ASSERT_EQ(other.ReadRecordFrom(file.get(), &newId), 0);
    // The receiving store is empty, so the record gets id 1, whatever id it had in store_.
    EXPECT_EQ(newId, 1);
    ASSERT_EQ(other.LoadData(newId, 0), 0);
    EXPECT_EQ(Text(other.DataHandle(other.Current())), "moved text");
    EXPECT_EQ(HeaderFlags(other.Current()) & kRecLayoutBits, 0xA0);

    // Cut inside the data, or with a size the file cannot hold: nothing is
    // added.
    file.Put(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 25));
    // 25 bytes stop 5 bytes into the text.
    EXPECT_NE(other.ReadRecordFrom(file.get(), &newId), 0);
    std::vector<uint8_t> huge = bytes;
    // A size of 0xFFFFFFF0 in a 30-byte file has to be refused before anything is read for it.
    PutU32LE(huge.data() + 8, 0xFFFFFFF0);
    file.Put(huge);
    EXPECT_NE(other.ReadRecordFrom(file.get(), &newId), 0);
    // Both bad reads leave the one record from the good read alone.
    EXPECT_EQ(other.Count(), 1);
}

TEST_F(SwapStoreTest, CopyRecordsDuplicatesDataAndLayoutBits)
{
    Add("one");
    Add("two");
    SetHeaderFlags(store_.RecordPtr(1), uint8_t(HeaderFlags(store_.RecordPtr(1)) | 0x40));
    SwapStore copy(kRecordHeaderSize, &swap_);
    // Source indexes 0 through 1, both ends included, as the count of 2 shows.
    EXPECT_EQ(copy.CopyRecords(&store_, 0, 1, 0), 0);
    ASSERT_EQ(copy.Count(), 2);
    ASSERT_EQ(copy.SelectIndex(1, 0), 0);
    EXPECT_EQ(Text(copy.DataHandle(copy.Current())), "two");
    EXPECT_EQ(HeaderFlags(copy.Current()) & 0x40, 0x40);
    // The copy's data is separate: the source still loads its own first record.
    EXPECT_EQ(Load(1), "one") << "the source keeps its own data";
}

TEST_F(SwapStoreTest, DocumentSectionReadKeepsTheStoreWhenTheFileIsShort)
{
    Add("alpha");
    Add("beta");
    ASSERT_EQ(store_.UnloadAll(0), 0);
    ScratchFile doc(dir_, "doc");
    ASSERT_EQ(store_.WriteStore(doc.get(), -1), 0);
    EXPECT_EQ(store_.WindowPosition(), 0u);
    // Two headers of 20 bytes each. Only headers go into the document, since the data already sits
    // in the swap file.
    EXPECT_EQ(store_.WindowSize(), 40u);

    SwapStore read(kRecordHeaderSize, &swap_);
    ASSERT_EQ(read.ReadStore(doc.get(), 0, 40), 0);
    EXPECT_EQ(read.Count(), 2);
    // The highest id read is 2, so new records start at 3.
    EXPECT_EQ(read.NextId(), 3) << "a store read from a document continues after its highest id";
    // The records come back unloaded and point at their swap copies.
    EXPECT_EQ(HeaderFlags(read.RecordPtr(0)), kRecCopied);

    SwapStore refused(kRecordHeaderSize, &swap_);
    refused.NewRecord(false);
    // A window far longer than the document is refused.
    EXPECT_EQ(refused.ReadStore(doc.get(), 0, 0x7FFFFF00), kStoreDocRead);
    // The window runs from 30 to 50, past the 40-byte end.
    EXPECT_EQ(refused.ReadStore(doc.get(), 30, 20), kStoreDocRead);
    // A refused read keeps the record the store had before.
    EXPECT_EQ(refused.Count(), 1);
}

// Lookups by id are kept ready between edits; whatever happened to the
// records, they must find what reading the records in order finds, the
// first record with the id, also where a damaged file repeats ids.
TEST_F(SwapStoreTest, LookupByIdFindsTheFirstRecordWithTheIdAfterEveryEdit)
{
    // The reference answer: a straight scan in order, with id 0 never found.
    auto firstInOrder = [](SwapStore& store, uint16_t id) {
        for (int32_t i = 0; id != 0 && i < store.Count(); ++i) {
            if (HeaderId(store.RecordPtr(i)) == id)
                return i;
        }
        return -1;
    };
    // The id the edit put at risk is looked up first: any lookup may
    // happen to refresh what the store keeps.
    auto agrees = [&](SwapStore& store, const char* after, uint16_t atRisk) {
        EXPECT_EQ(store.FindById(atRisk), firstInOrder(store, atRisk)) << "id " << atRisk << " after " << after;
        for (uint32_t id = 0; id <= 12; ++id) {
            EXPECT_EQ(store.FindById(uint16_t(id)), firstInOrder(store, uint16_t(id))) << "id " << id << " after " << after;
        }
    };
    // Changes an id by copying the header out, editing it and putting it back.
    auto setId = [&](int32_t index, uint16_t id) {
        uint8_t header[kRecordHeaderSize];
        store_.GetRecord(index, header);
        SetHeaderId(header, id);
        store_.PutRecord(index, header);
    };
    // The ids in the comments are the records' in order.
    for (const char* text : {"a", "b", "c", "d", "e", "f"})
        Add(text);
    agrees(store_, "adding", 1);
    setId(4, 2);
    setId(5, 3);  // 1 2 3 4 2 3
    agrees(store_, "repeating ids", 2);
    EXPECT_EQ(store_.FindById(2), 1) << "the first of two records with one id";
    EXPECT_EQ(store_.InsertRecord(0, MakeText("g"), false), 7);  // 7 1 2 3 4 2 3
    agrees(store_, "inserting in front", 7);
    setId(0, 3);  // 3 1 2 3 4 2 3
    agrees(store_, "giving a record an id that comes later", 3);
    setId(5, 4);  // 3 1 2 3 4 4 3
    ASSERT_EQ(store_.DeleteById(1), 0);  // 3 2 3 4 4 3
    agrees(store_, "deleting in front of a repeated id", 4);
    ASSERT_EQ(store_.DeleteById(2), 0);  // 3 3 4 4 3
    // The ids are 3 3 4 4 3, and the first 3 is "g", which was inserted in front.
    EXPECT_EQ(Load(3), "g");

    // The second of two records with one id trades places with the first
    // record.
    std::vector<uint8_t> first(kRecordHeaderSize), moved(kRecordHeaderSize);
    // Headers are swapped in raw, which moves "e" (id 4) to index 0 and "g" to index 3.
    store_.ReadAt(0, first.data());
    store_.ReadAt(3, moved.data());
    store_.WriteAt(0, moved.data());
    store_.WriteAt(3, first.data());  // 4 3 4 3 3
    agrees(store_, "moving records", 4);
    EXPECT_EQ(Load(4), "e");
    // Removes two records starting at index 0.
    store_.DeleteRange(0, 2);  // 4 3 3
    agrees(store_, "deleting a range", 4);

    // Reloaded from a document whose ids repeat.
    ASSERT_EQ(store_.UnloadAll(0), 0);
    ScratchFile doc(dir_, "doc");
    ASSERT_EQ(store_.WriteStore(doc.get(), -1), 0);
    std::vector<uint8_t> bytes = doc.Bytes();
    ASSERT_EQ(bytes.size(), 3 * kRecordHeaderSize);
    // Patches the saved ids of the second and third headers in place, giving the document a
    // repeated id.
    PutU16LE(bytes.data() + kRecordHeaderSize + kRecordIdOffset, 11);
    PutU16LE(bytes.data() + 2 * kRecordHeaderSize + kRecordIdOffset, 11);  // 4 11 11
    doc.Put(bytes);
    ASSERT_EQ(store_.ReadStore(doc.get(), 0, uint32_t(bytes.size())), 0);
    agrees(store_, "reloading", 11);

    // A borrowed array can change behind the store's back.
    Handle array = HandleNew(3 * kRecordHeaderSize);
    std::memset(HandleData(array), 0, 3 * kRecordHeaderSize);
    for (uint16_t i = 0; i < 3; ++i)
        SetHeaderId(HandleData(array) + i * kRecordHeaderSize, uint16_t(i + 1));
    // The record size comes from AdoptArray rather than the constructor.
    SwapStore borrowing(&swap_);
    borrowing.AdoptArray(array, kRecordHeaderSize);
    agrees(borrowing, "adopting", 3);
    // Written straight into the handle, without the store being told.
    SetHeaderId(HandleData(array), 3);
    agrees(borrowing, "the owner changed an id", 3);
    // The array is released before the test frees it, so the store never touches freed memory.
    borrowing.ReleaseArray();
    HandleFree(array);
}

}  // namespace
