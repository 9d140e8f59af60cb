// A line's width set in Line Information (Object > Object Info... over a
// line): the box takes what the line keeps, whole points from 0 to 100, as
// Graphics > Line Width > Other Width... does, and a line of any width it
// takes stays where it was drawn, in the window, on paper and in the file.
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "carddoc/labels_doc.h"
#include "dialogs/line_info_dialog.h"
#include "dialogs/value_dialogs.h"
#include "support/needed_tools.h"
#include "support/run_program.h"
#include "sample_card_journey.h"

namespace {

constexpr uint32_t kObjectTool = 33284;

class LineWidthJourney : public SampleCardJourney {
protected:
    // A line drawn with the Line tool across the card's empty top right,
    // 35 points down, then picked with the Object tool by a click on it.
    void DrawTheLine()
    {
        QToolButton* line = ToolButton("Draw a line");
        ASSERT_NE(line, nullptr);
        line->click();
        Drag(CardPoint(180, 35), {CardPoint(200, 35), CardPoint(235, 35)});
        ASSERT_TRUE(Trigger(kObjectTool));
        PickTheLine();
    }
    void PickTheLine()
    {
        Click(CardPoint(240, 70));
        Click(CardPoint(210, 35));
        Settle();
    }
    // The strip the line is drawn in, its ends left out.
    QRect Strip() const { return CardRect(185, 31, 45, 8); }

    // The width typed into Line Information, then OK: whether the dialog
    // took it (closed), or else was left with Cancel.
    bool TypeWidth(const QString& width)
    {
        bool taken = false;
        OnNextDialog([&](QWidget* dialog) {
            auto* info = As<CDlgLineInfo>(dialog);
            if (!info)
                return;
            QLineEdit* edit = info->LineWidth()->lineEdit();
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, width);
            info->findChild<QPushButton*>("ok")->click();
            taken = !info->isVisible();
            if (!taken)
                info->reject();
        });
        EXPECT_TRUE(Trigger("Object > Object Info..."));
        return taken;
    }
    // The width Line Information shows for the picked line.
    QString ShownWidth()
    {
        QString shown;
        OnNextDialog([&](QWidget* dialog) {
            if (auto* info = As<CDlgLineInfo>(dialog)) {
                shown = info->LineWidth()->currentText();
                info->reject();
            }
        });
        EXPECT_TRUE(Trigger("Object > Object Info..."));
        return shown;
    }
};

// 0.5 typed in Line Information was kept as 0; now it is refused with the
// words Other Width refuses it with, and the line keeps its width.
TEST_F(LineWidthJourney, HalfAPointIsRefusedAsOtherWidthRefusesIt)
{
    ASSERT_NO_FATAL_FAILURE(DrawTheLine());
    const QString before = ShownWidth();
    ASSERT_FALSE(before.isEmpty());

    alerts.clear();
    EXPECT_FALSE(TypeWidth("0.5"));
    ASSERT_EQ(alerts.boxes().size(), 1u) << alerts.lastText();
    const std::string refusal = alerts.lastText();
    EXPECT_EQ(refusal, "Please enter an integer between 0 and 100.");
    EXPECT_EQ(ShownWidth(), before);

    alerts.clear();
    OnNextDialog([](QWidget* dialog) {
        auto* other = As<CDlgOtherValue>(dialog);
        if (!other)
            return;
        other->Value()->selectAll();
        QTest::keyClicks(other->Value(), "0.5");
        other->findChild<QPushButton*>("ok")->click();
        other->reject();
    });
    ASSERT_TRUE(Trigger("Graphics > Line Width > Other Width..."));
    EXPECT_EQ(alerts.lastText(), refusal);
    EXPECT_EQ(ShownWidth(), before);
}

// A line made 0 wide in Line Information stays where it was drawn: it
// shows as the thinnest line, a click picks it, it prints, and saved,
// closed and opened again it is still on its page.
TEST_F(LineWidthJourney, ALineOfWidthNoughtStaysOnItsPage)
{
    ASSERT_EQ(Ink(ViewPixels(), Strip()), 0) << "the card's top right is not empty";
    ASSERT_NO_FATAL_FAILURE(DrawTheLine());
    ASSERT_TRUE(TypeWidth("0")) << alerts.lastText();
    EXPECT_EQ(ShownWidth(), "0");

    Click(CardPoint(240, 70));
    Settle();
    EXPECT_GT(Ink(ViewPixels(), Strip()), 20) << "the line does not show";
    PickTheLine();
    EXPECT_EQ(ShownWidth(), "0") << "a click on the line did not pick it";

    if (HaveTool("pdftoppm")) {
        const std::string pdf = TempFile("line.pdf");
        OnNextDialog(PrintToPdfFile(pdf));
        ASSERT_TRUE(Trigger("File > Print > Sheet of Active Document..."));
        alerts.forget(kCutBarcodesNotice);
        IntRect cell;
        CardDocument()->GetCellRect(&cell, 0, 0);
        const auto dots = [](int32_t points) { return std::to_string(points * 300 / 72); };
        const std::string picture = TempFile("strip");
        ASSERT_TRUE(RunProgramFor("pdftoppm", {"-r", "300", "-f", "1", "-l", "1", "-singlefile", "-png", "-aaVector",
                                               "no", "-x", dots(cell.left + 185), "-y", dots(cell.top + 31), "-W",
                                               dots(45), "-H", dots(8), pdf, picture})
                        .ok);
        const QImage strip(QString::fromStdString(picture + ".png"));
        EXPECT_GT(Ink(strip, strip.rect()), 100) << "the line does not print";
    }

    const std::string path = TempFile("Business Card.lqx");
    ASSERT_TRUE(Trigger("File > Save"));
    ASSERT_TRUE(Trigger("File > Close"));
    const std::string dump = Tool("card dump '" + path + "'");
    EXPECT_NE(dump.find(": type 4, residence 0, page 1, story 0, at 180 35 size 55 x 0"), std::string::npos) << dump;
    ASSERT_NE(OpenThroughMenu(path), nullptr) << alerts.lastText();
    MaximizeCardWindow();
    EXPECT_GT(Ink(ViewPixels(), Strip()), 20) << "the line is gone after the card was saved and opened again";
    EXPECT_TRUE(alerts.boxes().empty()) << alerts.lastText();
}

}  // namespace
