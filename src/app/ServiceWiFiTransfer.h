#pragma once

#include "app/ShellWiFiTransfer.h"

class QuillmereWiFiTransferService;

// The window's view of the transfer service: the service's prompts and answers, passed through.
// The application gives it the service once the computer's key has been read, after the first
// frame: until then it asks nothing and a start waits for the service.
class ServiceWiFiTransfer : public ShellWiFiTransfer {
    Q_OBJECT
public:
    explicit ServiceWiFiTransfer(QObject* parent = nullptr);
    explicit ServiceWiFiTransfer(QuillmereWiFiTransferService& service, QObject* parent = nullptr);

    // Once; a start asked for meanwhile (and not held) begins now.
    void attach(QuillmereWiFiTransferService& service);
    bool hasService() const { return m_service != nullptr; }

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
    QuillmereWiFiTransferService* m_service = nullptr;
    bool m_held = false;
    bool m_startPending = false;
};
