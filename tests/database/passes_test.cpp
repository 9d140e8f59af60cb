#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "database/bulk_mail_tiers.h"
#include "database/db_host.h"
#include "database/match_predicates.h"
#include "database/record_file_format.h"
#include "database/record_key.h"
#include "db_test_util.h"
#include "foundation/byte_order.h"
#include "support/alert_capture.h"
#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

// A criteria block (the header from offset 222 on).
struct Criteria {
    uint8_t bytes[kDbHeaderSize - kCriteriaBase] = {};
    uint8_t* at(uint32_t headerOffset) { return bytes + (headerOffset - kCriteriaBase); }
    void text(uint32_t headerOffset, const char* value) { std::strcpy(reinterpret_cast<char*>(at(headerOffset)), value); }
    void query(int32_t field, uint8_t op, const char* value)
    {
        PutU16LE(at(dbh::kQueryField), uint16_t(field));
        *at(dbh::kQueryOperator) = op;
        text(dbh::kQueryValue, value);
    }
};

CardRecord& Record(CardRecord& r, const std::map<int32_t, std::string>& fields)
{
    r.Clear();
    for (const auto& [id, text] : fields)
        r.SetFieldText(id, text.c_str());
    return r;
}

// A query of a field by an operator, and whether the record matches it.
struct QueryCase {
    int32_t field;
    uint8_t op;
    const char* value;
    bool match;
};

void ExpectQueries(const CardRecord& r, std::initializer_list<QueryCase> cases)
{
    Criteria c;
    for (const QueryCase& k : cases) {
        c.query(k.field, k.op, k.value);
        EXPECT_EQ(QueryMatch(r, c.bytes), k.match) << int(k.op) << " " << k.value;
    }
}

TEST(MatchPredicates, QueryOperators)
{
    CardRecord r;
    Record(r, {{kFieldCity, "Portland"}, {kFieldState, "OR"}, {kFieldZipCode, "97211"}, {kFieldTitle, "   "}});
    ExpectQueries(r, {
        {kFieldCity, 0, "port", true},    {kFieldCity, 0, "Portlands", false}, {kFieldCity, 1, "LAND", true},
        {kFieldCity, 2, "tla", true},     {kFieldCity, 3, "tla", false},       {kFieldCity, 4, "Pa", true},
        {kFieldCity, 4, "Portland", false}, {kFieldCity, 4, "Port", true},     {kFieldCity, 4, "port", false},
        {kFieldCity, 5, "Portlandia", true}, {kFieldZipCode, 6, "5", true},   {kFieldZipCode, 7, "5", false},
        {kFieldZipCode, 8, "4", true},    {kFieldZipCode, 9, "4", false},      {kFieldTitle, 10, "", true},
        {kFieldCompany, 10, "", true},    {kFieldCity, 11, "", true},          {kFieldTitle, 11, "", false},
        {kFieldCity, 12, "nothing", true}, {999, 10, "", true},
    });
}

TEST(MatchPredicates, FindValuesSearchAndCombinedCriteria)
{
    CardRecord r;
    Record(r, {{kFieldFirstName, "Anna"}, {kFieldLastName, "M\xFCller"}, {kFieldCustom6, "vip"}});
    Criteria c;
    EXPECT_TRUE(FindOneMatch(r, c.bytes, true));  // no values: everything
    c.text(dbh::kSelectionValues + 1 * dbh::kFindValueSize, "\xFCLL");
    EXPECT_TRUE(FindOneMatch(r, c.bytes, true));
    EXPECT_TRUE(FindOneMatch(r, c.bytes, false));  // the Find One values are empty
    c.text(dbh::kSelectionValues, "bob");
    EXPECT_FALSE(FindOneMatch(r, c.bytes, true));
    c.text(dbh::kSelectionValues, "");

    c.text(dbh::kSearchText, "VIP");
    EXPECT_TRUE(SearchAllMatch(r, c.bytes, true));
    PutU16LE(c.at(dbh::kKeySearchField), kFieldFirstName);
    c.text(dbh::kKeyText, "an");
    EXPECT_TRUE(SearchAllMatch(r, c.bytes, false));

    PutU16LE(c.bytes, 12);  // find values and search over all fields
    EXPECT_TRUE(CriteriaMatch(r, c.bytes));
    c.text(dbh::kSearchText, "nowhere");
    EXPECT_FALSE(CriteriaMatch(r, c.bytes));
    // Slots without a terminator are read no further than their size.
    std::memset(c.at(dbh::kSearchText), 'v', dbh::kSearchTextSize);
    EXPECT_FALSE(SearchAllMatch(r, c.bytes, true));
}

