/*
 * Runs each screenshot tool through the shell in a temporary directory, once per dialog name, and
 * checks that the named PNG file opens as an image more than 100 pixels wide and high. The shared
 * helper then expects a nonzero exit for an unknown name and for a known name given without an
 * output file.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <initializer_list>

#include "support/shell.h"
#include "support/temp_dir.h"

namespace {

// Each dialog the tool names comes out as a picture; a name it does not
// know, or no file to write, is refused.
void ExpectAPictureOfEach(const std::string& tool, std::initializer_list<const char*> names)
{
    TempDir dir;
    ASSERT_TRUE(dir.ok());
    for (const char* name : names) {
        const std::string out = std::string(name) + ".png";
        ASSERT_EQ(Shell(dir, "\"$T\" " + tool + " " + name + " " + out + " 2>/dev/null"), 0) << name;
        const QImage image(QString::fromStdString(dir.file(out)));
        EXPECT_GT(image.width(), 100) << name;
        EXPECT_GT(image.height(), 100) << name;
    }
    EXPECT_NE(Shell(dir, "\"$T\" " + tool + " nothing x.png 2>/dev/null"), 0);
    // The first listed name is known, so this refusal comes from the missing output file alone.
    EXPECT_NE(Shell(dir, "\"$T\" " + tool + " " + *names.begin() + " 2>/dev/null"), 0);
}

TEST(DialogShotB, WritesAPictureOfEachDialogAndRefusesUnknownNames)
{
    ExpectAPictureOfEach("dialog-shot-b", {"alignment", "barcode-info", "create-color", "find-replace",
                                           "font-replacement", "picture-preview", "sheet-preview", "star-info"});
}

TEST(DialogShotC, WritesAPictureOfEachDialogAndRefusesUnknownNames)
{
    ExpectAPictureOfEach("dialog-shot-c", {"counter", "quick-card", "quick-card-layout", "preferences", "export-db",
                                           "report-db", "import-db"});
}

}  // namespace
