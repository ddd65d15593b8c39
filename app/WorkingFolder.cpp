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

bool PrepareWorkingFolder(WorkingFolderFailure* failure) {
    const auto failed = [failure](WorkingFolderFailure::Cause cause, const QString& path) {
        if (failure != nullptr) {
            *failure = {cause, path};
        }
        return false;
    };
    // Nobody else may be able to swap the folders below the base folder.
    if (!IsTrustedDirectory(GetBaseFolderPath())) {
        return failed(WorkingFolderFailure::Cause::kBaseNotTrusted, GetBaseFolderPath());
    }
    for (const QString& folder : {GetWorkFolderPath(), GetPictureFolderPath()}) {
        if (!EnsurePrivateDirectory(folder)) {
            return failed(WorkingFolderFailure::Cause::kFolderNotMade, folder);
        }
    }
    QString file;
    if (!ExtractLayoutFile(&file) || !ExtractPictureFiles(&file)) {
        return failed(WorkingFolderFailure::Cause::kFileNotWritten, file);
    }
    return true;
}

namespace {

bool Extract(uint16_t resourceId, const QString& resourceType, const QString& filePath,
             QString* failedFile) {
    if (ExtractResourceToFile(resourceId, resourceType, filePath)) {
        return true;
    }
    if (failedFile != nullptr) {
        *failedFile = filePath;
    }
    return false;
}

}  // namespace

bool ExtractLayoutFile(QString* failedFile) {
    return Extract(LayoutResourceId(GetUiLanguageIndex()), "XML",
                   GetWorkFolderPath() + ToHostRelativePath(QString::fromUtf16(kLayoutFileName)),
                   failedFile);
}

bool ExtractPictureFiles(QString* failedFile) {
    const QString folder = GetPictureFolderPath();
    for (const PictureFile& picture : kPictureFiles) {
        const QString path = folder + ToHostRelativePath(QString::fromUtf16(picture.name));
        if (!Extract(picture.resourceId, picture.type, path, failedFile)) {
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
