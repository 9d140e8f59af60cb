/*
 * Keeps the program-wide default preferences in one binary file in the program folder. The file
 * holds a version word, a fixed general block, a fixed tools block and a quick-card record,
 * followed by the quick card's data of variable length. Every block read and write first calls
 * EnsureDefPrefFile, which rebuilds the whole file from the built-in defaults when it is missing,
 * of another version or shorter than its fixed part. Reads fall back to the defaults on failure,
 * and writes overwrite one block in place at its fixed offset. The tools block and quick-card item
 * are also cached process-wide on first use, so StoreGlobalDefPrefs must run before
 * ReleaseGlobalDefPrefs to keep changes.
 */
#include "records/preferences.h"

#include <QLoggingCategory>
#include <cstring>

#include "foundation/byte_order.h"
#include "foundation/file_io.h"
#include "foundation/program_folder.h"
#include "foundation/win_error.h"
#include "graphics/quick_card_block.h"

namespace {

Q_LOGGING_CATEGORY(lcPrefs, "tessaline.prefs", QtWarningMsg)

constexpr const char* kDefPrefName = "QXDefPref";

// The general block's words that are not 0 by default.
struct PrefDefault {
    // Byte offset within the general block; DefPrefGeneralDefaults writes value there as a
    // little-endian word after zeroing the block.
    size_t at;
    uint32_t value;
};
// A general word with no entry here starts as 0 in a rebuilt file and after a failed read.
constexpr PrefDefault kGeneralDefaults[] = {
    {kPrefBlockVersion, kPrefVersion}, {kPrefScrollSpeed, 32},  {kPrefSmallCaps, 85},
    {kPrefSuperscript, 70},            {kPrefSubscript, 70},    {kPrefHorizontalUnit, 2},
    {kPrefVerticalUnit, 2},            {kPrefColour40, 0x0000FF00}, {kPrefGuideColour, 0x00FFFF21},
    {kPrefJustify, 1},                 {kPrefTextWrap, 1},      {kPrefPictureIntoDocument, 1},
    {kPrefQuoteStyle, 1},              {kPrefGuidesInBack, 1},  {kPrefPasteboardWidth, 100},
    {kPrefPasteboardHeight, 100},      {kPrefTabWidth, 20},     {kPrefWord96, 1},
    {kPrefWord104, 1},
};

std::string HostPath(const PathRecord& record) { return PathRecordToPosix(record); }

// Reads n bytes at position of the file; 0 or the code.
int32_t ReadAt(const PathRecord& path, uint32_t position, uint8_t* out, uint32_t n)
{
    FileHandle file = kNoFile;
    int32_t err = FileOpen(&path, kFileRead, &file);
    if (err != kErrNone)
        return err;
    err = FileSeek(file, kSeekStart, int32_t(position));
    if (err == kErrNone)
        err = FileRead(file, out, n);
    FileClose(file);
    return err;
}

int32_t WriteAt(const PathRecord& path, uint32_t position, const uint8_t* bytes, uint32_t n)
{
    FileHandle file = kNoFile;
    int32_t err = FileOpen(&path, kFileReadWrite, &file);
    if (err != kErrNone)
        return err;
    err = FileSeek(file, kSeekStart, int32_t(position));
    if (err == kErrNone)
        err = FileWrite(file, bytes, n);
    // A close error is returned only when the seek and write succeeded, so the first failure is
    // the one reported.
    const int32_t closed = FileClose(file);
    return err != kErrNone ? err : closed;
}

void EncodeQuickCardItem(const QuickCardItem& item, uint8_t* out)
{
    for (size_t i = 0; i < kQuickCardItemWords; ++i)
        PutU32LE(out + 4 * i, item.words[i]);
    // The data word is written after the loop, so the stored word holds the data's byte length, or
    // 0 without data, whatever the in-memory word holds; ReadDefPrefQuickCard relies on that
    // length to read the data back.
    PutU32LE(out + 4 * kQuickCardItemDataWord, item.data ? HandleGetSize(item.data) : 0);
}

// Writes a whole new file from the defaults.
int32_t RebuildDefPref(const PathRecord& path)
{
    // Zero-filled so any byte the default writers below leave alone is 0 in the new file.
    uint8_t head[kDefPrefDataAt] = {};
    PutU32LE(head + kDefPrefVersionAt, kPrefVersion);
    DefPrefGeneralDefaults(head + kDefPrefGeneralAt);
    DefPrefToolDefaults(head + kDefPrefToolsAt);
    QuickCardItem item;
    DefPrefQuickCardDefaults(&item);
    EncodeQuickCardItem(item, head + kDefPrefQuickCardAt);

    // Its result is not checked: a missing file is one of the cases that leads here, and creation
    // then starts from nothing.
    FileDelete(&path);
    FileHandle file = kNoFile;
    int32_t err = FileCreate(&path, kFileReadWrite, &file);
    if (err == kErrNone) {
        err = FileWrite(file, head, sizeof head);
        if (err == kErrNone && item.data && HandleGetSize(item.data))
            err = FileWrite(file, HandleData(item.data), HandleGetSize(item.data));
        const int32_t closed = FileClose(file);
        if (err == kErrNone)
            err = closed;
    }
    // The default data was needed only to fill the file, so it is freed on success and on failure
    // alike.
    QuickCardBlockFree(&item.data);
    return err;
}

// Each loaded flag says its member holds the file's block, or the defaults when reading failed.
struct GlobalPrefs {
    bool toolsLoaded = false;
    uint8_t tools[kToolPrefsSize] = {};
    bool quickCardLoaded = false;
    QuickCardItem quickCard;
};

GlobalPrefs& Globals()
{
    static GlobalPrefs globals;
    return globals;
}

}  // namespace

