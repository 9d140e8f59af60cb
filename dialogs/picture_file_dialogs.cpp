/*
 * Runs the picture open and export dialogs as Qt's non-native file dialogs, each with a panel of
 * our own added at the right, and holds the tables of formats and filters they offer. Each run
 * copies the caller's settings block into a file-scope copy, hands that copy to the panel and to
 * signal handlers that update its folder and path, and copies it back afterwards whether or not
 * the user accepted. The export side maps each offered filter to a 1-based row of the export
 * table, and ExportTargetFor turns the typed path and that row into the final file name.
 * BuildFilterString packs the same filter tables into one NUL-separated buffer.
 */
#include "dialogs/picture_file_dialogs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include "dialogs/numeric_edit.h"
#include "dialogs/object_dialog_kit.h"
#include "dialogs/picture_preview_panel.h"
#include "dialogs/spin_steps.h"
#include "foundation/units.h"
#include "graphics/dib_derived.h"
#include "graphics/imaging_formats.h"
#include "graphics/picture_writers.h"
#include "platform/dc.h"

// Rows are addressed 1-based elsewhere, so row n is index n - 1. The two metafile rows share one
// format code, so only their extension tells them apart. The last field marks the rows that are
// previewed and written in black and white.
const ExportFormatRow ExportFormatTable[kExportFormatCount] = {
    {"Bitmap", "*.bmp", "bmp", kImagingBmp, false},
    {"GIF", "*.gif", "gif", kImagingGif, false},
    {"JPEG", "*.jpg", "jpg", kImagingJpeg, false},
    {"PCX", "*.pcx", "pcx", kImagingPcx, false},
    {"TIF", "*.tif", "tif", kImagingTiff, false},
    {"Windows Metafile", "*.wmf", "wmf", kImagingWindowsMetafile, false},
    {"Enhanced Metafile", "*.emf", "emf", kImagingWindowsMetafile, false},
    {"PostScript Raster", "*.eps", "eps", kImagingPostScript, false},
    {"Macintosh PICTURE", "*.pct", "pct", kImagingMacPict, true},
    {"Microsoft Paint", "*.msp", "msp", kImagingMsPaint, true},
    {"Sun Raster", "*.ras", "ras", kImagingSunRaster, false},
    {"TGA", "*.tga", "tga", kImagingTga, false},
    {"WinFax", "*.fxs", "fxs", kImagingWinFax, true},
    {"LEAD", "*.cmp", "cmp", kImagingLead, false},
    {"CALS", "*.cal", "cal", kImagingCals, true},
    {"GEM IMAGE", "*.img", "img", kImagingGemImage, true},
    {"IBM IOCA", "*.ica", "ica", kImagingIoca, true},
    {"WordPerfect", "*.wpg", "wpg", kImagingWordPerfect, false},
};

// A pattern may list several globs joined by ';', as the JPEG and metafile rows do; NameFilters
// turns these separators into spaces for Qt.
const PictureFilterRow PictureFilterTable[kPictureFilterCount] = {
    {"All Files", "*.*"},
    {"Bitmap", "*.bmp"},
    {"LEAD", "*.cmp"},
    {"CALS", "*.cal"},
    {"GEM IMAGE", "*.img"},
    {"GIF", "*.gif"},
    {"IBM IOCA", "*.ica"},
    {"JPEG", "*.jpg;*.jpeg;*.jfif;*.jff;*.jft"},
    {"Macintosh PICTURE", "*.pct"},
    {"MacPaint", "*.mac"},
    {"Microsoft Paint", "*.msp"},
    {"Photo CD", "*.pcd"},
    {"PCX", "*.pcx"},
    {"PostScript Raster", "*.eps"},
    {"Sun Raster", "*.ras"},
    {"TGA", "*.tga"},
    {"TIF", "*.tif"},
    {"Windows Metafile", "*.wmf;*.emf"},
    {"WinFax", "*.fxs"},
    {"WordPerfect", "*.wpg"},
};

const PictureFilterRow DocumentFilterTable[kDocumentFilterCount] = {
    {"All Files", "*.*"},
    {"Tessaline Documents", "*.lqx"},
};

// Rows 6 and 7 are Windows Metafile and Enhanced Metafile in the table's 1-based order, so
// reordering the table means changing these numbers too.
bool ExportRowIsMetafile(int32_t row) { return row == 6 || row == 7; }

