// SPDX-License-Identifier: MIT
#include "app/WorkingFolder.h"

#include "platform/BaseFolder.h"
#include "platform/Language.h"
#include "platform/PrivateFiles.h"
#include "resources/EmbeddedResources.h"

namespace {

struct PictureFile {
    const char16_t* name;
    const char* type;
    uint16_t resourceId;
};

// Written in this order.
constexpr PictureFile kPictureFiles[] = {
    {kRegionBitmapName, "BMP", 158},
    {kBackgroundPictureName, "PNG", 146},
    {kBrushPictureName, "PNG", 139},
    {kLogoPictureName, "PNG", 144},
    {kHeaderBackgroundPictureName, "PNG", 147},
    {kHeaderClipPictureName, "PNG", 148},
    {kClosePictureName, "PNG", 141},
    {kButtonPictureName, "PNG", 140},
};

}  // namespace

uint16_t LayoutResourceId(int languageIndex) {
    switch (languageIndex) {
        case kLanguageChineseSimplified:
            return 149;
        case kLanguageChineseTraditional:
            return 151;
        case kLanguageJapanese:
            return 159;
        default:
            return 150;
    }
}

bool PrepareWorkingFolder() {
    // Nobody else may be able to swap the folders below the base folder.
    if (!IsTrustedDirectory(GetBaseFolderPath()) || !EnsurePrivateDirectory(GetWorkFolderPath()) ||
        !EnsurePrivateDirectory(GetPictureFolderPath())) {
        return false;
    }
    return ExtractLayoutFile() && ExtractPictureFiles();
}

bool ExtractLayoutFile() {
    return ExtractResourceToFile(
        LayoutResourceId(GetUiLanguageIndex()), "XML",
        GetWorkFolderPath() + ToHostRelativePath(QString::fromUtf16(kLayoutFileName)));
}

bool ExtractPictureFiles() {
    const QString folder = GetPictureFolderPath();
    for (const PictureFile& picture : kPictureFiles) {
        const QString path = folder + ToHostRelativePath(QString::fromUtf16(picture.name));
        if (!ExtractResourceToFile(picture.resourceId, picture.type, path)) {
            return false;
        }
    }
    return true;
}

bool ExtractResourceToFile(uint16_t resourceId, const QString& resourceType,
                           const QString& filePath) {
    if (filePath.isEmpty()) {
        return false;
    }
    const std::optional<QByteArray> bytes = LoadEmbeddedResource(resourceId, resourceType);
    return bytes.has_value() && ReplaceFileContents(filePath, *bytes);
}
