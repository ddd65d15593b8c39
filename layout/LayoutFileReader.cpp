// SPDX-License-Identifier: MIT
#include "layout/LayoutFileReader.h"

#include <algorithm>

#include <QDomDocument>
#include <QDomElement>
#include <QDomNodeList>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include "layout/AttributeParsers.h"
#include "platform/BaseFolder.h"

namespace {

// Layout files are a few kilobytes; anything this large is not one.
constexpr qint64 kMaxLayoutFileSize = 4 * 1024 * 1024;

// A document type declaration is the only way to bring entities or external subsets in; layout
// files never carry one.
bool HasDocumentType(const QByteArray& content) {
    QXmlStreamReader reader(content);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
            case QXmlStreamReader::DTD:
                return true;
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::Invalid:
                return false;
            default:
                break;
        }
    }
    return false;
}

// The file's document, or an empty one when the file is missing, too large, not well-formed or
// declares a document type.
QDomDocument LoadDocument(const QString& path) {
    QDomDocument document;
    // Only regular files: opening a pipe or a device could block or never end.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) ||
        file.size() > kMaxLayoutFileSize) {
        return document;
    }
    // Ask for what the file holds, not the whole limit: the buffer is sized by the request.
    const QByteArray content = file.read(std::min<qint64>(file.size(), kMaxLayoutFileSize) + 1);
    if (content.size() > kMaxLayoutFileSize || HasDocumentType(content) ||
        !document.setContent(content)) {
        return QDomDocument();
    }
    return document;
}

// A missing attribute reads as empty text.
QString Attr(const QDomElement& element, const QString& name) {
    return element.attribute(name);
}

QString BasePath(const QString& base, const QDomElement& element, const QString& name) {
    return base + ToHostRelativePath(Attr(element, name));
}

void ReadVariant(DialogInfoRecord& record, const QDomElement& variant, const QString& base) {
    record.DialogBGPath = BasePath(base, variant, "DialogBGPath");
    record.DialogBGColor = Attr(variant, "DialogBGColor");
    ParseColor(record.DialogBGColor, record.DialogBGColorValue);
    record.DlgPaintMode = ParseInt(Attr(variant, "DlgPaintMode"));
    ParseOffset(Attr(variant, "DlgTextOffSet"), record.DlgTextOffSet);
    record.DlgTextColor = Attr(variant, "DlgTextColor");
    ParseColor(record.DlgTextColor, record.DlgTextColorValue);
    record.DialogFont = Attr(variant, "DialogFont");
    record.DialogFontSize = ParseInt(Attr(variant, "DialogFontSize"));
    ParseRect(Attr(variant, "DialogPos"), record.DialogPos);
}

void ReadCtrl(CtrlInfoRecord& ctrl, const QDomElement& element, const QString& base) {
    ctrl.CtrlID = ParseInt(Attr(element, "CtrlID"));
    ctrl.CtrlBGPath = BasePath(base, element, "CtrlBGPath");
    ctrl.CtrlBGStatusCount = ParseInt(Attr(element, "CtrlBGStatusCount"));
    ctrl.CtrlBGColor = Attr(element, "CtrlBGColor");
    ParseColor(ctrl.CtrlBGColor, ctrl.CtrlBGColorValue);
    ctrl.CtrlBorderColor = Attr(element, "CtrlBorderColor");
    ParseColor(ctrl.CtrlBorderColor, ctrl.CtrlBorderColorValue);
    ctrl.CtrlPaintMode = ParseInt(Attr(element, "CtrlPaintMode"));
    ctrl.CtrlClass = Attr(element, "CtrlClass");
    ctrl.CtrlStyle = ParseStyle(Attr(element, "CtrlStyle"));
    ctrl.CtrlPosType = ParseInt(Attr(element, "CtrlPosType"));
    ParseRect(Attr(element, "CtrlPos"), ctrl.CtrlPos);
    ctrl.CtrlShow = ParseInt(Attr(element, "CtrlShow"));
    ctrl.CtrlText = Attr(element, "CtrlText");
    ParseOffset(Attr(element, "CtrlTextOffSet"), ctrl.CtrlTextOffSet);
    ctrl.CtrlTextColor = Attr(element, "CtrlTextColor");
    ParseColor(ctrl.CtrlTextColor, ctrl.CtrlTextColorValue);
    ctrl.CtrlFont = Attr(element, "CtrlFont");
    ctrl.CtrlFontSize = ParseInt(Attr(element, "CtrlFontSize"));
    ctrl.CtrlDiscrip = Attr(element, "CtrlDiscrip");
}

// One scratch record serves every control of a read, so the fields that clearing keeps carry
// over from one control to the next.
void ReadCtrls(DialogInfoRecord& record, const QDomElement& variant, const QString& base,
               CtrlInfoRecord& scratch) {
    const QDomNodeList elements = variant.elementsByTagName("CtrlInfo");
    for (int i = 0; i < elements.size(); ++i) {
        ClearCtrlInfo(scratch);
        ReadCtrl(scratch, elements.item(i).toElement(), base);
        record.Ctrls.try_emplace(scratch.CtrlID, scratch);
    }
}

void ReadStrings(DialogInfoRecord& record, const QDomElement& dialog) {
    const QDomNodeList elements = dialog.elementsByTagName("StringInfo");
    for (int i = 0; i < elements.size(); ++i) {
        const QDomElement element = elements.item(i).toElement();
        record.Strings.try_emplace(Attr(element, "StringID"), Attr(element, "StringValue"));
    }
}

// DialogInfo elements whose parent is a WindowInformation element, in document order.
bool IsListedDialog(const QDomElement& dialog) {
    const QDomNode parent = dialog.parentNode();
    return parent.isElement() && parent.toElement().tagName() == "WindowInformation";
}

}  // namespace

int32_t ReadLayoutFile(DialogInfoRecord& record, const QString& path, int32_t dialogId,
                       const QString& variantName) {
    ClearDialogInfo(record);
    if (path.isEmpty()) {
        return 0;
    }
    const QDomDocument document = LoadDocument(path);
    CtrlInfoRecord scratch;
    const QDomNodeList dialogs = document.elementsByTagName("DialogInfo");
    for (int i = 0; i < dialogs.size(); ++i) {
        const QDomElement dialog = dialogs.item(i).toElement();
        if (!IsListedDialog(dialog) || ParseInt(Attr(dialog, "DialogID")) != dialogId) {
            continue;
        }
        record.DialogID = dialogId;
        record.DialogText = Attr(dialog, "DialogText");
        record.DialogDiscrip = Attr(dialog, "DialogDiscrip");
        // An empty name would match any first child element.
        const QDomElement variant =
            variantName.isEmpty() ? QDomElement() : dialog.firstChildElement(variantName);
        if (!variant.isNull()) {
            const QString base = GetBaseFolderPath();
            ReadVariant(record, variant, base);
            ReadCtrls(record, variant, base, scratch);
        }
        ReadStrings(record, dialog);
    }
    return 1;
}