bool ExportRowIsWritable(int32_t row)
{
    // Row 0, negative rows and rows past the table are never writable, which is what sends
    // ExportTargetFor and the export dialog back to row 1.
    if (row < 1 || row > kExportFormatCount)
        return false;
    // Metafiles count as writable without asking for a writer.
    if (ExportRowIsMetafile(row))
        return true;
    const int32_t code = ExportFormatTable[row - 1].formatCode;
    // Any other row is writable when the program has its own writer for the row's format code, or
    // when the imaging library names a writer for it.
    return OwnPictureWriter(code) != nullptr || !ImagingWriterName(code).empty();
}

int32_t ExportTargetFor(const std::string& typed, int32_t chosenRow, std::string* target)
{
    // An unwritable chosen row falls back to row 1 (Bitmap), so the extension added below comes
    // from a writable row whenever row 1 is writable.
    if (!ExportRowIsWritable(chosenRow))
        chosenRow = 1;
    *target = typed;
    const size_t slash = typed.find_last_of('/');
    const size_t dot = typed.find_last_of('.');
    // A dot counts only when it comes after the last slash and is not the name's first character.
    // For "/tmp/.card" the dot sits at slash + 1, so the name has no extension and gets the row's.
    // For "/tmp/a.b/card" the dot lies before the slash, with the same result.
    const bool named = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    if (named) {
        // The extension is compared in lower case, so "CARD.JPG" matches the jpg row; jpeg and
        // tiff are folded to the table's three-letter spelling.
        std::string extension = QString::fromStdString(typed.substr(dot + 1)).toLower().toStdString();
        if (extension == "jpeg")
            extension = "jpg";
        else if (extension == "tiff")
            extension = "tif";
        // The chosen row first: Windows and Enhanced Metafile share none.
        if (extension == ExportFormatTable[chosenRow - 1].extension)
            return chosenRow;
        // For example, "/tmp/card.jpeg" with Bitmap chosen: "jpg" misses row 1 and matches row 3
        // here. Provided JPEG is writable, the function returns 3 and keeps the path as typed.
        for (int32_t row = 1; row <= kExportFormatCount; ++row) {
            if (ExportRowIsWritable(row) && extension == ExportFormatTable[row - 1].extension)
                return row;
        }
    }
    *target += std::string(".") + ExportFormatTable[chosenRow - 1].extension;
    return chosenRow;
}

// buffer must hold at least kFilterBufferSize bytes. It is zeroed first, so every gap between
// strings and the whole tail are already NUL; the copies below only step past one zero byte after
// each string.
void BuildFilterString(const PictureFilterRow* rows, int32_t count, char* buffer)
{
    std::memset(buffer, 0, kFilterBufferSize);
    size_t at = 0;
    // The first row that does not fit stops the loop, so any later row is dropped even if it would
    // fit. For example, "Bitmap (*.bmp)" (14 bytes) and "*.bmp" (5 bytes) need 22 bytes free.
    for (int32_t i = 0; i < count; ++i) {
        const std::string entry = std::string(rows[i].name) + " (" + rows[i].pattern + ")";
        const std::string pattern = rows[i].pattern;
        // Two terminators of the entry and the list's own final one.
        if (at + entry.size() + pattern.size() + 3 > kFilterBufferSize)
            break;
        std::memcpy(buffer + at, entry.data(), entry.size());
        at += entry.size() + 1;
        std::memcpy(buffer + at, pattern.data(), pattern.size());
        at += pattern.size() + 1;
    }
}

