// The Legal 3x14 sheet typed into File > Document Setup..., in inches as
// sold: 2.625 x 1 in labels, three across from 3/16 in with 1/8 in
// between, fourteen down from the top, on the paper named, upright.
#pragma once

#include <array>
#include <functional>
#include <utility>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include "dialogs/label_type_dlg.h"
#include "dialogs/label_type_list.h"

// Types the sheet's measures, in inches, into the Document Settings
// dialog: label width and height, top and left margins, the gaps across and
// down, and the labels across and down.
inline void TypeSheetInches(CDlgLabelType* settings, const std::array<const char*, 8>& values)
{
    settings->UnitsCombo()->setCurrentIndex(1);  // Inch
    QAbstractSpinBox* const edits[] = {settings->WidthEdit(),      settings->HeightEdit(),     settings->TopEdit(),
                                       settings->LeftEdit(),       settings->HorizontalEdit(), settings->VerticalEdit(),
                                       settings->AcrossEdit(),     settings->DownEdit()};
    for (size_t i = 0; i < values.size(); ++i) {
        QLineEdit* line = edits[i]->findChild<QLineEdit*>();
        line->selectAll();
        QTest::keyClicks(line, QString::fromLatin1(values[i]));
        QTest::keyClick(line, Qt::Key_Tab);
    }
}

// The driver of the Document Settings dialog that types the sheet and
// presses OK.
inline std::function<void(QWidget*)> TypeTheLegalSheetInto(const QString& paper)
{
    return [paper](QWidget* dialog) {
        auto* settings = dynamic_cast<CDlgLabelType*>(dialog);
        if (!settings) {
            ADD_FAILURE() << dialog->metaObject()->className();
            if (auto* other = qobject_cast<QDialog*>(dialog))
                other->reject();
            return;
        }
        settings->FormatCombo()->setEditText(QStringLiteral("Legal 3x14"));
        TypeSheetInches(settings, {"2.625", "1", "0", "0.1875", "0.125", "0", "3", "14"});
        settings->PaperCombo()->setCurrentIndex(settings->PaperCombo()->findText(paper, Qt::MatchStartsWith));
        settings->OrientationButton(1)->click();
        settings->accept();
    };
}
