#include "app/ShellImporters.h"

#include "platform/Localization.h"
#include "ui/VideoFolderLookup.h"

#include <QMetaObject>
#include <QObject>

namespace {

[[noreturn]] void throwUnavailable()
{
    throw ShellImportError(
        localizedAppString(QStringLiteral("app.importador.no.disponible")).toStdString());
}

} // namespace

ShellImporters::XmlImport UnavailableImporters::importHudlXml(const QString&, const Media&,
                                                              BasketballCourtRegulation)
{
    throwUnavailable();
}

std::optional<QString> UnavailableImporters::chalkvaneVideoFilename(const QByteArray&)
{
    return std::nullopt;
}

ShellImporters::ChalkvanePayloadKind UnavailableImporters::chalkvanePayloadKind(const QByteArray&)
{
    return ChalkvanePayloadKind::ownAnalysisDocument;
}

AnalysisSnapshot UnavailableImporters::importChalkvaneAnalysis(const QByteArray&, const Media&)
{
    throwUnavailable();
}

AnalysisSnapshot UnavailableImporters::rebaseSnapshotOnNewMedia(const AnalysisSnapshot& snapshot,
                                                                const QString&)
{
    return snapshot;
}

std::optional<ShellImporters::IPadLoggerPayload>
UnavailableImporters::decodeIPadLoggerPayload(const QByteArray&)
{
    return std::nullopt;
}

void UnavailableImporters::convertIPadLoggerPayload(
    const IPadLoggerPayload&, const std::optional<QString>&, VideoChooser, QObject* context,
    std::function<void(std::optional<AnalysisSnapshot>)> completion)
{
    QMetaObject::invokeMethod(
        context, [completion] { completion(std::nullopt); }, Qt::QueuedConnection);
}

ProductionSnapshot UnavailableImporters::importPresentation(const QString&, const QString&)
{
    throwUnavailable();
}

QMap<QString, QString> UnavailableImporters::indexVideoFiles(const QMap<QString, QString>& filenames,
                                                             const QString& folder)
{
    return ::indexVideoFiles(filenames, folder);
}