namespace {

// The desktop dialog's filters, in the same order as the buffer's rows.
QStringList NameFilters(const PictureFilterRow* rows, int32_t count)
{
    QStringList filters;
    for (int32_t i = 0; i < count; ++i) {
        // Qt separates a filter's patterns with spaces, so "*.wmf;*.emf" becomes "*.wmf *.emf";
        // left as it is, the string would be taken as a single pattern.
        QString pattern = QString::fromLatin1(rows[i].pattern);
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QString::fromLatin1(rows[i].name) + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return filters;
}

// Reads at most size bytes, so a field filled to its end without a NUL still stops at its size.
// The text is decoded in the same local 8-bit encoding that PutField writes.
QString Field(const char* text, size_t size) { return QString::fromLocal8Bit(text, int(strnlen(text, size))); }

void PutField(char* field, size_t size, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::memset(field, 0, size);
    // The field is zeroed and at most size - 1 bytes are copied, so its last byte stays NUL and
    // longer text is cut off; size must be at least 1.
    std::memcpy(field, bytes.constData(), std::min(size_t(bytes.size()), size - 1));
}

// The file dialog with our panel at its right, each file name shown
// without its folder.
QFileDialog* MakeFileDialog(QWidget* owner, const char* title, const char* folder, const char* path,
                            QWidget* panel)
{
    auto* dialog = new QFileDialog(owner);
    // The panel joins the dialog's own grid layout, which only Qt's non-native dialog has.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setWindowTitle(Field(title, 256));
    // With no folder of its own the dialog would show the machine's root,
    // and a bare name typed there would go to "/": the working folder, as
    // the program's other file dialogs have it.
    const QString start = Field(folder, 260);
    dialog->setDirectory(start.isEmpty() ? QDir::currentPath() : start);
    // The panel goes into a new column right of all existing ones and spans every row, so it sits
    // beside the whole dialog. Being added to the layout makes it a child of the dialog, so it is
    // destroyed with the dialog.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
    const QString previous = Field(path, 260);
    // Only the file name is preselected, so the remembered file is looked for in the start folder,
    // and the dialog does not move to the file's old folder.
    if (!previous.isEmpty())
        dialog->selectFile(QFileInfo(previous).fileName());
    return dialog;
}

// The settings of each dialog's last run. A null settings pointer runs on these as they were left,
// and the panels and signal handlers write into them.
OpenPictureSettings g_open = {};
ExportPictureSettings g_export = {};
// What the export dialog shows between runs: the unit in use (shown value =
// points x factor) and width / height.
double g_unitFactor = 1.0;
double g_aspect = 1.0;

}  // namespace

// --- Open -------------------------------------------------------------------

void OfferStartFolder(char* field, size_t size, const std::string& folder)
{
    // Leaves the field alone when there is no folder to offer, or when the field already names an
    // existing folder. An empty field, or one naming a folder that is gone or a plain file, gets
    // the folder.
    if (folder.empty() || (field[0] && QFileInfo(Field(field, size)).isDir()))
        return;
    PutField(field, size, QString::fromLocal8Bit(folder.c_str()));
}

int32_t RunOpenPictureDialog(QWidget* owner, OpenPictureSettings* settings)
{
    // s is g_open itself, so the panel, the handlers below and the final copy-back all work on one
    // block.
    if (settings)
        g_open = *settings;
    OpenPictureSettings& s = g_open;
    // The panel has no parent yet. MakeFileDialog puts it into the dialog's layout, which makes
    // the dialog its owner, so the unique_ptr's delete removes both.
    auto* panel = new PicturePreviewPanel(&s);

    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(owner, s.title, s.folder, s.path, panel));
    dialog->setObjectName(QStringLiteral("openPictureDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(s.pictureMode ? NameFilters(PictureFilterTable, kPictureFilterCount)
                                         : NameFilters(DocumentFilterTable, kDocumentFilterCount));
    // Each cursor move records the dialog's current folder in the block, so the folder is kept
    // even when the user cancels. Using the panel as context drops the connection once the panel
    // is gone.
    QObject::connect(dialog.get(), &QFileDialog::currentChanged, panel, [panel, d = dialog.get()](const QString& path) {
        PutField(g_open.folder, sizeof g_open.folder, d->directory().absolutePath());
        // The list, while it fills, may say for a moment that no file is
        // under the cursor: the picture shown stays.
        if (path.isEmpty())
            panel->Redraw();
        else
            panel->ShowFile(path);
    });
    // Entering a folder records it and repaints, keeping the picture already loaded.
    QObject::connect(dialog.get(), &QFileDialog::directoryEntered, panel, [panel](const QString& folder) {
        PutField(g_open.folder, sizeof g_open.folder, folder);
        panel->Redraw();
    });
    // The file remembered from last time is shown before any other is
    // chosen.
    if (const QStringList selected = dialog->selectedFiles(); !selected.isEmpty() && QFileInfo(selected.first()).isFile())
        panel->ShowFile(selected.first());

    // Stays 2 unless the dialog is accepted with a file selected; on acceptance the chosen path
    // overwrites the one ShowFile recorded.
    int32_t result = 2;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        PutField(s.path, sizeof s.path, dialog->selectedFiles().first());
        result = 1;
    }
    // The picture is released while the panel and dialog still exist. The block is copied back
    // after Cancel too, with the folder, path and preview switch as the user left them.
    panel->FreePicture();
    if (settings)
        *settings = s;
    return result;
}