// Find, query and search fold every letter the code page has in two
// cases, as A-Z; signs and the letters without a capital stay themselves,
// and "greater" and "less" still compare bytes.
TEST(MatchPredicates, AccentedLettersMatchInEitherCase)
{
    CardRecord r;
    // "Übel", "MÜLLER", "Ústí", "ŠŒŽŸ", "Größe 3×4"
    Record(r, {{kFieldFirstName, "\xDC" "bel"}, {kFieldLastName, "M\xDCLLER"}, {kFieldCity, "\xDAst\xED"},
               {kFieldCompany, "\x8A\x8C\x8E\x9F"}, {kFieldTitle, "Gr\xF6\xDF" "e 3\xD7" "4"}});
    ExpectQueries(r, {
        {kFieldFirstName, 0, "\xFC" "bel", true},   // übel
        {kFieldLastName, 0, "m\xFCller", true},     // müller
        {kFieldLastName, 1, "\xFCller", true},
        {kFieldCity, 0, "\xFAst\xED", true},       // ústí
        {kFieldCity, 2, "ST\xCD", true},            // STÍ
        {kFieldCity, 3, "ST\xCD", false},
        {kFieldCompany, 0, "\x9A\x9C\x9E\xFF", true},  // šœžÿ
        {kFieldTitle, 2, "GR\xD6\xDF" "E", true},  // GRÖßE: ß has no capital
        {kFieldTitle, 2, "GR\xD6SSE", false},
        {kFieldTitle, 2, "3\xF7" "4", false},       // ÷ is not ×
        {kFieldFirstName, 0, "\xFD" "bel", false},  // ý is not Ü
        {kFieldFirstName, 4, "\xFC", false},        // bytes: Ü (DC) < ü (FC)
        {kFieldFirstName, 5, "\xFC", true},
    });
    Criteria c;
    c.text(dbh::kSelectionValues + 1 * dbh::kFindValueSize, "\xFCll");  // LastName holds "üll"
    EXPECT_TRUE(FindOneMatch(r, c.bytes, true));
    c.text(dbh::kSearchText, "\xFA" "ST");
    EXPECT_TRUE(SearchAllMatch(r, c.bytes, true));
    PutU16LE(c.at(dbh::kKeySearchField), kFieldFirstName);
    c.text(dbh::kKeyText, "\xFC" "b");
    EXPECT_TRUE(SearchAllMatch(r, c.bytes, false));
}

TEST(MatchPredicates, CategoryModesAndInversion)
{
    uint8_t flags[15] = {};
    EXPECT_EQ(CategoryFilterMode(flags), 0);
    flags[1] = 1;
    EXPECT_EQ(CategoryFilterMode(flags), 1);
    EXPECT_EQ(CategoryMaskFromFlags(flags), 1);
    flags[3] = 1;
    EXPECT_EQ(CategoryFilterMode(flags), 3);
    EXPECT_EQ(CategoryMaskFromFlags(flags), 5);
    flags[1] = 0;
    EXPECT_EQ(CategoryFilterMode(flags), 2);
    flags[0] = 1;
    EXPECT_EQ(CategoryFilterMode(flags), 0);
    EXPECT_TRUE(CategoryFilterMatch(4, 2, 5));
    EXPECT_FALSE(CategoryFilterMatch(1, 2, 5));
    EXPECT_FALSE(CategoryFilterMatch(4, 3, 5));
    EXPECT_TRUE(CategoryFilterMatch(5, 3, 5));
    EXPECT_EQ(InvertCategoryBits(0xC005, 0xFFFF), 0xFFFA);
    EXPECT_EQ(ProgressStep(499), 0);
    EXPECT_EQ(ProgressStep(999), 100);
    EXPECT_EQ(ProgressStep(39999), 1000);
    EXPECT_EQ(ProgressStep(40000), 100);
}

TEST(RecordKey, SortFieldsWithSpacesAndBulkMailColumns)
{
    CardRecord r;
    Record(r, {{kFieldLastName, "smith"}, {kFieldState, "CALI"}, {kFieldZipCode, "12345"}, {kFieldFirstName, "ann"}});
    SortSpec order;
    order.fields[1] = kFieldState;
    order.fields[2] = kFieldFirstName;
    char key[kIndexKeySize];
    BuildIndexKey(r, order, key);
    EXPECT_STREQ(key, "Smith CALIann ");  // a full field gets no space
    order.bulkMail = 1;
    BuildIndexKey(r, order, key);
    EXPECT_STREQ(key, " 12345        CALI");
    order = SortSpec{};
    order.fields[0] = kFieldCustom1;
    r.SetFieldText(kFieldCustom1, std::string(255, 'q').c_str());
    BuildIndexKey(r, order, key);
    EXPECT_EQ(std::strlen(key), size_t(kIndexKeyMax));
    EXPECT_EQ(key[0], 'Q');
}

