#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

// The Wi-Fi transfer service as the window uses it: it listens while the window is active and
// publishes what needs the user as three optional prompts; the window answers them. The
// service itself comes with its own subsystem; until then the window gets an idle one.
class ShellWiFiTransfer : public QObject {
    Q_OBJECT
public:
    struct Invitation {
        QUuid id;
        QString peerDisplayName;
    };
    struct Conflict {
        QUuid id;
        QString peerDisplayName;
        QString existingTitle;
        QString proposedRename;
    };
    // Everything here came over the network: the window treats it as untrusted input.
    struct ReceivedAnalysis {
        QUuid id;
        QString peerDisplayName;
        QByteArray analysisData;
        std::optional<QString> suggestedVideoFilename;
        std::optional<QString> renamedDisplayName;
    };

    using QObject::QObject;

    virtual std::optional<Invitation> pendingInvitation() const = 0;
    virtual std::optional<Conflict> pendingConflict() const = 0;
    virtual std::optional<ReceivedAnalysis> receivedAnalysis() const = 0;

    virtual void startListening() = 0;
    virtual void stopListening() = 0;
    virtual bool isListening() const = 0;
    // Clears the invitation and answers the peer.
    virtual void respondToInvitation(bool accept) = 0;
    // Clears the conflict; true imports the offered analysis as a copy, false declines it.
    virtual void respondToConflict(bool importAsCopy) = 0;
    // Clears the received analysis without telling the peer.
    virtual void clearReceivedAnalysis() = 0;

signals:
    void pendingInvitationChanged();
    void pendingConflictChanged();
    void receivedAnalysisChanged();
};

// The service before the transfer subsystem exists: it never advertises and never asks.
class IdleWiFiTransfer : public ShellWiFiTransfer {
    Q_OBJECT
public:
    using ShellWiFiTransfer::ShellWiFiTransfer;

    std::optional<Invitation> pendingInvitation() const override { return std::nullopt; }
    std::optional<Conflict> pendingConflict() const override { return std::nullopt; }
    std::optional<ReceivedAnalysis> receivedAnalysis() const override { return std::nullopt; }
    void startListening() override {}
    void stopListening() override {}
    bool isListening() const override { return false; }
    void respondToInvitation(bool) override {}
    void respondToConflict(bool) override {}
    void clearReceivedAnalysis() override {}
};