// --- Export -----------------------------------------------------------------

CDibPreviewWnd::CDibPreviewWnd(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Dib Preview"));
    setObjectName(QStringLiteral("dibPreview"));
    // Draw fills the whole client area on every path, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CDibPreviewWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintWithDc(&painter, rect(), [this](Dc* dc, const IntRect& client) { Draw(dc, client); });
}

// With no picture, an empty one, or one without a positive size, the panel shows only the base
// palette colour. Otherwise the picture is scaled by the smaller of the two ratios, so it fits and
// keeps its shape. It is centred, drawn 2 pixels in from the scaled rectangle, and framed in
// black.
void CDibPreviewWnd::Draw(Dc* dc, const IntRect& client) const
{
    const DibHandle picture = picture_ ? *picture_ : nullptr;
    if (!picture || DibHandleIsEmpty(picture) || DibHandleWidth(picture) <= 0 || DibHandleHeight(picture) <= 0) {
        dc->fillRect(client, Brush::Solid(PaletteColour(this, QPalette::Base)));
        return;
    }
    dc->fillRect(client, Brush::Solid(PaletteColour(this, QPalette::Button)));
    const int32_t cw = client.right - client.left;
    const int32_t ch = client.bottom - client.top;
    const int32_t pw = DibHandleWidth(picture);
    const int32_t ph = DibHandleHeight(picture);
    // A 400x100 picture in a 200x150 client scales by 0.5 to 200x50 at (0, 50); after the inset
    // the destination is {2, 52, 198, 98}.
    const double scale = std::min(double(cw) / pw, double(ch) / ph);
    const int32_t dw = int32_t(pw * scale);
    const int32_t dh = int32_t(ph * scale);
    IntRect dest{client.left + (cw - dw) / 2, client.top + (ch - dh) / 2, 0, 0};
    dest.right = dest.left + dw;
    dest.bottom = dest.top + dh;
    dest = IntRect{dest.left + 2, dest.top + 2, dest.right - 2, dest.bottom - 2};
    // A scaled picture 4 pixels or less across or high leaves nothing after the inset, so only the
    // button colour shows.
    if (dest.right <= dest.left || dest.bottom <= dest.top)
        return;
    const DibRecord* r = DibHandleBlockSlot(picture);
    dc->stretchDIBits(dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, 0, 0, pw, ph, r->bits,
                      r->block, SRCCOPY);
    dc->frameRect(dest, Brush::Solid(kBlack));
}