// The presort as a walk that starts over after every group, on a model of
// the index: the sorted set of (key, sequence).
std::vector<std::pair<std::string, int>> ReferencePresort(const std::vector<std::string>& keys, int mode)
{
    std::set<std::pair<std::string, int>> index;
    for (size_t i = 0; i < keys.size(); ++i)
        index.insert({keys[i], int(i)});
    auto retier = [&](auto pick, auto rekey) {
        std::vector<std::pair<std::string, int>> hit;
        for (const auto& e : index)
            if (e.first[0] == ' ' && pick(e.first))
                hit.push_back(e);
        for (auto& e : hit) {
            index.erase(e);
            index.insert({rekey(e.first), e.second});
        }
    };
    for (const std::pair<size_t, char>& pass : {std::pair<size_t, char>{5, '0'}, {3, '1'}}) {
        const size_t length = pass.first;
        const char tier = pass.second;
        bool again = true;
        while (again) {
            again = false;
            std::string run;
            int count = 0;
            for (const auto& e : index) {
                if (e.first[0] != ' ')
                    continue;
                const std::string prefix = e.first.substr(1, length);
                count = prefix == run ? count + 1 : 1;
                run = prefix;
                if (count == 10) {
                    retier([&](const std::string& k) { return k.substr(1, length) == run; },
                           [&](std::string k) { k[0] = tier; return k; });
                    again = true;
                    break;
                }
            }
        }
    }
    while (mode == 2) {
        auto first = std::find_if(index.begin(), index.end(), [](auto& e) { return e.first[0] == ' '; });
        if (first == index.end())
            break;
        const std::string state = first->first.substr(14, 2);
        int count = 0;
        for (const auto& e : index)
            count += e.first[0] == ' ' && e.first.substr(14, 2) == state;
        const bool large = count >= 10;
        retier([&](const std::string& k) { return k.substr(14, 2) == state; },
               [&](const std::string& k) {
                   std::string out(1, large ? '2' : '3');
                   if (large)
                       out.append(k, 14, 4).append(k, 1, 13);
                   else
                       out.append(k, 1, std::string::npos);
                   return out;
               });
    }
    std::vector<std::pair<std::string, int>> out;
    for (auto e : index) {
        if (e.first[0] == ' ')
            e.first[0] = '3';
        out.push_back(e);
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(BulkMailTiers, LinearTiersEqualTheWalkThatStartsOver)
{
    std::mt19937 random(5);
    const char* states[] = {"CA", "NY", "TX", "WA", "OR", "ME"};
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> keys;
        const int n = 50 + int(random() % 400);
        for (int i = 0; i < n; ++i) {
            char key[32];
            std::snprintf(key, sizeof key, " %03u%02u%-8s%-4s", unsigned(100 + random() % (round % 3 ? 8 : 40)),
                          unsigned(random() % 15), i % 7 ? "" : "-1234", states[random() % 6]);
            keys.push_back(key);
        }
        for (int mode = 1; mode <= 2; ++mode) {
            std::vector<std::string> linear = keys;
            AssignBulkMailTiers(linear, mode);
            std::vector<std::pair<std::string, int>> got;
            for (size_t i = 0; i < linear.size(); ++i)
                got.push_back({linear[i], int(i)});
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, ReferencePresort(keys, mode)) << "round " << round << " mode " << mode;
        }
    }
}

class PassesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(db.Create(DbPath(dir.file("p.dqx")))); }
    DataFile& data() { return db.Data(); }
    int32_t Add(const std::map<int32_t, std::string>& fields, uint16_t categories = 0)
    {
        FillCurrent(data(), fields);
        data().Current().SetCategories(categories);
        return data().AddRecord(false, true);
    }
    int32_t Select(const uint8_t* flags, Criteria& c) { return data().BuildSelection(flags, c.bytes); }
    int32_t SelectAll()
    {
        Criteria none;
        return Select(all, none);
    }
    void SortForBulkMail()
    {
        SortSpec order;
        order.bulkMail = 1;
        data().SetSortSpec(order);
    }
    // The index's keys at the places start as given.
    void ExpectKeysStart(const std::vector<std::pair<size_t, std::string>>& starts)
    {
        std::vector<std::string> keys;
        DbIndexEntry e;
        data().Index().GoFirst();
        while (data().Index().GetNext(&e) == 1)
            keys.push_back(e.key);
        for (const auto& [at, start] : starts) {
            ASSERT_LT(at, keys.size());
            EXPECT_EQ(keys[at].substr(0, start.size()), start) << at;
        }
    }
    // Goes to the record at `position` in index order, then one step on: the
    // step must land on the record it reports. Gives both records' fields.
    using Step = std::pair<std::string, std::string>;
    Step StepFrom(int32_t position, int32_t hereField, int32_t nextField)
    {
        EXPECT_GE(data().GotoRecord(position, true, true), 0);
        std::string here = FieldOf(data().Current(), hereField);
        const int32_t moved = data().MoveBy(true, 1, true, true);
        EXPECT_EQ(moved, data().CurrentOffset());
        return {here, FieldOf(data().Current(), nextField)};
    }

    TempDir dir;
    AlertCapture capture;
    DatabaseSession db;
    uint8_t all[15] = {1};
};

