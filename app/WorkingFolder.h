// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <cstdint>

// The working folder below the base folder and the files written into it from the embedded
// resources at every start: the layout variant for the system language and the eight pictures.

// Below the working folder.
inline constexpr char16_t kLayoutFileName[] = u"\\WndLayoutInfo.xml";

// Below the picture folder.
inline constexpr char16_t kRegionBitmapName[] = u"\\SearchDevice_BlackGround.bmp";
inline constexpr char16_t kBackgroundPictureName[] = u"\\SearchDevice_BlackGround.png";
inline constexpr char16_t kBrushPictureName[] = u"\\Brush.png";
inline constexpr char16_t kLogoPictureName[] = u"\\logo.png";
inline constexpr char16_t kHeaderBackgroundPictureName[] = u"\\headerbackground.png";
inline constexpr char16_t kHeaderClipPictureName[] = u"\\headerclip.png";
inline constexpr char16_t kClosePictureName[] = u"\\close.png";
inline constexpr char16_t kButtonPictureName[] = u"\\ButtonMax.png";

// Layout resource number for a language index: 149, 151, 159, or 150 for every other language.
uint16_t LayoutResourceId(int languageIndex);

// What kept the working folder from being prepared, and where.
struct WorkingFolderFailure {
    enum class Cause {
        kBaseNotTrusted,  // the base folder is missing, or others could change what is below it
        kFolderNotMade,   // the working or picture folder could not be made private
        kFileNotWritten,  // a file could not be written
    };
    Cause cause = Cause::kFileNotWritten;
    QString path;  // the folder or file
};

// Makes the working and picture folders when missing and writes all nine files. True when both
// folders exist and every file was written; files written before a failure stay. On failure,
// `failure` (when given) says what failed and where.
bool PrepareWorkingFolder(WorkingFolderFailure* failure = nullptr);

// The layout variant of the system language as the working folder's layout file; on failure
// `failedFile` (when given) names it.
bool ExtractLayoutFile(QString* failedFile = nullptr);

// The eight pictures in their fixed order; stops at the first that fails and names it in
// `failedFile` (when given).
bool ExtractPictureFiles(QString* failedFile = nullptr);

// Writes the resource of that number and type ("XML", "BMP", "PNG") to filePath, replacing what
// was there. False for an empty path, a missing resource or a file that cannot be written.
bool ExtractResourceToFile(uint16_t resourceId, const QString& resourceType,
                           const QString& filePath);
