// Cards whose file lost what no print can mend: a frame of a type no frame
// class reads, and a two-sided card whose page table holds one page. The
// card's check names the fault, every print refuses the card and leaves its
// output as it was, and the window keeps the file as it is; whole cards
// pass all of it in silence.
#include <QFile>
#include <QRadioButton>

#include "carddoc/labels_doc.h"
#include "dialogs/print_dialog.h"
#include "support/shell.h"
#include "journey_fixture.h"

namespace {

class DamagedCardJourney : public JourneyTest {
protected:
    // Where a section of the card's file begins, as `card dump` says.
    size_t SectionOffset(const std::string& card, const std::string& section)
    {
        const std::string dump = Tool("card dump " + ShellQuoted(card));
        const size_t at = dump.find("section " + section + ": offset ");
        return at == std::string::npos ? 0 : size_t(std::stoul(dump.substr(at + section.size() + 17)));
    }

    // The card's check line, and whether the check passed.
    std::string Check(const std::string& card, bool* ok)
    {
        const std::string dump = CommandOutput(ShellQuoted(ToolPath()) + " card dump " + ShellQuoted(card) + " 2>&1", ok);
        const size_t at = dump.find("check: ");
        return at == std::string::npos ? dump : dump.substr(at, dump.find('\n', at) - at);
    }

    // print-pdf and print-ps of the card into a file that already holds
    // something: each refuses saying why, and the file keeps what it held.
    void ExpectEveryToolPrintRefuses(const std::string& card, const std::string& why)
    {
        const std::string out = TempFile("earlier print");
        for (const char* command : {" print-pdf ", " print-ps "}) {
            WriteFileBytes(out, "an earlier print");
            bool ok = true;
            const std::string said =
                CommandOutput(ShellQuoted(ToolPath()) + command + ShellQuoted(card) + " " + ShellQuoted(out) + " 2>&1", &ok);
            EXPECT_FALSE(ok) << command << card;
            EXPECT_NE(said.find(why + ": nothing is printed"), std::string::npos) << said;
            EXPECT_EQ(ReadFileBytes(out), "an earlier print") << command << card;
        }
    }

    // Whether a message box said the text.
    bool Said(const std::string& text) const
    {
        for (const auto& box : alerts.boxes()) {
            if (box.text == text)
                return true;
        }
        return false;
    }

    // The card's check is good and print-pdf writes its sheet (an empty
    // back is left out, as the Print dialog leaves it).
    void ExpectQuietAndPrinted(const std::string& card)
    {
        bool ok = false;
        EXPECT_EQ(Check(card, &ok), "check: good");
        EXPECT_TRUE(ok) << card;
        const std::string pdf = TempFile("whole.pdf");
        EXPECT_EQ(CommandOutput(ShellQuoted(ToolPath()) + " print-pdf " + ShellQuoted(card) + " " + ShellQuoted(pdf) + " 2>&1", &ok),
                  "1 pages\n");
        EXPECT_TRUE(ok) << card;
    }
};

// Opened, the frame was left out and a save would have lost it: the card
// was called good and every label printed without it.
TEST_F(DamagedCardJourney, AFrameOfAnUnknownTypeIsRefusedByEveryPrintAndKeptInItsFile)
{
    const std::string sample = CopySample("Business Card.lqx");
    const size_t frames = SectionOffset(sample, "frames");
    ASSERT_GT(frames, 0u);
    const std::string original = ReadFileBytes(sample);
    std::string card;
    for (const int type : {8, 10, 19, 255}) {
        card = TempFile("Type " + std::to_string(type) + ".lqx");
        std::string bytes = original;
        bytes[frames + 25] = char(type);
        WriteFileBytes(card, bytes);
        bool ok = true;
        EXPECT_EQ(Check(card, &ok), "check: a frame of an unknown type") << type;
        EXPECT_FALSE(ok) << type;
        ExpectEveryToolPrintRefuses(card, card + " has a frame of an unknown type (the file is damaged)");
    }
    // Every frame type the program makes, groups among them, is known.
    ExpectQuietAndPrinted(sample);
    const std::string everything = TempFile("everything.lqx");
    Tool("card new-everything " + ShellQuoted(everything) + " " + ShellQuoted(TempFile("")));
    bool ok = false;
    EXPECT_EQ(Check(everything, &ok), "check: good");
    EXPECT_TRUE(ok);

    // The window opens the last one read-only, saying so; its print
    // refuses, and a save can't replace the file.
    const std::string kept = ReadFileBytes(card);
    alerts.clear();
    ASSERT_NE(OpenThroughMenu(card), nullptr);
    Settle();
    // One box for the one damaged frame.
    EXPECT_EQ(alerts.boxes().size(), 1u) << alerts.lastText();
    EXPECT_TRUE(Said("Type 255.lqx: The document is damaged: one of its frames is of an unknown type (255) and "
                     "can't be shown or printed. It was opened read-only and without that frame, so that its file "
                     "keeps it: save it under another name to keep what could be read."))
        << alerts.lastText();
    EXPECT_TRUE(CardDocument()->ReadOnly());
    alerts.clear();
    const std::string pdf = TempFile("window.pdf");
    OnNextDialog(PrintToPdfFile(pdf));
    ASSERT_TRUE(Trigger("File > Print > Sheet of Active Document..."));
    Settle(100);
    EXPECT_TRUE(Said("A frame of the card is of an unknown type (255) and can't be printed (the file is damaged): "
                     "nothing was printed."))
        << alerts.lastText();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    OnNextDialog(Reject());
    Trigger("File > Save");
    Settle();
    EXPECT_EQ(ReadFileBytes(card), kept);
}

// A two-sided card whose page table is one page long (244 bytes) was
// called good and printed its front alone.
TEST_F(DamagedCardJourney, ATwoSidedCardWithOnePageInItsTableIsRefusedAsMissingItsBack)
{
    const std::string card = CopySample("Business Card.lqx", "One Side.lqx");
    ExpectQuietAndPrinted(card);
    const size_t pages = SectionOffset(card, "pages");
    ASSERT_GT(pages, 0u);
    std::string bytes = ReadFileBytes(card);
    ASSERT_EQ(uint8_t(bytes[pages]) | uint8_t(bytes[pages + 1]) << 8, 488);
    bytes[pages] = char(244);
    bytes[pages + 1] = 0;
    WriteFileBytes(card, bytes);
    bool ok = true;
    EXPECT_EQ(Check(card, &ok), "check: a page missing");
    EXPECT_FALSE(ok);
    ExpectEveryToolPrintRefuses(card, card + " is missing a page of its card (the file is damaged)");

    // The window's print of the back says which page is missing.
    ASSERT_NE(OpenThroughMenu(card), nullptr);
    alerts.clear();
    const std::string pdf = TempFile("back.pdf");
    OnNextDialog([&](QWidget* dialog) {
        if (auto* print = dynamic_cast<CDlgPrint*>(dialog))
            print->BackButton()->click();
        PrintToPdfFile(pdf)(dialog);
    });
    ASSERT_TRUE(Trigger("File > Print > Sheet of Active Document..."));
    Settle(100);
    EXPECT_EQ(alerts.lastText(), "Page 2 of the card is missing from its file (the file is damaged): nothing was printed.");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

}  // namespace