TEST_F(PassesTest, SelectionIndexesLiveRecordsAndCountsTheRest)
{
    int32_t offsetOfTwo = -1;
    for (int n = 0; n < 20; ++n) {
        const int32_t offset = Add(SampleFields(n), uint16_t(n % 4));
        if (n == 2)
            offsetOfTwo = offset;
    }
    data().SetCurrentAndRead(offsetOfTwo, -1, true, true);
    ASSERT_EQ(data().DeleteRecord(true), 1);
    Criteria none;
    ASSERT_EQ(SelectAll(), 1);
    EXPECT_EQ(data().GetLiveCount(), 19);
    EXPECT_EQ(data().GetDeletedCount(), 1);
    EXPECT_EQ(data().GetStoredCount(), 20);
    EXPECT_EQ(data().CurrentPosition(), 0);

    uint8_t selected[15] = {0, 1};
    Select(selected, none);
    EXPECT_EQ(data().GetLiveCount(), 10);  // categories 1 and 3
    Criteria query;
    PutU16LE(query.bytes, 3);
    query.query(kFieldState, 0, "ca");
    Select(all, query);
    EXPECT_EQ(data().GetLiveCount(), 5);
}

TEST_F(PassesTest, FindRunsInThreeDirectionsAndStopsAtTheEnds)
{
    for (int n = 0; n < 7; ++n)
        Add(SampleFields(n));
    Criteria c;
    c.text(dbh::kFindValues + 1 * dbh::kFindValueSize, "o");  // LastName contains "o"
    // Adams, Brown, Jones, Mueller, Nguyen, Smith, Zoller
    EXPECT_EQ(data().FindRecords(kFindFromFirst, kFindValues, c.bytes), 1);
    EXPECT_EQ(data().FindRecords(kFindForward, kFindValues, c.bytes), 2);
    EXPECT_EQ(data().FindRecords(kFindForward, kFindValues, c.bytes), 6);
    EXPECT_EQ(data().FindRecords(kFindForward, kFindValues, c.bytes), -1);
    EXPECT_EQ(data().CurrentPosition(), 6);
    EXPECT_EQ(data().FindRecords(kFindBackward, kFindValues, c.bytes), 2);
    EXPECT_EQ(data().FindRecords(kFindBackward, kFindValues, c.bytes), 1);
    EXPECT_EQ(data().FindRecords(kFindBackward, kFindValues, c.bytes), -1);

    c.text(dbh::kKeyText, "n");
    EXPECT_EQ(data().FindRecords(kFindFromFirst, kFindKey, c.bytes), 4);  // Nguyen
    c.text(dbh::kKeyText, "zz");
    EXPECT_EQ(data().FindRecords(kFindFromFirst, kFindKey, c.bytes), -1);
    c.query(kFieldLastName, 1, "ith");
    EXPECT_EQ(data().FindRecords(kFindFromFirst, kFindQuery, c.bytes), 5);
}

TEST_F(PassesTest, IncrementalFindFollowsTheTypedPrefixes)
{
    Add({{kFieldLastName, "Smith"}, {kFieldFirstName, "Zed"}});
    Add({{kFieldLastName, "Smith"}, {kFieldFirstName, "Amy"}});
    Add({{kFieldLastName, "Smythe"}, {kFieldFirstName, "Amy"}});
    Add({{kFieldLastName, "Jones"}, {kFieldFirstName, "Amy"}});
    TypedEntries typed;
    typed.typed[1] = 1;
    std::strcpy(typed.texts[1], "sm");
    EXPECT_EQ(data().IncrementalFind(typed, true), 1);
    typed.typed[0] = 1;
    std::strcpy(typed.texts[0], "a");
    EXPECT_EQ(data().IncrementalFind(typed, true), 2);
    std::strcpy(typed.texts[0], "b");
    EXPECT_EQ(data().IncrementalFind(typed, true), -1);  // no Sm... Bob
    typed.typed[1] = 0;
    EXPECT_EQ(data().IncrementalFind(typed, true), -1);
    std::strcpy(typed.texts[0], "amy");
    EXPECT_EQ(data().IncrementalFind(typed, false), 0);  // Jones, Amy
}

