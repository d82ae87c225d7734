#pragma once

#include <QString>

// A status sentence of the transfer and whether it tells of a failure: the send sheet shows a
// failure in red whatever the words of the language say.
struct TransferStatus {
    QString text;
    bool isFailure = false;

    static TransferStatus note(const QString& text) { return {text, false}; }
    static TransferStatus failure(const QString& text) { return {text, true}; }

    bool operator==(const TransferStatus&) const = default;
};
