/*
 * Builds the right-hand panel of the open dialog: a fixed-size picture preview and a "Show
 * preview" box, both working on the caller's settings block, which the preview reads by byte
 * offset. The dialog calls ShowFile as its cursor moves, Redraw when its folder changes, and
 * FreePicture once it is done.
 */
#include "dialogs/picture_preview_panel.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QVBoxLayout>

#include "dialogs/object_dialog_kit.h"
#include "dialogs/picture_file_dialogs.h"
#include "dialogs/picture_preview_wnd.h"

PicturePreviewPanel::PicturePreviewPanel(OpenPictureSettings* settings) : settings_(settings)
{
    preview_ = Named(new CPicturePreviewWnd(this), "picturePreview");
    preview_->setFixedSize(DialogUnitsX(139) - 4, DialogUnitsY(128) - 4);
    preview_->SetSettings(reinterpret_cast<const uint8_t*>(settings));
    show_ = Named(new QCheckBox(QStringLiteral("Show preview"), this), "showPreview");
    show_->setChecked(settings->showPreview != 0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preview_);
    layout->addWidget(show_);
    layout->addStretch(1);
    QObject::connect(show_, &QCheckBox::clicked, preview_, [this](bool on) {
        settings_->showPreview = on ? 1 : 0;
        Redraw();
    });
}

void PicturePreviewPanel::AttachTo(QFileDialog* dialog)
{
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
        grid->addWidget(this, 0, grid->columnCount(), grid->rowCount(), 1);
    else
        setParent(dialog);  // not shown, but gone with the dialog

}

void PicturePreviewPanel::ShowFile(const QString& path)
{
    const std::string now = path.toLocal8Bit().toStdString();
    char* shown = settings_->path;
    const size_t size = sizeof settings_->path;
    // A file is read only when its path differs from the recorded one, or on the first call of a
    // run, because until then the block holds the last run's path with nothing loaded. The new
    // path is written back, cut to the field's size.
    if (!loaded_ || now != std::string(shown, strnlen(shown, size))) {
        std::memset(shown, 0, size);
        std::memcpy(shown, now.data(), std::min(now.size(), size - 1));
        preview_->LoadPicture(now);
        loaded_ = true;
    }
    Redraw();
}

void PicturePreviewPanel::Redraw() { preview_->repaint(); }

void PicturePreviewPanel::FreePicture() { preview_->FreePicture(); }