int32_t GetDefPrefPath(PathRecord* out)
{
    const int32_t err = GetProgramFolder(out);
    if (err != kErrNone)
        return err;
    std::strncpy(out->name, kDefPrefName, sizeof out->name - 1);
    out->extension[0] = 0;
    return kErrNone;
}

int32_t EnsureDefPrefFile()
{
    PathRecord path{};
    int32_t err = GetDefPrefPath(&path);
    if (err != kErrNone)
        return err;
    const bool present = FileExists(&path, 0) != 0;
    if (present) {
        FileHandle file = kNoFile;
        uint8_t version[4] = {};
        uint32_t size = 0;
        if (FileOpen(&path, kFileRead, &file) == kErrNone) {
            const bool read = FileRead(file, version, sizeof version) == kErrNone &&
                              FileGetSize(file, &size) == kErrNone;
            FileClose(file);
            // The version is read from the file's first four bytes. For example, a file of the
            // right version but one byte shorter than kDefPrefDataAt fails this test and is
            // rebuilt.
            if (read && GetU32LE(version) == kPrefVersion && size >= kDefPrefDataAt)
                return kErrNone;
        }
        // An open failure, a failed read, another version or a short file all fall through to a
        // rebuild, which replaces every stored value with the defaults.
        qCDebug(lcPrefs, " \n OLD PREF in file = %s \n", HostPath(path).c_str());
    } else {
        qCDebug(lcPrefs, " \n Not Present PREF in file = %s \n", HostPath(path).c_str());
    }
    return RebuildDefPref(path);
}

void DefPrefGeneralDefaults(uint8_t* general)
{
    std::memset(general, 0, kGeneralPrefsSize);
    for (const PrefDefault& d : kGeneralDefaults)
        PutU32LE(general + d.at, d.value);
}

void DefPrefToolDefaults(uint8_t* tools)
{
    for (size_t i = 0; i < kToolPrefsSize / 4; ++i) {
        // Words 0, 1, 3 to 11 and 15 to 19 start as 1; every other word of the tools block, such
        // as 2 or 12, starts as 0.
        const bool one = i <= 1 || (i >= 3 && i <= 11) || (i >= 15 && i <= 19);
        PutU32LE(tools + 4 * i, one ? 1 : 0);
    }
}

void DefPrefQuickCardDefaults(QuickCardItem* item)
{
    std::memset(item->words, 0, sizeof item->words);
    item->words[2] = 1;
    item->data = QuickCardBlockNew();
}

namespace {

// The path of a default-preferences file that is there and current.
int32_t CheckedDefPrefPath(PathRecord* path)
{
    // May rebuild the file, so a write to a stale or missing file lands in a fresh file of
    // defaults and only the written block keeps the caller's values.
    const int32_t err = EnsureDefPrefFile();
    return err != kErrNone ? err : GetDefPrefPath(path);
}

// A fixed block of the file; what cannot be read is wholly the defaults.
int32_t ReadDefPrefBlock(uint32_t at, uint8_t* out, uint32_t n, void (*defaults)(uint8_t*))
{
    PathRecord path{};
    int32_t err = CheckedDefPrefPath(&path);
    if (err == kErrNone)
        err = ReadAt(path, at, out, n);
    if (err != kErrNone)
        defaults(out);
    return err;
}

int32_t WriteDefPrefBlock(uint32_t at, const uint8_t* bytes, uint32_t n)
{
    PathRecord path{};
    const int32_t err = CheckedDefPrefPath(&path);
    return err != kErrNone ? err : WriteAt(path, at, bytes, n);
}

}  // namespace

int32_t ReadDefPrefGeneral(uint8_t* general)
{
    return ReadDefPrefBlock(kDefPrefGeneralAt, general, kGeneralPrefsSize, DefPrefGeneralDefaults);
}

int32_t ReadDefPrefTools(uint8_t* tools)
{
    return ReadDefPrefBlock(kDefPrefToolsAt, tools, kToolPrefsSize, DefPrefToolDefaults);
}

