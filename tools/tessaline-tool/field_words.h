// How tessaline-tool's database commands name a field: by its name as
// `db dump` heads its column (LastName, ZipCode, Custom1), case ignored.
// Older scripts gave numbers, which keep their meaning: a field id for a
// query, a column counted from 1 (FirstName) in --order.
#pragma once

#include <cstdint>
#include <string>

// The help's words for that rule.
extern const char* const kFieldWordsHelp;

// The field id of a name or of an id 0-23; -1 for a field records don't
// have.
int32_t FieldIdByWord(const std::string& word);
// The column (from 1) of a name or of a column number; -1 for a field the
// columns don't hold.
int32_t FieldColumnByWord(const std::string& word);
// The message refusing a word that names no field (of the columns, with
// columns), naming those there are.
std::string UnknownFieldText(const std::string& word, bool columns);
