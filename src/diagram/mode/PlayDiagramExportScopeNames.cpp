#include "diagram/mode/PlayDiagramExportScopeNames.h"

#include "platform/Localization.h"

#include <algorithm>

std::optional<QString> formatUnavailableReason(PlayDiagramExportFormat format,
                                               const QList<Play>& plays)
{
    const QString noPlays = QStringLiteral("diagram.no.hay.jugadas.con.cuadros.para.exportar");
    switch (format) {
    case PlayDiagramExportFormat::pdf:
        if (plays.isEmpty())
            return localizedAppString(noPlays);
        return std::nullopt;
    case PlayDiagramExportFormat::animatedDiagram:
        if (plays.isEmpty())
            return localizedAppString(noPlays);
        if (std::any_of(plays.begin(), plays.end(),
                        [](const Play& play) { return play.steps.size() > 1; }))
            return std::nullopt;
        return localizedAppString(QStringLiteral("diagram.animacion.requiere.al.menos.dos.cuadros"));
    case PlayDiagramExportFormat::animatedPlusVideo:
    case PlayDiagramExportFormat::linkedVideo:
        return std::nullopt;
    }
    return std::nullopt;
}

qint64 totalTransitionCount(const QList<Play>& plays)
{
    qint64 count = 0;
    for (const Play& play : plays)
        count += std::max<qint64>(0, play.steps.size() - 1);
    return count;
}

namespace {

// A file extension is letters and digits after the last dot of the last path component,
// beginning with a letter: "Zona 2.3" or "Ataque 1.5" end in a number, not in an extension, and
// keep it.
QString withoutPathExtension(const QString& text)
{
    QString path = text;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype componentStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= componentStart || dot == path.size() - 1)
        return path;
    const QStringView extension = QStringView(path).mid(dot + 1);
    if (!extension.front().isLetter())
        return path;
    for (const QChar c : extension) {
        if (!c.isLetterOrNumber())
            return path;
    }
    return path.left(dot);
}

QString formatSuffix(PlayDiagramExportFormat format)
{
    switch (format) {
    case PlayDiagramExportFormat::pdf:
        return QStringLiteral(".pdf");
    case PlayDiagramExportFormat::animatedDiagram:
        return QStringLiteral("_animacion.mp4");
    case PlayDiagramExportFormat::animatedPlusVideo:
        return QStringLiteral("_diagrama_video.mp4");
    case PlayDiagramExportFormat::linkedVideo:
        return QStringLiteral("_video.mp4");
    }
    return QStringLiteral(".pdf");
}

QString chapterName(const PlaybookDocument& document, const QUuid& chapterId)
{
    for (const PlaybookExportChapter& chapter : document.exportOutline.chapters) {
        if (chapter.id == chapterId)
            return chapter.name;
    }
    return QStringLiteral("bloque");
}

} // namespace

QString exportFileNamePart(const QString& text)
{
    QString part = withoutPathExtension(text);
    for (const QChar c : QStringLiteral(":/\\?%*|\"<>\u2013"))
        part.replace(c, u'_');
    part.replace(QStringLiteral("  "), QStringLiteral(" "));
    part = part.trimmed();
    return part.isEmpty() ? QStringLiteral("untitled") : part;
}

QString suggestedExportFileName(const PlaybookDocument& document,
                                const PlayDiagramExportScope& scope,
                                PlayDiagramExportFormat format)
{
    const QString base = exportFileNamePart(document.name);
    switch (scope.kind) {
    case PlayDiagramExportScope::Kind::entirePlaybook:
        return base + formatSuffix(format);
    case PlayDiagramExportScope::Kind::play: {
        const Play* play = document.play(scope.id);
        return base + u'_' + exportFileNamePart(play ? play->name : QStringLiteral("jugada")) +
               formatSuffix(format);
    }
    case PlayDiagramExportScope::Kind::chapter:
        // A block's video carries no format suffix.
        return base + u'_' + exportFileNamePart(chapterName(document, scope.id)) +
               (isVideoFormat(format) ? QStringLiteral(".mp4") : QStringLiteral(".pdf"));
    }
    return base + formatSuffix(format);
}