// The index folds only A-Z in the first letter of its keys: a name that
// begins with an accented letter stands there in the case it was written
// in. The typed finds find it whatever the case of what was typed.
TEST_F(PassesTest, TypedFindsTakeAnAccentedFirstLetterInEitherCase)
{
    Add({{kFieldLastName, "Adams"}});
    Add({{kFieldLastName, "\xDC" "bel"}});            // Übel
    Add({{kFieldLastName, "\xDA" "st\xED"}});         // Ústí
    Add({{kFieldLastName, "\xE6r\xF8"}});             // ærø, written small
    Add({{kFieldLastName, "Zoller"}});
    const std::string full = "\xE9" + std::string(29, 'x');  // as long as a LastName is: no space in its key
    Add({{kFieldLastName, full}});
    ASSERT_EQ(SelectAll(), 1);
    // Key order: Adams, Zoller, Ústí, Übel, ærø, éxx…x.
    TypedEntries typed;
    typed.typed[1] = 1;
    struct Case {
        const char* text;
        int32_t position;
    } cases[] = {{"\xFC" "b", 3}, {"\xDC" "BEL", 3}, {"\xFA" "st", 2}, {"\xC6R\xD8", 4}, {"\xE6r", 4},
                 {"zo", 1},       {"ad", 0},          {"\xFC" "x", -1}};
    Criteria c;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        std::strcpy(typed.texts[1], k.text);
        EXPECT_EQ(data().IncrementalFind(typed, true), k.position);
        c.text(dbh::kKeyText, k.text);
        if (k.position >= 0) {
            EXPECT_EQ(data().FindRecords(kFindFromFirst, kFindKey, c.bytes), k.position);
        }
    }
    const std::string fullTyped = "\xC9" + std::string(29, 'X');
    c.text(dbh::kKeyText, fullTyped.c_str());
    EXPECT_EQ(data().FindRecords(kFindFromFirst, kFindKey, c.bytes), 5);
    // A text no key starts lands where it would go in capitals, as before.
    c.text(dbh::kKeyText, "\xFC" "x");
    EXPECT_EQ(data().FindRecords(kFindFromFirst, kFindKey, c.bytes), 4);
    c.text(dbh::kKeyText, "b");
    EXPECT_EQ(data().FindRecords(kFindFromFirst, kFindKey, c.bytes), 1);
}

// A key text slot without a terminator is read no further than its size.
TEST_F(PassesTest, FindKeyReadsAnUnterminatedKeyTextToItsSize)
{
    SortSpec order;
    order.fields[0] = kFieldCustom1;
    data().SetSortSpec(order);
    Add({{kFieldCustom1, "Adams"}});
    Add({{kFieldCustom1, "\xDC" "bel"}});
    Add({{kFieldCustom1, "\xE9" + std::string(63, 'x') + "ab"}});
    ASSERT_EQ(SelectAll(), 1);
    Criteria c;
    const std::string slot = "\xC9" + std::string(63, 'X') + "Z";  // Z stands in the terminator's place
    std::memcpy(c.at(dbh::kKeyText), slot.data(), dbh::kKeyTextSize);
    EXPECT_EQ(data().FindRecords(kFindFromFirst, kFindKey, c.bytes), 2);
}

TEST_F(PassesTest, CategoriesChangeOnlyTheMaskedBitsOfTheSelection)
{
    const int32_t in = Add({{kFieldLastName, "In"}}, 0x0011);
    const int32_t out = Add({{kFieldLastName, "Out"}}, 0x0002);
    uint8_t selected[15] = {0, 1};
    Criteria none;
    Select(selected, none);
    ASSERT_EQ(data().GetLiveCount(), 1);
    uint8_t flags[15] = {0, 1, 0, 1};  // categories 0 and 2
    ASSERT_EQ(data().ChangeCategories(flags, kCategoriesInvert), 1);
    CardRecord r;
    data().ReadRecordAt(in, &r, 0);
    EXPECT_EQ(r.GetCategories(), 0x0014);
    data().ReadRecordAt(out, &r, 0);
    EXPECT_EQ(r.GetCategories(), 0x0002);
    SelectAll();
    data().ChangeCategories(flags, kCategoriesSet);
    data().ReadRecordAt(out, &r, 0);
    EXPECT_EQ(r.GetCategories(), 0x0007);
    data().ChangeCategories(flags, kCategoriesReset);
    data().ReadRecordAt(out, &r, 0);
    EXPECT_EQ(r.GetCategories(), 0x0002);
}