int32_t ReadDefPrefQuickCard(QuickCardItem* item)
{
    // Any earlier data of the item is freed first, so it must not be shared with another item.
    QuickCardBlockFree(&item->data);
    PathRecord path{};
    int32_t err = CheckedDefPrefPath(&path);
    FileHandle file = kNoFile;
    if (err == kErrNone)
        err = FileOpen(&path, kFileRead, &file);
    uint8_t record[kQuickCardItemSize];
    uint32_t fileSize = 0;
    if (err == kErrNone) {
        err = FileSeek(file, kSeekStart, int32_t(kDefPrefQuickCardAt));
        if (err == kErrNone)
            err = FileRead(file, record, sizeof record);
        if (err == kErrNone)
            err = FileGetSize(file, &fileSize);
    }
    if (err != kErrNone) {
        if (file != kNoFile)
            FileClose(file);
        DefPrefQuickCardDefaults(item);
        return err;
    }
    for (size_t i = 0; i < kQuickCardItemWords; ++i)
        item->words[i] = GetU32LE(record + 4 * i);
    const uint32_t size = item->words[kQuickCardItemDataWord];
    // In memory the data word is 0; the length lives only in the file and is put back by
    // EncodeQuickCardItem.
    item->words[kQuickCardItemDataWord] = 0;
    // The size word is believed only as far as the file reaches, and the
    // data only when it is a block the quick-card code can walk.
    Handle data = nullptr;
    // For example, with fileSize equal to kDefPrefDataAt plus 40, a size word of 60 is refused and
    // a fresh block is used, as it is for a size word of 0. The subtraction is made only after
    // fileSize is known not to be below kDefPrefDataAt.
    if (size >= 1 && fileSize >= kDefPrefDataAt && size <= fileSize - kDefPrefDataAt && (data = HandleNew(size)) != nullptr) {
        if (FileRead(file, HandleData(data), size) != kErrNone || !QuickCardBlockIsValid(data))
            QuickCardBlockFree(&data);
    }
    FileClose(file);
    // Once the record is read the call reports success, even when the data was refused and
    // replaced.
    item->data = data ? data : QuickCardBlockNew();
    return kErrNone;
}

int32_t WriteDefPrefGeneral(const uint8_t* general)
{
    return WriteDefPrefBlock(kDefPrefGeneralAt, general, kGeneralPrefsSize);
}

int32_t WriteDefPrefTools(const uint8_t* tools)
{
    return WriteDefPrefBlock(kDefPrefToolsAt, tools, kToolPrefsSize);
}

int32_t WriteDefPrefQuickCard(const QuickCardItem& item)
{
    PathRecord path{};
    int32_t err = CheckedDefPrefPath(&path);
    if (err != kErrNone)
        return err;
    FileHandle file = kNoFile;
    err = FileOpen(&path, kFileReadWrite, &file);
    if (err != kErrNone)
        return err;
    uint8_t record[kQuickCardItemSize];
    EncodeQuickCardItem(item, record);
    err = FileSeek(file, kSeekStart, int32_t(kDefPrefQuickCardAt));
    if (err == kErrNone)
        err = FileWrite(file, record, sizeof record);
    if (err == kErrNone && item.data && HandleGetSize(item.data))
        err = FileWrite(file, HandleData(item.data), HandleGetSize(item.data));
    const int32_t closed = FileClose(file);
    return err != kErrNone ? err : closed;
}

uint8_t* GlobalToolPrefs()
{
    GlobalPrefs& g = Globals();
    if (!g.toolsLoaded) {
        ReadDefPrefTools(g.tools);
        // Set even when the read failed, so the file is not retried on each call and the defaults
        // stay in use.
        g.toolsLoaded = true;
    }
    return g.tools;
}

QuickCardItem* GlobalQuickCardItem()
{
    GlobalPrefs& g = Globals();
    if (!g.quickCardLoaded) {
        ReadDefPrefQuickCard(&g.quickCard);
        g.quickCardLoaded = true;
    }
    return &g.quickCard;
}

void StoreGlobalDefPrefs()
{
    GlobalPrefs& g = Globals();
    // Only the parts loaded since the last release are written; write errors are not passed on.
    if (g.toolsLoaded)
        WriteDefPrefTools(g.tools);
    if (g.quickCardLoaded)
        WriteDefPrefQuickCard(g.quickCard);
}

void ReleaseGlobalDefPrefs()
{
    GlobalPrefs& g = Globals();
    // After release the next GlobalToolPrefs or GlobalQuickCardItem call reads the file again, and
    // a StoreGlobalDefPrefs call made before then writes nothing.
    g.toolsLoaded = false;
    g.quickCardLoaded = false;
    QuickCardBlockFree(&g.quickCard.data);
    g.quickCard = QuickCardItem{};
}
