// A card whose disk stops taking writes while it is open, as a file system
// remounted read-only after an error does: its working copy beside it can
// no longer be written, and saving the card on another disk keeps all that
// the window shows.
#include <algorithm>

#include <QDir>
#include <QFile>

#include "carddoc/labels_doc.h"
#include "journey_fixture.h"
#include "records/command_ids.h"
#include "support/refusing_disk.h"

namespace {

constexpr uint32_t kTextToolButton = 33285;

class FailingDiskCardJourney : public JourneyTest {
protected:
    // The sample card copied into the folder, made for it, as "Card.lqx"
    // and opened from there.
    void OpenCardIn(const std::string& folder)
    {
        const std::string path = folder + "/Card.lqx";
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(CopySample("Business Card.lqx")), QString::fromStdString(path)));
        ASSERT_NE(OpenThroughMenu(path), nullptr) << alerts.lastText();
    }

    // The end of the company line (178 x 24 at 62, 16), whose right half
    // holds no text yet, where it is on the view now.
    QRect RightHalf() const { return CardRect(162, 16, 78, 24); }

    // Opens a copy of the business card in folder with the text tool at
    // the end of its company line: the ink there before typing.
    int OpenToTypeIn(const std::string& folder)
    {
        OpenCardIn(folder);
        if (HasFatalFailure())
            return 0;
        MaximizeCardWindow();
        EXPECT_TRUE(Trigger(kTextToolButton));
        Click(CardPoint(232, 28));
        return Ink(ViewPixels(), RightHalf());
    }

    // One note has come, holding each of the words.
    void ExpectOneNoteSaying(std::initializer_list<const char*> words)
    {
        ASSERT_EQ(alerts.boxes().size(), 1u) << alerts.lastText();
        const std::string said = alerts.lastText();
        for (const char* word : words)
            EXPECT_NE(said.find(word), std::string::npos) << word << " is not in: " << said;
    }
};

TEST_F(FailingDiskCardJourney, SavedElsewhereFromADiskThatStoppedWritingTheCardKeepsItsText)
{
    const std::string folder = TempFile("disk");
    const std::string elsewhere = TempFile("Elsewhere.lqx");
    ASSERT_NO_FATAL_FAILURE(OpenCardIn(folder));
    // Stories the working copy has never held, beside ones it has.
    ASSERT_TRUE(Trigger("Edit > Select All"));
    ASSERT_TRUE(Trigger("Object > Duplicate"));
    alerts.clear();
    {
        RefusingDisk disk(RefusingDisk::Refusal::NoPermission, 1, folder);
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(alerts.boxes().size(), 1u) << "the failed save was not said";
        EXPECT_TRUE(CardDocument()->IsModified());
        OnNextDialog(ChooseFile(elsewhere));
        ASSERT_TRUE(Trigger("File > Save As..."));
        EXPECT_GT(disk.refused(), 0);
    }
    EXPECT_FALSE(CardDocument()->IsModified());
    ASSERT_TRUE(Trigger("File > Close"));
    const std::string dump = Tool("card dump '" + elsewhere + "'");
    EXPECT_EQ(dump.find("not readable"), std::string::npos) << dump;
    const std::string line = "\"Tel. [Phone1]  [E-Mail]\\x0D\"";
    const size_t first = dump.find(line);
    ASSERT_NE(first, std::string::npos) << dump;
    EXPECT_NE(dump.find(line, first + 1), std::string::npos) << "the copy's text was lost\n" << dump;
}

// The same disk turning read-only while a person types into a text frame:
// every key lands, undo still takes the typing back, one note says what
// happened and where, and Save As elsewhere keeps all that was typed.
TEST_F(FailingDiskCardJourney, TypingOnADiskThatTurnedReadOnlyKeepsEveryKeyAndSaysSoOnce)
{
    const std::string folder = TempFile("disk");
    const std::string elsewhere = TempFile("Elsewhere.lqx");
    const int before = OpenToTypeIn(folder);
    ASSERT_FALSE(HasFailure());
    const QRect rightHalf = RightHalf();
    alerts.clear();
    {
        RefusingDisk disk(RefusingDisk::Refusal::ReadOnly, 1, folder);
        Type(" Brothers and Sons");
        Type(" Ltd");
        EXPECT_GT(disk.refused(), 0) << "nothing went to the disk";
        ExpectOneNoteSaying({"\"Card.lqx\"", folder.c_str(), "read-only", "Save As"});
        ASSERT_FALSE(HasFatalFailure());
        const int typed = Ink(ViewPixels(), rightHalf);
        EXPECT_GT(typed, before + 60) << "the typed words are not on the screen";
        ASSERT_TRUE(Enabled(kCmdEditUndo));
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_LT(Ink(ViewPixels(), rightHalf), before + 20) << "the typing was not undone";
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Ink(ViewPixels(), rightHalf), typed) << "the typing did not come back";
        OnNextDialog(ChooseFile(elsewhere));
        ASSERT_TRUE(Trigger("File > Save As..."));
        EXPECT_EQ(alerts.boxes().size(), 1u) << alerts.lastText();
    }
    EXPECT_FALSE(CardDocument()->IsModified());
    ASSERT_TRUE(Trigger("File > Close"));
    const std::string dump = Tool("card dump '" + elsewhere + "'");
    EXPECT_NE(dump.find("Brothers and Sons Ltd"), std::string::npos) << dump;
}

// A card kept in the temporary folder has its working copy there too: when
// that disk turns read-only the copy has nowhere to go. The keys still land,
// kept in memory, and the one note names the temporary folder's disk, not
// the card's.
TEST_F(FailingDiskCardJourney, TypingWhereTheWorkingCopyHasNowhereToGoKeepsEveryKeyInMemory)
{
    const std::string folder = TempFile("temp");
    const std::string elsewhere = TempFile("Elsewhere.lqx");
    struct TempFolderKept {
        QByteArray was = qgetenv("TMPDIR");
        ~TempFolderKept() { qputenv("TMPDIR", was); }
    } kept;
    qputenv("TMPDIR", QByteArray::fromStdString(folder));
    const int before = OpenToTypeIn(folder);
    ASSERT_FALSE(HasFailure());
    const QRect rightHalf = RightHalf();
    alerts.clear();
    {
        RefusingDisk disk(RefusingDisk::Refusal::ReadOnly, 1, folder);
        Type(" Brothers and Sons");
        EXPECT_GT(disk.refused(), 0) << "nothing went to the disk";
        // The typing's undo copy could not be kept either: said once more,
        // on its own, without taking a key.
        EXPECT_EQ(std::count_if(alerts.boxes().begin(), alerts.boxes().end(),
                                [](const auto& box) { return box.text == "Can't undo operation."; }),
                  1);
        alerts.forget("Can't undo operation.");
        ExpectOneNoteSaying({"temporary folder", folder.c_str(), "read-only", "kept in memory", "Save As"});
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_GT(Ink(ViewPixels(), rightHalf), before + 60) << "the typed words are not on the screen";
        OnNextDialog(ChooseFile(elsewhere));
        ASSERT_TRUE(Trigger("File > Save As..."));
        EXPECT_EQ(alerts.boxes().size(), 1u) << alerts.lastText();
    }
    ASSERT_TRUE(Trigger("File > Close"));
    const std::string dump = Tool("card dump '" + elsewhere + "'");
    EXPECT_NE(dump.find("Brothers and Sons"), std::string::npos) << dump;
}

}  // namespace
