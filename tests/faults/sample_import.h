// The text the fault tests import into a database: sixty records of three
// columns (a name, "Imported", a company), one a line.
#pragma once

#include <string>

#include "database/db_document.h"
#include "dbdoc/text_import.h"
#include "foundation/path_record.h"
#include "support/shell.h"

inline void WriteSampleImport(const std::string& file)
{
    std::string text;
    for (int n = 0; n < 60; ++n)
        text += "Name" + std::to_string(n) + ",Imported,Acme " + std::to_string(n) + "\r\n";
    WriteFileBytes(file, text);
}

// Imports the file into the open database, its columns into the first three
// fields; false when the file did not open.
inline bool ImportSample(DbDocument& doc, const PathRecord& file, TextImportResult* result)
{
    TextImport import;
    if (!import.Open(file))
        return false;
    ImportOptions options;
    for (int c = 0; c < 3; ++c)
        options.matching[c] = uint16_t(c + 1);
    import.Run(doc, options, result);
    return true;
}
