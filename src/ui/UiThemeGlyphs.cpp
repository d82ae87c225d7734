#include "ui/UiThemeGlyphs.h"

#include <QFileInfo>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMutex>
#include <QSettings>
#include <QStringList>

namespace {

// The sizes whose drawings are one-colour glyphs.
constexpr int kSmallGlyphSize = 16;
constexpr int kLargeGlyphSize = 22;

// The glyph sizes to look in for `pixels`, the nearest first.
QList<int> glyphSizesFor(int pixels)
{
    if (pixels * 2 < kSmallGlyphSize + kLargeGlyphSize)
        return {kSmallGlyphSize, kLargeGlyphSize};
    return {kLargeGlyphSize, kSmallGlyphSize};
}

// The theme's folders of glyphs of `sizes`, relative to the theme's folder, in the order to search.
QStringList glyphFolders(const QString& indexFile, const QList<int>& sizes)
{
    QSettings index(indexFile, QSettings::IniFormat);
    const QStringList folders =
        index.value(QStringLiteral("Icon Theme/Directories")).toStringList();
    QStringList ordered;
    for (const int size : sizes) {
        for (const QString& folder : folders) {
            index.beginGroup(folder);
            const bool glyph =
                index.value(QStringLiteral("Size")).toInt() == size &&
                index.value(QStringLiteral("Scale"), 1).toInt() == 1 &&
                index.value(QStringLiteral("Type")).toString() != QStringLiteral("Scalable");
            index.endGroup();
            if (glyph)
                ordered.append(folder);
        }
    }
    return ordered;
}

// Called with the lookup's lock held. A theme's index is read once per size order, not per icon.
QString findGlyphFile(const QString& theme, const QString& iconName, const QList<int>& sizes)
{
    static QHash<QString, QStringList> foldersOfIndex;
    const QString fileName = iconName + QStringLiteral(".svg");
    for (const QString& root : QIcon::themeSearchPaths()) {
        const QString themeFolder = root + QLatin1Char('/') + theme;
        const QString indexFile = themeFolder + QStringLiteral("/index.theme");
        const QString foldersKey = QString::number(sizes.first()) + QLatin1Char('/') + indexFile;
        auto folders = foldersOfIndex.find(foldersKey);
        if (folders == foldersOfIndex.end()) {
            folders = foldersOfIndex.insert(foldersKey, QFileInfo(indexFile).isFile()
                                                            ? glyphFolders(indexFile, sizes)
                                                            : QStringList());
        }
        for (const QString& folder : *folders) {
            const QString path =
                themeFolder + QLatin1Char('/') + folder + QLatin1Char('/') + fileName;
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    return {};
}

} // namespace

QString uiMonochromeThemeIconFile(const QString& iconName, int pixels)
{
    if (iconName.isEmpty())
        return {};
    const QString theme = QIcon::themeName();
    const QList<int> sizes = glyphSizesFor(pixels);
    // Symbols are drawn on every repaint, and sometimes off the main thread.
    static QMutex mutex;
    static QHash<QString, QString> found;
    const QString key =
        theme + QLatin1Char('/') + QString::number(sizes.first()) + QLatin1Char('/') + iconName;
    const QMutexLocker lock(&mutex);
    const auto cached = found.constFind(key);
    if (cached != found.constEnd())
        return *cached;
    const QString path = findGlyphFile(theme, iconName, sizes);
    found.insert(key, path);
    return path;
}
