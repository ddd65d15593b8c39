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

// A missing attribute reads as empty text. The name is used in place, never copied: a file
// names some twenty attributes per control, each once asked for.
template <qsizetype N>
QString Attr(const QDomElement& element, const char16_t (&name)[N]) {
    return element.attribute(QString::fromRawData(reinterpret_cast<const QChar*>(name), N - 1));
}

template <qsizetype N>
QString BasePath(const QString& base, const QDomElement& element, const char16_t (&name)[N]) {
    return base + ToHostRelativePath(Attr(element, name));
}

void ReadVariant(DialogInfoRecord& record, const QDomElement& variant, const QString& base) {
    record.DialogBGPath = BasePath(base, variant, u"DialogBGPath");
    record.DialogBGColor = Attr(variant, u"DialogBGColor");
    ParseColor(record.DialogBGColor, record.DialogBGColorValue);
    record.DlgPaintMode = ParseInt(Attr(variant, u"DlgPaintMode"));
    ParseOffset(Attr(variant, u"DlgTextOffSet"), record.DlgTextOffSet);
    record.DlgTextColor = Attr(variant, u"DlgTextColor");
    ParseColor(record.DlgTextColor, record.DlgTextColorValue);
    record.DialogFont = Attr(variant, u"DialogFont");
    record.DialogFontSize = ParseInt(Attr(variant, u"DialogFontSize"));
    ParseRect(Attr(variant, u"DialogPos"), record.DialogPos);
}

void ReadCtrl(CtrlInfoRecord& ctrl, const QDomElement& element, const QString& base) {
    ctrl.CtrlID = ParseInt(Attr(element, u"CtrlID"));
    ctrl.CtrlBGPath = BasePath(base, element, u"CtrlBGPath");
    ctrl.CtrlBGStatusCount = ParseInt(Attr(element, u"CtrlBGStatusCount"));
    ctrl.CtrlBGColor = Attr(element, u"CtrlBGColor");
    ParseColor(ctrl.CtrlBGColor, ctrl.CtrlBGColorValue);
    ctrl.CtrlBorderColor = Attr(element, u"CtrlBorderColor");
    ParseColor(ctrl.CtrlBorderColor, ctrl.CtrlBorderColorValue);
    ctrl.CtrlPaintMode = ParseInt(Attr(element, u"CtrlPaintMode"));
    ctrl.CtrlClass = Attr(element, u"CtrlClass");
    ctrl.CtrlStyle = ParseStyle(Attr(element, u"CtrlStyle"));
    ctrl.CtrlPosType = ParseInt(Attr(element, u"CtrlPosType"));
    ParseRect(Attr(element, u"CtrlPos"), ctrl.CtrlPos);
    ctrl.CtrlShow = ParseInt(Attr(element, u"CtrlShow"));
    ctrl.CtrlText = Attr(element, u"CtrlText");
    ParseOffset(Attr(element, u"CtrlTextOffSet"), ctrl.CtrlTextOffSet);
    ctrl.CtrlTextColor = Attr(element, u"CtrlTextColor");
    ParseColor(ctrl.CtrlTextColor, ctrl.CtrlTextColorValue);
    ctrl.CtrlFont = Attr(element, u"CtrlFont");
    ctrl.CtrlFontSize = ParseInt(Attr(element, u"CtrlFontSize"));
    ctrl.CtrlDiscrip = Attr(element, u"CtrlDiscrip");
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
        record.Strings.try_emplace(Attr(element, u"StringID"), Attr(element, u"StringValue"));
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
        if (!IsListedDialog(dialog) || ParseInt(Attr(dialog, u"DialogID")) != dialogId) {
            continue;
        }
        record.DialogID = dialogId;
        record.DialogText = Attr(dialog, u"DialogText");
        record.DialogDiscrip = Attr(dialog, u"DialogDiscrip");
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
