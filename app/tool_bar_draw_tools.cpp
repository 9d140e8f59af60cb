/*
 * Lays out the draw-tools palette with every button checkable. A gap width of 0 turns any
 * separator slot into a line, and unlike the other bars this one may float.
 */
#include "app/tool_bar_draw_tools.h"

#include "app/tool_bar_buttons.h"

CToolBarDrawTools::CToolBarDrawTools(QWidget* parent) : QToolBar(parent)
{
    setObjectName("ToolPalette");
    setWindowTitle("Tools");
    setAllowedAreas(Qt::AllToolBarAreas);
    setFloatable(true);
}

bool CToolBarDrawTools::Create(int32_t resourceId)
{
    return LayOutToolBar(
        this, resourceId, [](size_t) { return 0; },
        [this](const ToolBarButton& b) { AddCommandButton(this, b)->setCheckable(true); });
}
