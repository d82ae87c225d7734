#include "app/ServiceWiFiTransfer.h"

#include "transfer/QuillmereWiFiTransferService.h"

#include <utility>

ServiceWiFiTransfer::ServiceWiFiTransfer(QObject* parent) : ShellWiFiTransfer(parent) {}

ServiceWiFiTransfer::ServiceWiFiTransfer(QuillmereWiFiTransferService& service, QObject* parent)
    : ShellWiFiTransfer(parent)
{
    attach(service);
}

void ServiceWiFiTransfer::attach(QuillmereWiFiTransferService& service)
{
    if (m_service)
        return;
    m_service = &service;
    connect(&service, &QuillmereWiFiTransferService::pendingInvitationChanged, this,
            &ShellWiFiTransfer::pendingInvitationChanged);
    connect(&service, &QuillmereWiFiTransferService::pendingConflictChanged, this,
            &ShellWiFiTransfer::pendingConflictChanged);
    connect(&service, &QuillmereWiFiTransferService::receivedAnalysisChanged, this,
            &ShellWiFiTransfer::receivedAnalysisChanged);
    if (!m_held && std::exchange(m_startPending, false))
        service.startListening();
}

std::optional<WiFiPeerInvitation> ServiceWiFiTransfer::pendingInvitation() const
{
    return m_service ? m_service->pendingInvitation() : std::nullopt;
}

std::optional<WiFiAnalysisConflictPrompt> ServiceWiFiTransfer::pendingConflict() const
{
    return m_service ? m_service->pendingConflict() : std::nullopt;
}

std::optional<WiFiReceivedAnalysisPrompt> ServiceWiFiTransfer::receivedAnalysis() const
{
    return m_service ? m_service->receivedAnalysis() : std::nullopt;
}

void ServiceWiFiTransfer::startListening()
{
    if (m_held || !m_service) {
        m_startPending = true;
        return;
    }
    m_service->startListening();
}

void ServiceWiFiTransfer::stopListening()
{
    m_startPending = false;
    if (m_service)
        m_service->stopListening();
}

void ServiceWiFiTransfer::holdStarts()
{
    m_held = true;
}

void ServiceWiFiTransfer::releaseStarts()
{
    m_held = false;
    if (m_service && std::exchange(m_startPending, false))
        m_service->startListening();
}

bool ServiceWiFiTransfer::isListening() const
{
    return m_service && m_service->isListening();
}

void ServiceWiFiTransfer::respondToInvitation(bool accept)
{
    if (m_service)
        m_service->respondToInvitation(accept);
}

void ServiceWiFiTransfer::respondToConflict(bool importAsCopy)
{
    if (m_service)
        m_service->respondToConflict(importAsCopy);
}

void ServiceWiFiTransfer::clearReceivedAnalysis()
{
    if (m_service)
        m_service->clearReceivedAnalysis();
}
