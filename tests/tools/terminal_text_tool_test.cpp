// What tessaline-tool prints of stored text, a card's or a message's, in
// the locale's character set; the files keep theirs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/shell.h"

namespace {

std::string Replaced(std::string bytes, const std::string& from, const std::string& to)
{
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
        bytes.replace(at, from.size(), to);
    return bytes;
}

TEST(TerminalTextTool, StoredTextIsPrintedInUtf8UnderAUtf8Locale)
{
    TempDir dir;
    ASSERT_EQ(Shell(dir, "\"$T\" card new-sample card.lqx"), 0);
    // The label layout's name, stored in Windows-1252, given an e with a
    // diaeresis.
    const std::string stored = Replaced(ReadFileBytes(dir.file("card.lqx")), "Tessaline #5371", "Tessaline Zo\xEB" "71");
    WriteFileBytes(dir.file("card.lqx"), stored);
    ASSERT_EQ(Shell(dir, "LC_ALL=C.UTF-8 \"$T\" card dump card.lqx > dump"), 0);
    EXPECT_NE(ReadFileBytes(dir.file("dump")).find("label layout: Laser Tessaline Zo\xC3\xAB" "71\n"), std::string::npos)
        << ReadFileBytes(dir.file("dump"));
    EXPECT_EQ(ReadFileBytes(dir.file("card.lqx")), stored);

    // A message naming a file that is not there.
    EXPECT_EQ(Shell(dir, "LC_ALL=C.UTF-8 \"$T\" db dump 'Zo\xC3\xAB.dqx' 2> errors"), 1);
    const std::string errors = ReadFileBytes(dir.file("errors"));
    EXPECT_EQ(errors.find("Zo\xEB"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Zo\xC3\xAB"), std::string::npos) << errors;
}

// Values typed on the command line meet stored text: under a UTF-8 locale
// they are read as UTF-8 (composed, as some keyboards send a letter and its
// accent apart), as the tool writes; bytes that are not UTF-8 are taken as
// they come, as scripts written for the stored bytes give them.
TEST(TerminalTextTool, ValuesTypedInUtf8FindStoredText)
{
    TempDir dir;
    // Ärger twice, ärger once, in Windows-1252 as the database keeps them.
    WriteFileBytes(dir.file("in.txt"), "Anna\t\xC4rger\nBen\t\xC4rger\nCara\t\xE4rger\nDora\tArger\n");
    ASSERT_EQ(Shell(dir, "\"$T\" db new c.dqx && \"$T\" dbdoc import c.dqx in.txt --delimiter 2 > /dev/null"), 0);
    auto found = [&](const std::string& command) {
        const int status = Shell(dir, command + " > out 2> err");
        const std::string out = ReadFileBytes(dir.file("out"));
        return status != 0 ? -1 : int(std::count(out.begin(), out.end(), '\n')) - 1;
    };
    const std::string query = "\"$T\" db query c.dqx LastName starts ";
    EXPECT_EQ(found("LC_ALL=C.UTF-8 " + query + "'\xC3\x84rger'"), 3);   // Ärger in UTF-8
    EXPECT_EQ(found("LC_ALL=C.UTF-8 " + query + "'A\xCC\x88rger'"), 3);  // A and a combining diaeresis
    EXPECT_EQ(found("LC_ALL=C.UTF-8 " + query + "'\xC4rger'"), 3);        // the stored bytes
    EXPECT_EQ(found("LC_ALL=C " + query + "'\xC4rger'"), 3);
    EXPECT_EQ(found("LC_ALL=C.UTF-8 " + query + "Arger"), 1);
    EXPECT_EQ(Shell(dir, "LC_ALL=C.UTF-8 \"$T\" dbdoc export c.dqx x.txt --query LastName '\xC3\xA4rger' > out"), 0);
    EXPECT_EQ(ReadFileBytes(dir.file("out")), "3 records exported\n");

    // A value with letters the stored text cannot hold finds nothing: it
    // is refused, and says why, instead of looking for "??".
    EXPECT_EQ(found("LC_ALL=C.UTF-8 " + query + "'\xE5\xB1\xB1\xE7\x94\xB0'"), -1);  // 山田
    const std::string noPlace =
        " that the database's character set (Windows-1252) has no place for, so no record holds ";
    EXPECT_NE(ReadFileBytes(dir.file("err")).find("2 characters" + noPlace + "them"), std::string::npos)
        << ReadFileBytes(dir.file("err"));
    EXPECT_NE(Shell(dir, "LC_ALL=C.UTF-8 \"$T\" dbdoc split c.dqx s.dqx --query LastName '\xE5\xB1\xB1' 2> err"),
              0);
    EXPECT_NE(ReadFileBytes(dir.file("err")).find("1 character" + noPlace + "it;"), std::string::npos)
        << ReadFileBytes(dir.file("err"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("s.dqx")));
}

}  // namespace
