// SPDX-License-Identifier: MIT
// Writes the program's pictures and the desktop icons (16 to 128 pixels and scalable) into a
// folder:
//   lumisca-artgen resources/pictures
// (build the lumisca-artgen target first; the committed pictures are its output).

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <functional>

#include "tools/artgen/Pictures.h"

namespace {

struct Output {
    const char* name;
    std::function<QImage()> make;
};

bool WriteAll(const QDir& folder) {
    const Output outputs[] = {
        {"SearchDevice_BlackGround.bmp", MakeRegionBitmap},
        {"SearchDevice_BlackGround.png", MakeBackground},
        {"Brush.png", MakeBrush},
        {"logo.png", [] { return MakeLogo(16); }},
        {"headerbackground.png", MakeHeaderBackground},
        {"headerclip.png", MakeHeaderClip},
        {"close.png", MakeCloseStrip},
        {"ButtonMax.png", MakeButtonStrip},
        {"lumisca-16.png", [] { return MakeLogo(16); }},
        {"lumisca-32.png", [] { return MakeLogo(32); }},
        {"lumisca-48.png", [] { return MakeLogo(48); }},
        {"lumisca-64.png", [] { return MakeLogo(64); }},
        {"lumisca-128.png", [] { return MakeLogo(128); }},
    };
    for (const Output& output : outputs) {
        const QString path = folder.filePath(output.name);
        if (!output.make().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    const QString svgPath = folder.filePath("lumisca.svg");
    QFile svg(svgPath);
    const QByteArray svgBytes = MakeLogoSvg();
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        svg.write(svgBytes) != svgBytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svgPath));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Writes the Lumisca pictures and icons.");
    parser.addHelpOption();
    parser.addPositionalArgument("folder", "Folder to write the pictures into.");
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        parser.showHelp(2);
    }
    const QDir folder(parser.positionalArguments().first());
    if (!folder.mkpath(".")) {
        std::fprintf(stderr, "cannot make %s\n", qPrintable(folder.path()));
        return 1;
    }
    return WriteAll(folder) ? 0 : 1;
}