namespace {

// The export dialog's panel and what it does.
class ExportPanel : public QWidget {
public:
    // source is the caller's picture and is never changed here; working is a scratch handle that
    // FormatChosen refills. The preview keeps a pointer to whichever of these two members it
    // shows.
    ExportPanel(ExportPictureSettings* settings, DibHandle source, DibHandle working)
        : settings_(settings), source_(source), working_(working)
    {
        preview_ = new CDibPreviewWnd(this);
        preview_->setFixedSize(DialogUnitsX(105) - 4, DialogUnitsY(82) - 4);
        width_ = Named(new CFloatEdit(this), "width");
        width_->SetControlId(1002);
        height_ = Named(new CFloatEdit(this), "height");
        height_->SetControlId(1003);
        widthSpin_ = Named(new SpinSteps(this), "widthSpin");
        heightSpin_ = Named(new SpinSteps(this), "heightSpin");
        widthRadio_ = Named(new QRadioButton(this), "widthRadio");
        heightRadio_ = Named(new QRadioButton(this), "heightRadio");
        units_ = Named(new QComboBox(this), "units");

        auto* group = new QGroupBox(this);
        auto* grid = new QGridLayout(group);
        grid->addWidget(new QLabel(QStringLiteral("Width"), group), 0, 0);
        grid->addWidget(width_, 0, 1);
        grid->addWidget(widthSpin_, 0, 2);
        grid->addWidget(widthRadio_, 0, 3);
        grid->addWidget(new QLabel(QStringLiteral("Height"), group), 1, 0);
        grid->addWidget(height_, 1, 1);
        grid->addWidget(heightSpin_, 1, 2);
        grid->addWidget(heightRadio_, 1, 3);
        grid->addWidget(new QLabel(QStringLiteral("Units"), group), 2, 0);
        grid->addWidget(units_, 2, 1, 1, 3);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(preview_);
        layout->addWidget(group);
        layout->addStretch(1);

        // The dialog opens on the caller's picture as it is, in points,
        // with the width leading.
        DibHandleClear(&working_);
        preview_->SetPicture(&source_);
        width_->Setup(settings_->width, 0.0, 5000.0, 0.1, 8, 0.0, 0);
        height_->Setup(settings_->height, 0.0, 5000.0, 0.1, 8, 0.0, 0);
        // A zero height keeps the aspect ratio from the previous run rather than dividing by it.
        if (settings_->height != 0.0f)
            g_aspect = double(settings_->width) / double(settings_->height);
        FillUnitsCombo(units_);
        units_->setCurrentIndex(0);
        // A factor of 1.0 shows the stored point values as they are; the combo's first row is
        // taken to be points.
        g_unitFactor = 1.0;
        widthRadio_->setChecked(true);
        height_->setEnabled(false);
        heightSpin_->setEnabled(false);

        // Typing and spinning both end in OnEditChanged, which tells which side changed from the
        // edits' modified flags.
        connect(width_, &CFilteredEdit::EditChanged, this, [this] { OnEditChanged(); });
        connect(height_, &CFilteredEdit::EditChanged, this, [this] { OnEditChanged(); });
        widthSpin_->OnStep([this](int32_t d) {
            width_->Step(d);
            OnEditChanged();
        });
        heightSpin_->OnStep([this](int32_t d) {
            height_->Step(d);
            OnEditChanged();
        });
        connect(units_, &QComboBox::activated, this, [this](int row) { OnUnits(row); });
        connect(widthRadio_, &QRadioButton::clicked, this, [this] { EnablePairs(); });
        connect(heightRadio_, &QRadioButton::clicked, this, [this] { EnablePairs(); });
    }

    // Receives the row behind the filter the user picks and records it in the block. It rebuilds
    // the working picture from the untouched source, as a black-and-white copy for rows so marked
    // and a plain copy otherwise, and points the preview at it. Metafile rows are written without
    // a size, so all four size controls and both radios are turned off; other rows enable the side
    // whose radio is checked.
    void FormatChosen(int32_t row)
    {
        settings_->format = int16_t(row);
        DibHandleClear(&working_);
        const bool mono = row >= 1 && row <= kExportFormatCount && ExportFormatTable[row - 1].blackAndWhite;
        if (mono)
            DibHandleToMonochrome(source_, working_);
        else
            DibHandleCopy(working_, source_);
        preview_->SetPicture(&working_);
        preview_->repaint();
        const bool sized = !ExportRowIsMetafile(row);
        widthRadio_->setEnabled(sized);
        heightRadio_->setEnabled(sized);
        if (sized) {
            EnablePairs();
        } else {
            for (QWidget* w : std::initializer_list<QWidget*>{width_, height_, widthSpin_, heightSpin_})
                w->setEnabled(false);
        }
    }

private:
    // The edited side sets the other through the aspect ratio.
    void OnEditChanged()
    {
        // Sizes are stored in points, as the shown value divided by g_unitFactor. Each flag is
        // cleared before the other side is set, so that side is not also taken as edited.
        if (height_->isModified()) {
            settings_->height = float(height_->GetValue() / g_unitFactor);
            height_->setModified(false);
            settings_->width = float(settings_->height * g_aspect);
            width_->SetValue(settings_->width * g_unitFactor, 0.0, false, 0, true);
        }
        // With a factor of 1/72 and an aspect of 1.5, typing 2 in width stores 144 points wide and
        // 96 high, and shows 1.333 in height.
        if (width_->isModified()) {
            settings_->width = float(width_->GetValue() / g_unitFactor);
            width_->setModified(false);
            settings_->height = float(settings_->width / g_aspect);
            height_->SetValue(settings_->height * g_unitFactor, 0.0, false, 0, true);
        }
    }

