// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The base folder below which the working folder lives, and the paths built on it. Names relative
// to the base folder keep the product's form: they begin with a backslash and use backslashes
// between their parts ("\KavemSearchTools\Picture\logo.png").

inline constexpr char16_t kWorkFolderName[] = u"\\KavemSearchTools";
inline constexpr char16_t kPictureFolderName[] = u"\\KavemSearchTools\\Picture";

// LUMISCA_BASE_DIR when set and not empty, else the user's data home (~/.local/share), which is
// created with mode 0700 when missing. No trailing separator; empty when no folder can be named.
QString GetBaseFolderPath();

// Base folder followed by relativeName turned into a host path; empty when the base folder is.
QString GetBaseFolderFile(const QString& relativeName);

QString GetWorkFolderPath();
QString GetPictureFolderPath();

// A backslash-separated relative name as a host path fragment ("\a\b" -> "/a/b").
QString ToHostRelativePath(const QString& relativeName);
