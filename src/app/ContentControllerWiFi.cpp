#include "app/ContentController.h"

#include "app/ShellImporters.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"

#include <QRegularExpression>

QString ContentController::receivedVideoName(const QString& name)
{
    // A name sent by the peer becomes a video name only as one clean, visible file name that
    // a folder can hold: its last path component, under the store's rule for document names.
    const QString last = name.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    const QString cleaned = PersistenceManager::sanitizedFileNameWithExtension(last);
    // The analysis and the production are named after the video's stem: it is kept short
    // enough for their names, cut at a character.
    const QString stem = deletingPathExtension(cleaned);
    if (stem.toUtf8().size() <= kMaximumDocumentStemBytes)
        return cleaned;
    const QString extension = cleaned.mid(stem.size());
    const QString fitted = truncatedToUtf8Bytes(stem, kMaximumDocumentStemBytes).trimmed();
    return PersistenceManager::sanitizedFileName(fitted) + extension;
}

void ContentController::answerInvitation(bool accept)
{
    wifiTransfer().respondToInvitation(accept);
}

void ContentController::answerConflict(bool importAsCopy)
{
    wifiTransfer().respondToConflict(importAsCopy);
}

void ContentController::acceptReceivedAnalysis(const WiFiReceivedAnalysisPrompt& prompt)
{
    wifiTransfer().clearReceivedAnalysis();
    if (!isChalkvaneData(prompt.analysisData, QStringLiteral("Wi\u2011Fi")))
        return;
    std::optional<QString> suggestion = prompt.suggestedVideoFilename;
    if (!suggestion)
        suggestion = m_services.importers->chalkvaneVideoFilename(prompt.analysisData);
    const std::optional<QString> video = chooseVideoForAnalysis(suggestion);
    if (!video)
        return;
    const QByteArray data = prompt.analysisData;
    std::optional<QString> renamed;
    if (prompt.renamedDisplayName)
        renamed = receivedVideoName(*prompt.renamedDisplayName);
    loadChosenVideo(*video, [this, data, renamed](const std::optional<Media>& media) {
        return importSiblingData(media, data, renamed, true, true, QStringLiteral("Wi\u2011Fi"));
    });
}

void ContentController::dismissReceivedAnalysis()
{
    wifiTransfer().clearReceivedAnalysis();
}
