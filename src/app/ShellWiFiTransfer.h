#pragma once

#include "model/WiFiTransferPrompts.h"

#include <QObject>

#include <optional>

// The Wi-Fi transfer service as the window uses it: it listens while the window is active and
// publishes what needs the user as three optional prompts; the window answers them. The
// application's is ServiceWiFiTransfer, over the transfer service.
class ShellWiFiTransfer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::optional<WiFiPeerInvitation> pendingInvitation() const = 0;
    virtual std::optional<WiFiAnalysisConflictPrompt> pendingConflict() const = 0;
    virtual std::optional<WiFiReceivedAnalysisPrompt> receivedAnalysis() const = 0;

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
