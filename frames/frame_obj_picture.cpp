/*
 * A picture frame fed from a data field. The field's text names an image file, which is looked up
 * as given and then in the program's folder. When nothing is found, a generated bitmap of three
 * centred text lines stands in. PictureUpdate chooses between keeping the loaded file, loading a
 * new one and drawing that placeholder, with placeholderShown_ as the flag that asks for one.
 * PrepareImage runs it before the base preparation and can withhold a placeholder from output.
 * MissedPicture reports the missing file and the record's name.
 */
#include "frames/frame_obj_picture.h"

#include <algorithm>
#include <cstring>

#include "database/field_table.h"
#include "foundation/file_io.h"
#include "foundation/program_folder.h"
#include "frames/content_frame_host.h"
#include "frames/frame_font.h"
#include "frames/image_file.h"
#include "frames/own_field_texts.h"
#include "frames/picture_file_lookup.h"
#include "graphics/field_text_provider.h"
#include "graphics/font_state.h"
#include "graphics/offscreen_dc.h"
#include "platform/dc.h"

namespace {

// New picture frames draw from this field.
constexpr int16_t kPictureField = 16;

}  // namespace

FrameObjPicture::FrameObjPicture()
{
    block_.barcodeOption = 0;
    block_.attr.dataField = kPictureField;
    a_.keepInDocument = 0;
}

void FrameObjPicture::SetRecordFed(uint8_t on)
{
    FrameObjImage::SetRecordFed(on);
    // Set after the base call, so the next update draws a placeholder unless a file resolves.
    placeholderShown_ = 1;
}

std::string FrameObjPicture::PictureFieldText() const
{
    const int16_t field = block_.attr.dataField;
    // Off a record, the text is the field's type name, not merged data.
    if (!UsesRecord()) {
        char name[kFieldTypeNameSize] = {};
        FieldTypeName(field, name, true, true);
        return name;
    }
    FieldTextProvider* provider = InstalledFieldTextProvider();
    const OwnFieldTexts own(this);
    // No provider gives empty text, which PictureResolvePath answers with 1, not found.
    return provider ? provider->MergeFieldText(field, outputShift_ != 0) : std::string();
}

int32_t FrameObjPicture::PictureResolvePath(const std::string& text, PathRecord* out)
{
    PathRecord path{};
    // 0 means found. Empty or unparsable text gives 1.
    if (text.empty() || PathRecordFromString(ExpandHomeFolder(text).c_str(), &path) != 0)
        return 1;
    // The path itself, else its name in the program's folder.
    const auto places = [&path](int n, PathRecord* place) {
        // Place 0 is the path as given. Place 1 joins the program folder with a relative,
        // drive-less directory: backslashes become slashes and leading slashes are dropped, so a
        // directory "\pics\" adds "pics/". The original name and extension are then kept. Higher
        // places end the search.
        if (n == 0) {
            *place = path;
            return true;
        }
        if (n > 1)
            return false;
        std::string folder = ProgramFolderPath();
        if (path.directory[0] && !path.drive[0]) {
            std::string sub = path.directory;
            std::replace(sub.begin(), sub.end(), '\\', '/');
            while (!sub.empty() && sub.front() == '/')
                sub.erase(sub.begin());
            folder += sub;
        }
        if (PathRecordFromPosix(folder, place) != 0)
            return false;
        std::memcpy(place->name, path.name, sizeof place->name);
        std::memcpy(place->extension, path.extension, sizeof place->extension);
        return true;
    };
    return PictureFileLookup::Shared().Find("field:" + text, places, out);
}

