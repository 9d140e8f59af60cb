/*
 * Wraps the file layer for the wizard's files. Whole writes go through ReplaceFileWhole under a
 * "WIZ" prefix. Whole reads check the file's length against a cap before sizing the buffer.
 * Fixed-size name fields are copied in and out bounded and terminated. The file also checks that a
 * name is a bare file name, and shows the alert for a file that could not be made.
 */
#include "catalog/wizard_file_io.h"

#include <algorithm>
#include <cstring>

#include "catalog/wizard_messages.h"
#include "catalog/wizard_results.h"
#include "foundation/alerts.h"
#include "foundation/file_io.h"
#include "foundation/program_folder.h"
#include "foundation/string_table.h"
#include "foundation/whole_file_writer.h"
#include "foundation/win_error.h"

int32_t WizWriteFile(const PathRecord& path, std::initializer_list<WizBytes> parts)
{
    return ReplaceFileWhole(path, "WIZ", [parts](FileHandle out) {
        for (const WizBytes& part : parts) {
            // FileWrite takes a 32-bit count, so a larger part is refused rather than truncated.
            if (part.size > UINT32_MAX)
                return int32_t(kErrFileTooLarge);
            if (part.size)
                if (const int32_t err = FileWrite(out, part.data, uint32_t(part.size)); err != kErrNone)
                    return err;
        }
        return int32_t(kErrNone);
    });
}

int32_t WizWriteFile(const PathRecord& path, const std::vector<uint8_t>& bytes)
{
    return WizWriteFile(path, {WizBytes{bytes.data(), bytes.size()}});
}

int32_t WizReadOpenFile(FileHandle file, std::vector<uint8_t>* bytes, uint32_t maxSize)
{
    bytes->clear();
    uint32_t size = 0;
    int32_t err = FileGetSize(file, &size);
    if (err != kErrNone)
        return err;
    // The cap is checked before allocating, so a huge or damaged file costs no memory.
    if (size > maxSize)
        return kWizWrongCode;
    if ((err = FileSeek(file, kSeekStart, 0)) != kErrNone)
        return err;
    try {
        bytes->resize(size);
    } catch (const std::bad_alloc&) {
        return kErrNotEnoughMemory;
    }
    // On a failed read the buffer is emptied, so callers never see a partial file.
    if (size && (err = FileRead(file, bytes->data(), size)) != kErrNone)
        bytes->clear();
    return err;
}

int32_t WizReadFile(const PathRecord& path, std::vector<uint8_t>* bytes, uint32_t maxSize)
{
    bytes->clear();
    FileHandle file = kNoFile;
    int32_t err = FileOpen(&path, kFileRead, &file);
    if (err != kErrNone)
        return err;
    err = WizReadOpenFile(file, bytes, maxSize);
    FileClose(file);
    return err;
}

bool WizIsPlainFileName(const char* field, size_t fieldSize)
{
    const size_t n = strnlen(field, fieldSize);
    // n equal to fieldSize means the field has no terminator, and such a field is refused.
    if (n == 0 || n == fieldSize)
        return false;
    if (std::strcmp(field, ".") == 0 || std::strcmp(field, "..") == 0)
        return false;
    return std::find_if(field, field + n, [](char c) { return c == '\\' || c == '/' || c == ':'; }) == field + n;
}

void WizPutName(uint8_t* field, size_t fieldSize, const char* text)
{
    std::memset(field, 0, fieldSize);
    if (text && fieldSize)
        std::memcpy(field, text, strnlen(text, fieldSize - 1));
}

void WizGetName(const uint8_t* field, size_t fieldSize, char* buffer, int32_t size)
{
    if (size < 1)
        return;
    // The copy is bounded by both the field (fieldSize - 1) and the buffer (size - 1). A 16-byte
    // field read into an 8-byte buffer copies at most 7 characters.
    const size_t n = std::min(strnlen(reinterpret_cast<const char*>(field), fieldSize - 1), size_t(size - 1));
    std::memcpy(buffer, field, n);
    buffer[n] = 0;
}

void AlertWizardFileNotMade(const PathRecord& path, int32_t err)
{
    if (!ProgramFolderProblem().empty())
        return;
    // The table's words blame a write-protected disk whatever the cause:
    // only their first sentence is kept.
    const char* table = LookupString(kWizMessageBase + kWizMsgCreationError);
    std::string said = table ? table : "";
    // With no '.', find returns npos and npos + 1 wraps to 0, so nothing is kept. Otherwise the
    // text up to and including the first period is kept.
    said = said.substr(0, said.find('.') + 1);
    AlertStop((said + "\n" + FileErrorTextAbout(PathRecordToPosix(path).c_str(), err)).c_str(), 0);
}