TEST_F(PassesTest, DuplicatesGoWhateverTheirCategoriesAndTheFirstOfEachStays)
{
    const int32_t first = Add({{kFieldLastName, "Smith"}, {kFieldFirstName, "Amy"}}, 1);
    Add({{kFieldLastName, "Jones"}, {kFieldFirstName, "Amy"}});
    Add({{kFieldLastName, "Smith"}, {kFieldFirstName, "Amy"}}, 2);
    Add({{kFieldLastName, "Smith"}, {kFieldFirstName, "Amy"}, {kFieldCity, "Austin"}});
    Add({{kFieldLastName, "Jones"}, {kFieldFirstName, "Amy"}});
    Add({{kFieldLastName, "Jones"}, {kFieldFirstName, "Amy"}});
    ASSERT_EQ(SelectAll(), 1);
    EXPECT_EQ(data().DeleteDuplicateRecords(), 3);
    EXPECT_EQ(data().GetLiveCount(), 3);
    EXPECT_EQ(data().GetDeletedCount(), 3);
    // The index lists exactly the records left.
    std::set<int32_t> listed;
    for (int32_t p = 0; p < data().GetLiveCount(); ++p) {
        ASSERT_GE(data().GotoRecord(p, false, false), 0);
        EXPECT_FALSE(data().IsCurrentRecordDeleted());
        listed.insert(data().CurrentOffset());
    }
    EXPECT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed.count(first), 1u);
    EXPECT_EQ(data().DeleteDuplicateRecords(), 0);
}

