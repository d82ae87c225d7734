// Writes the application's icon files for the desktop's icon theme, drawn by the code that draws
// the logo inside the application: FOLDER/hicolor/<N>x<N>/apps/ID.png for every size given and
// FOLDER/hicolor/scalable/apps/ID.svg. Run by the build; the install copies FOLDER/hicolor.
//
//   quillmere-app-icons FOLDER ID SIZE...

#include "ui/BrandingViews.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgGenerator>

#include <cstdio>

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "quillmere-app-icons: %s\n", qPrintable(message));
    return 1;
}

bool makeFolderFor(const QString& path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath());
}

// Into a temporary file renamed at the end: a build stopped half-way leaves no broken icon.
bool writePng(const QImage& image, const QString& path)
{
    QSaveFile file(path);
    return makeFolderFor(path) && file.open(QIODevice::WriteOnly) && image.save(&file, "PNG") &&
           file.commit();
}

bool writeSvg(const QString& path)
{
    QBuffer drawing;
    drawing.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&drawing);
        svg.setSize(QSize(kQuillmereLogoSide, kQuillmereLogoSide));
        svg.setViewBox(QRect(0, 0, kQuillmereLogoSide, kQuillmereLogoSide));
        svg.setTitle(QStringLiteral("Quillmere"));
        svg.setDescription(QStringLiteral("The Quillmere application icon"));
        QPainter painter;
        if (!painter.begin(&svg))
            return false;
        paintQuillmereLogo(painter, kQuillmereLogoSide);
        painter.end();
    }
    // The generator gives the size in millimetres at its resolution; an icon's is in pixels.
    QString text = QString::fromUtf8(drawing.data());
    const QString side = QString::number(kQuillmereLogoSide);
    text.replace(QRegularExpression(QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\"")),
                 QStringLiteral("<svg width=\"%1\" height=\"%1\"").arg(side));
    QSaveFile file(path);
    return makeFolderFor(path) && file.open(QIODevice::WriteOnly) &&
           file.write(text.toUtf8()) >= 0 && file.commit();
}

} // namespace

int main(int argc, char* argv[])
{
    // Shapes and gradients only: the drawing needs no application object, so no display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments.size() < 3)
        return fail(QStringLiteral("usage: quillmere-app-icons FOLDER ID SIZE..."));
    const QDir theme(QDir(arguments[0]).filePath(QStringLiteral("hicolor")));
    const QString id = arguments[1];
    for (const QString& text : arguments.mid(2)) {
        bool ok = false;
        const int side = text.toInt(&ok);
        if (!ok || side < 1 || side > 1024)
            return fail(QStringLiteral("not an icon size: ") + text);
        const QString path =
            theme.filePath(QStringLiteral("%1x%1/apps/%2.png").arg(QString::number(side), id));
        if (!writePng(quillmereDrawnLogo(side), path))
            return fail(QStringLiteral("cannot write ") + path);
    }
    const QString svg = theme.filePath(QStringLiteral("scalable/apps/%1.svg").arg(id));
    if (!writeSvg(svg))
        return fail(QStringLiteral("cannot write ") + svg);
    return 0;
}
