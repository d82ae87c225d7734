#pragma once

#include "app/ShellWiFiTransfer.h"

class QuillmereWiFiTransferService;

// The window's view of the transfer service: the service's prompts and answers, passed through.
class ServiceWiFiTransfer : public ShellWiFiTransfer {
    Q_OBJECT
public:
    explicit ServiceWiFiTransfer(QuillmereWiFiTransferService& service, QObject* parent = nullptr);

    std::optional<WiFiPeerInvitation> pendingInvitation() const override;
    std::optional<WiFiAnalysisConflictPrompt> pendingConflict() const override;
    std::optional<WiFiReceivedAnalysisPrompt> receivedAnalysis() const override;
    void startListening() override;
    void stopListening() override;
    bool isListening() const override;
    void respondToInvitation(bool accept) override;
    void respondToConflict(bool importAsCopy) override;
    void clearReceivedAnalysis() override;

    // Starts asked for while held wait for the release: the application holds them until its
    // window has been painted, so that advertising, and the read of every analysis that listening
    // begins on a worker, do not delay the first frame.
    void holdStarts();
    void releaseStarts();

private:
    QuillmereWiFiTransferService& m_service;
    bool m_held = false;
    bool m_startPending = false;
};