TEST_F(PassesTest, DuplicatesAreFoundAcrossCaseOfTheNameAndOnlyWhenEveryFieldIsEqual)
{
    // The index orders names without regard to the case of their first
    // letter, so a "smith" stands between two equal "Smith"s.
    Add({{kFieldLastName, "Smith"}, {kFieldFirstName, "Amy"}});
    Add({{kFieldLastName, "smith"}, {kFieldFirstName, "Amy"}});
    Add({{kFieldLastName, "Smith"}, {kFieldFirstName, "Amy"}});
    Add({{kFieldLastName, "smith"}, {kFieldFirstName, "Amy"}});
    ASSERT_EQ(SelectAll(), 1);
    EXPECT_EQ(data().DeleteDuplicateRecords(), 2);
    EXPECT_EQ(data().GetLiveCount(), 2);

    // A record that differs from another in any one of fields 0 to 23 alone
    // is not a duplicate; only the exact copy goes.
    std::map<int32_t, std::string> base;
    for (int32_t id = 0; id < kBodyFieldCount; ++id)
        base[id] = id == kFieldLastName ? "Lee" : "v";
    int32_t pointAt = -1;
    for (int32_t id = 0; id < kBodyFieldCount; ++id) {
        std::map<int32_t, std::string> other = base;
        other[id] = id == kFieldLastName ? "lee" : "w";
        const int32_t at = Add(other);
        if (id == kFieldDeliveryPoint) {
            // The program makes the delivery point from the address; only a
            // file written elsewhere differs there alone.
            CardRecord r;
            data().ReadRecordAt(at, &r, 0);
            ASSERT_EQ(r.GetFieldLength(id), 2);
            pointAt = at + int32_t(r.FieldBody(id) - r.Image());
        }
    }
    Add(base);
    Add(base);
    db.Close();
    {
        std::fstream file(dir.file("p.dqx"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(pointAt);
        file.put('8');
    }
    ASSERT_TRUE(db.Open(DbPath(dir.file("p.dqx"))));
    ASSERT_EQ(SelectAll(), 1);
    EXPECT_EQ(data().DeleteDuplicateRecords(), 1);
    EXPECT_EQ(data().GetLiveCount(), 2 + kBodyFieldCount + 1);
}

// Names an import could not keep become "?": two people of different
// names are then equal in every field. They are kept and counted, and the
// user is asked before anything goes; "no" keeps every record.
TEST_F(PassesTest, DuplicatesEqualOnlyWithQuestionMarksAreKeptAndCounted)
{
    Add({{kFieldLastName, "??"}, {kFieldFirstName, "??"}});  // two Japanese names
    Add({{kFieldLastName, "??"}, {kFieldFirstName, "??"}});
    Add({{kFieldLastName, "???????"}, {kFieldFirstName, "?????"}, {kFieldCity, "Athens"}});  // sisters
    Add({{kFieldLastName, "???????"}, {kFieldFirstName, "?????"}, {kFieldCity, "Athens"}});
    Add({{kFieldLastName, "Smith"}, {kFieldCustom1, "Call?"}});
    Add({{kFieldLastName, "Smith"}, {kFieldCustom1, "Call?"}});
    Add({{kFieldLastName, "Smith"}, {kFieldCustom1, "Call"}});
    Add({{kFieldLastName, "Smith"}, {kFieldCustom1, "Call"}});
    Add({{kFieldLastName, "Smith"}, {kFieldCustom1, "Call"}});
    ASSERT_EQ(SelectAll(), 1);
    std::vector<DuplicateCounts> asked;
    DuplicateCounts counts;
    EXPECT_EQ(data().DeleteDuplicateRecords([&](const DuplicateCounts& c) { asked.push_back(c); return false; },
                                            &counts),
              0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].repeats, 2);
    EXPECT_EQ(asked[0].unsure, 3);
    EXPECT_EQ(counts.repeats, 2);
    EXPECT_FALSE(counts.stopped);
    EXPECT_EQ(data().GetLiveCount(), 9);
    EXPECT_EQ(data().GetDeletedCount(), 0);

    EXPECT_EQ(data().DeleteDuplicateRecords([](const DuplicateCounts&) { return true; }, &counts), 2);
    EXPECT_EQ(data().GetLiveCount(), 7);
    EXPECT_EQ(counts.unsure, 3);
    // Nothing left to delete: nobody is asked.
    asked.clear();
    EXPECT_EQ(data().DeleteDuplicateRecords([&](const DuplicateCounts& c) { asked.push_back(c); return true; },
                                            &counts),
              0);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(counts.repeats, 0);
    EXPECT_EQ(counts.unsure, 3);
    EXPECT_FALSE(counts.stopped);

    // A walk the user stops at once found nothing, and says it stopped.
    struct Stopping : DbHost {
        bool AbortRequested() override { return true; }
    } stopping;
    DbHost* previous = SetDbHost(&stopping);
    EXPECT_EQ(data().DeleteDuplicateRecords({}, &counts), 0);
    SetDbHost(previous);
    EXPECT_TRUE(counts.stopped);
    EXPECT_EQ(counts.unsure, 0);
}

TEST_F(PassesTest, BulkMailPresortTiersAndTheFirstClassMinimum)
{
    int n = 0;
    auto add = [&](const char* zip, int count) {
        for (int i = 0; i < count; ++i, ++n)
            Add({{kFieldZipCode, zip}, {kFieldState, "NY"}, {kFieldLastName, std::to_string(n)}});
    };
    add("12399", 1);
    add("12346", 9);
    add("12345", 10);
    add("55501", 479);  // groups of ten: all of them tier 0
    SortForBulkMail();
    SelectAll();
    EXPECT_EQ(data().GetLiveCount(), 0);  // 499 records
    EXPECT_EQ(capture.lastText(), "The number of records is less than 500.");

    add("77701", 1);
    SelectAll();
    ASSERT_EQ(data().GetLiveCount(), 500);
    ExpectKeysStart({{0, "012345"}, {10, "055501"}, {489, "112346"}, {498, "112399"}, {499, "377701"}});
    // Records stay reachable by their keys in bulk-mail order.
    EXPECT_EQ(StepFrom(498, kFieldZipCode, kFieldZipCode), Step("12399", "77701"));
}

// Bulk-mail postage is for US addresses: a record whose Country names
// another country comes last, outside the tiers, and is counted, however
// its postcode would group. No Country, or the United States, is at home.
TEST_F(PassesTest, BulkMailSetsAddressesAbroadApartAfterEveryTier)
{
    int n = 0;
    auto add = [&](const char* zip, const char* country, int count) {
        for (int i = 0; i < count; ++i, ++n)
            Add({{kFieldZipCode, zip}, {kFieldCountry, country}, {kFieldLastName, std::to_string(n)}});
    };
    add("02108", "", 5);
    add("02109", "USA", 3);
    add("02110", " united states ", 2);
    add("00-001", "Poland", 10);
    add("01067", "Germany", 20);
    add("0154", "Norway", 460);
    SortForBulkMail();
    ASSERT_EQ(SelectAll(), 1);
    ASSERT_EQ(data().GetLiveCount(), 500);
    EXPECT_EQ(data().BulkMailAbroad(), 490);
    // Boston's ten make a 3-digit group of their own.
    ExpectKeysStart({{0, "102108"}, {9, "102110"}, {10, "A00-001"}, {20, "A01067"}, {499, "A0154"}});
    // A record abroad is found by its key as any other.
    EXPECT_EQ(StepFrom(20, kFieldCountry, kFieldZipCode), Step("Germany", "01067"));
    // Without the bulk-mail order nothing is set apart.
    data().SetSortSpec(SortSpec{});
    ASSERT_EQ(SelectAll(), 1);
    EXPECT_EQ(data().BulkMailAbroad(), 0);
}

// The index answers a "starts with" query on the field it is ordered by.
// Whatever the spelling of the names and of the value, it selects what a
// pass over every record selects, in the same order with the same counts;
// once the file changed, or for any other query, the pass runs.
TEST_F(PassesTest, AQueryOnTheOrderedFieldSelectsWhatAPassOverTheFileWould)
{
    const char* const names[] = {"Williams", "williams", "WILLIAMS", "WiLLiams", "Williamson", "Will", "Wilde",
                                 "Wi",       "W",        "Willi\xE9", "Wil liams", "Walker",   "",     "Vail",
                                 "willIAMS", "O'Brien",  "Willa",    "WILL",       "wILLIAMS", "Wim",
                                 "\xDC" "bel", "\xFC" "bel", "\xDC" "BEL", "M\xFCller", "M\xDCLLER", "\xDF"};
    int n = 0;
    int32_t deleted = -1;
    for (int round = 0; round < 3; ++round) {
        for (const char* name : names) {
            auto fields = SampleFields(n++);
            fields[kFieldLastName] = name;
            FillCurrent(data(), fields);
            data().Current().SetNew(n % 9 == 0);
            const int32_t offset = data().AddRecord(false, true);
            if (round == 1 && std::string(name) == "Williams")
                deleted = offset;
        }
    }
    data().SetCurrentAndRead(deleted, -1, true, true);
    ASSERT_EQ(data().DeleteRecord(true), 1);
    auto selection = [&] {
        std::vector<std::string> seen;
        DbIndexEntry e;
        data().Index().GoFirst();
        while (data().Index().GetNext(&e) == 1)
            seen.push_back(std::string(e.key) + "|" + std::to_string(e.recordPosition) + "|" +
                           std::to_string(e.sequence));
        seen.push_back(std::to_string(data().GetLiveCount()) + " " + std::to_string(data().GetStoredCount()) + " " +
                       std::to_string(data().GetDeletedCount()) + " " + std::to_string(data().GetNewCount()));
        return seen;
    };
    for (const char* value :
         {"will", "WILLIAMS", "w", "wI", "williamsonx", "Willi\xE9", "Wil l", "will ", "zz", "o'b", "V",
          "\xFC" "bel", "\xDC", "m\xFC", "MILLI\xC9", "\xDF"}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(SelectAll(), 1);
        Criteria q;
        PutU16LE(q.bytes, 3);
        q.query(kFieldLastName, 0, value);
        ASSERT_EQ(Select(all, q), 1);
        EXPECT_TRUE(data().SelectionFromIndex());
        const auto found = selection();
        // The index now holds the selection only: the pass runs.
        ASSERT_EQ(Select(all, q), 1);
        EXPECT_FALSE(data().SelectionFromIndex());
        EXPECT_EQ(found, selection());
    }
    Criteria q;
    PutU16LE(q.bytes, 3);
    q.query(kFieldLastName, 0, "wil");
    SelectAll();
    AddSample(data(), n);
    Select(all, q);
    EXPECT_FALSE(data().SelectionFromIndex());
    SelectAll();
    q.query(kFieldFirstName, 0, "First");
    Select(all, q);
    EXPECT_FALSE(data().SelectionFromIndex());
    q.query(kFieldLastName, 2, "il");
    Select(all, q);
    EXPECT_FALSE(data().SelectionFromIndex());
}

// A selection builds its index in the file of the last one; closed, the
// file is the one a new index of the same selection would be.
TEST_F(PassesTest, AnIndexBuiltAgainInItsOwnFileClosesAsANewOneWould)
{
    for (int n = 0; n < 1500; ++n)
        AddSample(data(), n);
    SortSpec byZip;
    byZip.fields[0] = kFieldZipCode;
    byZip.fields[1] = kFieldFirstName;
    data().SetSortSpec(byZip);
    ASSERT_EQ(SelectAll(), 1);
    Criteria q;
    PutU16LE(q.bytes, 3);
    q.query(kFieldState, 0, "c");
    data().SetSortSpec(SortSpec{});
    ASSERT_EQ(Select(all, q), 1);
    ASSERT_EQ(data().GetLiveCount(), 375);
    PutU16LE(db.Header() + dbh::kPrefDeleteIndex, 0);
    db.Close();
    const std::string index = dir.file("p.idx");
    const std::string rebuilt = ReadFileBytes(index);
    ASSERT_GT(rebuilt.size(), 2064u);

    std::filesystem::remove(index);
    DataFile fresh;
    const PathRecord path = DbPath(dir.file("p.dqx"));
    ASSERT_EQ(fresh.Open(&path, kDbAccessReadWrite, kIndexModeCreate), 0);
    ASSERT_EQ(fresh.BuildSelection(all, q.bytes), 1);
    ASSERT_EQ(fresh.GetLiveCount(), 375);
    fresh.Index().AdvanceSequence();  // as a database's close marks the index it keeps
    fresh.Close(false, false);
    EXPECT_EQ(ReadFileBytes(index), rebuilt);
}

}  // namespace
