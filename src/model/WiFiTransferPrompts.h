#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

// What the Wi-Fi transfer asks of the user, each a fresh `id` per prompt. Everything here came
// from a peer over the network: whoever shows it treats it as untrusted input.

// An analysis that arrived, waiting to be opened or discarded.
struct WiFiReceivedAnalysisPrompt {
    QUuid id;
    QString peerDisplayName;
    QByteArray analysisData; // the payload's snapshotJSON as UTF-8, exactly as received
    std::optional<QString> suggestedVideoFilename;
    std::optional<QString> renamedDisplayName;
};

// An offered analysis whose title is taken already.
struct WiFiAnalysisConflictPrompt {
    QUuid id;
    QString peerDisplayName;
    QString existingTitle;
    QString proposedRename;
    // An offer with neither title nor file name: `existingTitle` is the stand-in "Análisis",
    // shown in the interface's language.
    bool untitledOffer = false;
};

// A tablet asking to join the listener session.
struct WiFiPeerInvitation {
    QUuid id;
    QString peerDisplayName;
};
