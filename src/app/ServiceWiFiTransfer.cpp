#include "app/ServiceWiFiTransfer.h"

#include "transfer/QuillmereWiFiTransferService.h"

#include <utility>

ServiceWiFiTransfer::ServiceWiFiTransfer(QuillmereWiFiTransferService& service, QObject* parent)
    : ShellWiFiTransfer(parent), m_service(service)
{
    connect(&service, &QuillmereWiFiTransferService::pendingInvitationChanged, this,
            &ShellWiFiTransfer::pendingInvitationChanged);
    connect(&service, &QuillmereWiFiTransferService::pendingConflictChanged, this,
            &ShellWiFiTransfer::pendingConflictChanged);
    connect(&service, &QuillmereWiFiTransferService::receivedAnalysisChanged, this,
            &ShellWiFiTransfer::receivedAnalysisChanged);
}

std::optional<WiFiPeerInvitation> ServiceWiFiTransfer::pendingInvitation() const
{
    return m_service.pendingInvitation();
}

std::optional<WiFiAnalysisConflictPrompt> ServiceWiFiTransfer::pendingConflict() const
{
    return m_service.pendingConflict();
}

std::optional<WiFiReceivedAnalysisPrompt> ServiceWiFiTransfer::receivedAnalysis() const
{
    return m_service.receivedAnalysis();
}

void ServiceWiFiTransfer::startListening()
{
    if (m_held) {
        m_startPending = true;
        return;
    }
    m_service.startListening();
}

void ServiceWiFiTransfer::stopListening()
{
    m_startPending = false;
    m_service.stopListening();
}

void ServiceWiFiTransfer::holdStarts()
{
    m_held = true;
}

void ServiceWiFiTransfer::releaseStarts()
{
    m_held = false;
    if (std::exchange(m_startPending, false))
        m_service.startListening();
}

bool ServiceWiFiTransfer::isListening() const
{
    return m_service.isListening();
}

void ServiceWiFiTransfer::respondToInvitation(bool accept)
{
    m_service.respondToInvitation(accept);
}

void ServiceWiFiTransfer::respondToConflict(bool importAsCopy)
{
    m_service.respondToConflict(importAsCopy);
}

void ServiceWiFiTransfer::clearReceivedAnalysis()
{
    m_service.clearReceivedAnalysis();
}
