#pragma once

#include "transfer/OrvendaleTransferProtocol.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

// The titles under which an offered analysis that clashes with a stored one is imported.
// `now` is the clock; tests set it.
class WiFiTransferTitles {
public:
    using Clock = std::function<QDateTime()>;

    explicit WiFiTransferTitles(Clock now = &QDateTime::currentDateTime) : m_now(std::move(now)) {}

    // The offer's displayTitle as sent, else its videoFilename without the last extension, else
    // "Análisis"; then iPadCopyTitle of it.
    QString
    proposedRenameTitle(const std::optional<OrvendaleTransferProtocol::Payload>& payload) const;
    // "<base> (iPad d/M/yy)" with today's local date.
    QString iPadCopyTitle(const QString& base) const;

private:
    Clock m_now;
};
