/*
 * Turns the three tool bar tables into Qt widgets. ToolBarResource copies a table and gives each
 * command its picture cell. LayOutToolBar walks the slots, handing commands to the caller and
 * turning separators into gaps or lines. AddCommandButton builds the action, with its icon cut
 * from the bar's bitmap strip and its prompt and tip taken from the command's string. Icons are
 * matched to buttons only by their order in the table.
 */
#include "app/tool_bar_buttons.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QToolBar>

#include "foundation/cp1252.h"
#include "foundation/string_table.h"
#include "platform/menus.h"
#include "resources/artwork_resources.h"

namespace {

// A zero id is a separator and takes no picture cell. Slots that the database bar turns into
// labels or combo boxes still have nonzero ids, so each of them uses up a cell of the strip.
const ToolBarButton kDatabaseButtons[] = {
    {33241, "Find:"}, {0, nullptr},    {33240, nullptr}, {0, nullptr},  {33242, "Sort by:"}, {0, nullptr},
    {33243, nullptr}, {0, nullptr},    {33248, ">"},     {33249, "<"},  {33250, ">|"},       {33251, "|<"},
    {0, nullptr},     {33252, "New"},  {33254, "Del"},   {0, nullptr},  {33255, "Insert Field:"},
    {0, nullptr},     {33256, nullptr},
};

// Order matters here: the nth nonzero id gets cell n of this resource's strip, so inserting or
// moving an entry shifts the icon of every later button.
const ToolBarButton kTextButtons[] = {
    {33257, nullptr}, {0, nullptr},     {33258, nullptr},   {0, nullptr},      {33260, "B"},
    {33261, "I"},     {33262, "U"},     {0, nullptr},       {33263, "Left"},   {33264, "Ctr"},
    {33265, "Right"}, {33266, "Just"},  {0, nullptr},       {33267, "1x"},     {33268, "2x"},
    {0, nullptr},     {57635, "Cut"},   {57634, "Copy"},    {57637, "Paste"},  {0, nullptr},
    {33273, "Grp"},   {33274, "Ungrp"}, {33276, "Back"},    {33278, "Front"},  {0, nullptr},
    {34045, "Wiz"},
};

// This table has no separators, so each slot index is also that button's picture cell.
const ToolBarButton kToolButtons[] = {
    {33284, "Obj"},  {33285, "Text"}, {33286, "FText"}, {33287, "Power"}, {33288, "Hand"}, {33289, "Rect"},
    {33290, "RRect"}, {33291, "Oval"}, {33292, "Star"},  {33293, "Line"},  {33294, "Arc"},  {33281, "QCard"},
    {32834, "Pict"}, {33295, "Rot"},  {33296, "Zoom"},  {33297, "Prev"},
};

}  // namespace

std::vector<ToolBarButton> ToolBarResource(int32_t resourceId)
{
    std::vector<ToolBarButton> buttons;
    switch (resourceId) {
    case kToolBarDatabase:
        buttons.assign(std::begin(kDatabaseButtons), std::end(kDatabaseButtons));
        break;
    case kToolBarText:
        buttons.assign(std::begin(kTextButtons), std::end(kTextButtons));
        break;
    case kToolBarDrawTools:
        buttons.assign(std::begin(kToolButtons), std::end(kToolButtons));
        break;
    default:
        return {};
    }
    // Cells are counted over commands only. In kDatabaseButtons, slot 0 gets cell 0, slot 1 (a
    // separator) gets -1, slot 2 gets cell 1 and slot 4 gets cell 2.
    int32_t image = 0;
    for (ToolBarButton& b : buttons) {
        b.bar = resourceId;
        b.image = b.id != 0 ? image++ : -1;
    }
    return buttons;
}

QIcon ToolBarButtonIcon(int32_t bar, int32_t image, const QColor& ground)
{
    if (image < 0)
        return QIcon();
    const QImage strip = LoadResourceBitmap(bar);
    // The cell for image 3 covers x 48 to 63 and y 0 to 14. If the strip is missing or too short
    // for that cell, the button gets a null icon rather than a clipped one.
    const QRect cell(image * kToolBarImageWidth, 0, kToolBarImageWidth, kToolBarImageHeight);
    if (strip.isNull() || !strip.rect().contains(cell))
        return QIcon();
    return QIcon(QPixmap::fromImage(OutlinedForGround(KeyOutButtonFace(strip.copy(cell)), ground)));
}

// Only the first newline splits the string. For example, "Open a file\nOpen" gives the prompt
// "Open a file" and the tip "Open". A string with no newline is all prompt with an empty tip. A
// missing string gives two empty results, and a null out-pointer skips its part.
void CommandStrings(uint32_t id, QString* prompt, QString* tip)
{
    const char* text = LookupString(int32_t(id));
    const QString all = Cp1252ToQString(text ? text : "");
    const qsizetype newline = all.indexOf('\n');
    if (prompt)
        *prompt = newline < 0 ? all : all.left(newline);
    if (tip)
        *tip = newline < 0 ? QString() : all.mid(newline + 1);
}

void AddToolBarGap(QToolBar* bar, int32_t width)
{
    // The blank is parented to the bar, so the bar deletes it.
    auto* gap = new QWidget(bar);
    gap->setFixedWidth(width);
    bar->addWidget(gap);
}

bool LayOutToolBar(QToolBar* bar, int32_t resourceId, const std::function<int32_t(size_t slot)>& gapWidth,
                   const std::function<void(const ToolBarButton& button)>& addButton)
{
    const std::vector<ToolBarButton> buttons = ToolBarResource(resourceId);
    if (buttons.empty())
        return false;
    // Slot is the index in the whole table, separators included, so gapWidth must be keyed by
    // table position. A width of 0 or less gives a separator line.
    for (size_t slot = 0; slot < buttons.size(); ++slot) {
        const ToolBarButton& b = buttons[slot];
        if (b.id != 0)
            addButton(b);
        else if (const int32_t width = gapWidth(slot); width > 0)
            AddToolBarGap(bar, width);
        else
            bar->addSeparator();
    }
    return true;
}

QAction* AddCommandButton(QToolBar* bar, const ToolBarButton& button)
{
    // A null label becomes empty text.
    QAction* action = bar->addAction(QString::fromLatin1(button.label ? button.label : ""));
    MenuSetCommandId(action, button.id);
    // The icon is made for the bar's background colour as it is when the button is created.
    action->setIcon(ToolBarButtonIcon(button.bar, button.image, bar->palette().color(bar->backgroundRole())));
    // The pictures are drawn for their own size: scaled they blur.
    bar->setIconSize(QSize(kToolBarImageWidth, kToolBarImageHeight));
    QString prompt;
    QString tip;
    CommandStrings(button.id, &prompt, &tip);
    action->setStatusTip(prompt);
    // Without a second line in the string, the action keeps Qt's default tip, which comes from its
    // text, that is, the button's label.
    if (!tip.isEmpty())
        action->setToolTip(tip);
    return action;
}
