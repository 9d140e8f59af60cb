/*
 * Sets a button's icon from a resource image outlined against the button's face colour, sized to
 * the image; a null result leaves the icon as it was and returns false.
 */
#include "typography/button_bitmap.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include "resources/artwork_resources.h"

bool SetButtonBitmap(QAbstractButton* button, int32_t id)
{
    const QImage picture = OutlinedForGround(LoadResourceButtonImage(id), button->palette().color(QPalette::Button));
    if (picture.isNull())
        return false;
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
    button->setIconSize(picture.size());
    return true;
}