DibHandle FrameObjPicture::PictureMakePlaceholder()
{
    const char* lines[3] = {"", "", ""};
    std::string name;
    // Host placeholder text first, then a "not found" notice on a record, else the field's name on
    // the middle line.
    if (ContentHostOf(this)->PlaceholderText()) {
        lines[0] = "PLACE";
        lines[1] = "GRAPHIC";
        lines[2] = "HERE";
    } else if (UsesRecord()) {
        lines[0] = "Picture";
        lines[1] = "Not";
        lines[2] = "Found";
    } else {
        name = PictureFieldText();
        lines[1] = name.c_str();
    }
    Dc* measure = MeasuringDc();
    // The three lines fill the frame's height: height 60 gives font height 20 and a bitmap 60
    // pixels high.
    const int32_t fontHeight = std::max<int32_t>(block_.attr.geometry.height / 3, 6);
    int32_t width = 0;
    {
        FontState font(measure);
        SelectFrameFont(&font, this, fontHeight, kBlack);
        for (const char* line : lines)
            width = std::max(width, measure->getTextExtent(line).width);
    }
    OffscreenDC offscreen(measure);
    IntRect covered;
    // With all lines empty the width is 0 and no bitmap is made.
    if (width <= 0 || offscreen.Begin(0, 0, width - 1, 3 * fontHeight - 1, kWhite, &covered, true) != 0)
        return nullptr;
    Dc* dc = offscreen.GetSafeHdc();
    {
        FontState font(dc);
        SelectFrameFont(&font, this, fontHeight, Tint(uint8_t(block_.attr.textColour), uint8_t(block_.attr.textTint)));
        const TextMetrics m = dc->getTextMetrics();
        dc->setBkMode(TRANSPARENT);
        dc->setTextAlign(TA_BASELINE | TA_LEFT);
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t w = dc->getTextExtent(lines[i]).width;
            // Each line is centred across the widest; baselines sit one font height apart from the
            // ascent.
            dc->textOut((width - w) / 2, m.ascent + i * fontHeight - 1, lines[i]);
        }
    }
    DibHandle h = DibHandleNew();
    if (!h || offscreen.End(h) != 0 || DibHandleIsEmpty(h)) {
        DibHandleFree(&h);
        return nullptr;
    }
    return h;
}

int32_t FrameObjPicture::PictureUpdate()
{
    if (UsesRecord()) {
        PathRecord path{};
        if (PictureResolvePath(PictureFieldText(), &path) == 0) {
            PathRecord stored{};
            PathRecordLoad(a_.fileSpec, &stored);
            // The same file already loaded from file is left as it is.
            if (a_.fromFile && PathRecordEqual(&stored, &path))
                return 0;
            ReleaseImage(true);
            LoadFromFile(path, 0);
            placeholderShown_ = 0;
            return 0;
        }
        placeholderShown_ = 1;
    }
    if (!placeholderShown_)
        return 0;
    ReleaseImage(true);
    a_.kind = kImageKindRaster;
    a_.keepInDocument = 0;
    a_.tag = kImageTagPict;
    a_.fromFile = 0;
    // If no placeholder can be made, the image stays released.
    if (DibHandle placeholder = PictureMakePlaceholder())
        SetImage(placeholder, false);
    // With host placeholder text the flag stays set, so the placeholder is rebuilt on each update.
    // Otherwise it is cleared and 1 reports that a placeholder was drawn.
    if (ContentHostOf(this)->PlaceholderText())
        return 0;
    placeholderShown_ = 0;
    return 1;
}

int32_t FrameObjPicture::PrepareImage(int16_t mode)
{
    const int32_t updated = PictureUpdate();
    // When outputShift_ is set, the host does not print placeholders and one was just drawn, the
    // image is dropped and 1 returned.
    if (outputShift_ && !ContentHostOf(this)->PrintPlaceholders() && updated != 0) {
        ReleaseImage(false);
        placeholderShown_ = 1;
        return 1;
    }
    const int32_t result = FrameObjImage::PrepareImage(mode);
    // A failed base preparation asks for a placeholder next time.
    if (result != 0)
        placeholderShown_ = 1;
    return result;
}

bool FrameObjPicture::MissedPicture(std::string* file, std::string* record) const
{
    *file = PictureFieldText();
    while (!file->empty() && file->back() == ' ')
        file->pop_back();
    record->clear();
    // Off a record the text is the field's own name, no file asked for.
    char name[kFieldTypeNameSize] = {};
    FieldTypeName(block_.attr.dataField, name, true, false);
    // An empty text, after trailing spaces are cut, also means nothing is missing.
    if (file->empty() || *file == name)
        return false;
    FieldTextProvider* provider = InstalledFieldTextProvider();
    // Without a provider, or off a record, the record name stays empty.
    if (!provider || !UsesRecord())
        return true;
    const bool preview = outputShift_ != 0;
    const std::string first = provider->MergeFieldText(kFieldFirstName, preview);
    const std::string last = provider->MergeFieldText(kFieldLastName, preview);
    *record = first + (first.empty() || last.empty() ? "" : " ") + last;
    return true;
}