    void OnUnits(int row)
    {
        if (row < 0)
            return;
        // PointsPerUnit gives the points in one of the chosen unit, so the factor turns points
        // into that unit. Only the shown values change; the stored points stay.
        g_unitFactor = 1.0 / PointsPerUnit(row);
        height_->SetValue(settings_->height * g_unitFactor, 0.0, false, 0, true);
        width_->SetValue(settings_->width * g_unitFactor, 0.0, false, 0, true);
    }

    void EnablePairs()
    {
        // Exactly one side is editable, the one whose radio is checked; the other follows through
        // the aspect ratio.
        const bool byWidth = widthRadio_->isChecked();
        width_->setEnabled(byWidth);
        widthSpin_->setEnabled(byWidth);
        height_->setEnabled(!byWidth);
        heightSpin_->setEnabled(!byWidth);
    }

    ExportPictureSettings* settings_;
    DibHandle source_;
    DibHandle working_;
    CDibPreviewWnd* preview_;
    CFloatEdit* width_;
    CFloatEdit* height_;
    SpinSteps* widthSpin_;
    SpinSteps* heightSpin_;
    QRadioButton* widthRadio_;
    QRadioButton* heightRadio_;
    QComboBox* units_;
};

}  // namespace

int32_t RunExportPictureDialog(QWidget* owner, ExportPictureSettings* settings, DibHandle* source)
{
    DibHandleOwner working;
    // If the working picture cannot be allocated, or the source is missing or empty, the function
    // returns 2 before the settings are read or written.
    if (!working || !source || !*source || DibHandleIsEmpty(*source))
        return 2;
    // As with the open dialog, a null settings pointer reuses g_export as the last run left it.
    if (settings)
        g_export = *settings;
    ExportPictureSettings& s = g_export;
    auto* panel = new ExportPanel(&s, *source, working.get());
    std::unique_ptr<QFileDialog> dialog(MakeFileDialog(owner, s.title, s.folder, s.path, panel));
    dialog->setObjectName(QStringLiteral("exportPictureDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // Only the formats the program can write are offered; each filter
    // stands for its row of the table.
    QStringList filters;
    std::vector<int32_t> rows;
    for (int32_t row = 1; row <= kExportFormatCount; ++row) {
        if (!ExportRowIsWritable(row))
            continue;
        const ExportFormatRow& r = ExportFormatTable[row - 1];
        filters << QString::fromLatin1(r.name) + QStringLiteral(" (") + QString::fromLatin1(r.pattern) +
                       QLatin1Char(')');
        rows.push_back(row);
    }
    // filters and rows run in parallel: filters[i] offers table row rows[i]. rowOf maps a filter's
    // text back to its row, or to 0 when the text is not in the list.
    auto rowOf = [filters, rows](const QString& filter) {
        const qsizetype i = filters.indexOf(filter);
        return i < 0 ? 0 : rows[size_t(i)];
    };
    // A stored format that is not writable falls back to row 1; its filter is then preselected by
    // its index in rows.
    if (!ExportRowIsWritable(s.format))
        s.format = 1;
    dialog->setNameFilters(filters);
    dialog->selectNameFilter(filters[qsizetype(std::find(rows.begin(), rows.end(), s.format) - rows.begin())]);
    // The preselection above comes before this connection, so the dialog opens on the source
    // picture as it is; each later pick rebuilds the preview at that format.
    QObject::connect(dialog.get(), &QFileDialog::filterSelected, panel,
                     [panel, rowOf](const QString& filter) { panel->FormatChosen(rowOf(filter)); });
    // The folder is recorded as soon as it is entered, so it persists after Cancel.
    QObject::connect(dialog.get(), &QFileDialog::directoryEntered, panel,
                     [](const QString& folder) { PutField(g_export.folder, sizeof g_export.folder, folder); });

    int32_t result = 2;
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
        PutField(s.path, sizeof s.path, dialog->selectedFiles().first());
        // The format follows the filter selected when the dialog is accepted; a filter not in the
        // list gives row 0, which leaves the stored format as it was.
        const int32_t row = rowOf(dialog->selectedNameFilter());
        if (row >= 1)
            s.format = int16_t(row);
        result = 1;
    }
    // Destroys the dialog and the panel inside it before the settings are copied back, and before
    // working releases the scratch picture the panel's preview may be pointing at.
    dialog.reset();
    if (settings)
        *settings = s;
    return result;
}
