#pragma once

#include "transfer/OrvendaleTransferProtocol.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <optional>

// What the listener does with one received message.
struct TransferReceipt {
    enum class Action {
        drop,                    // not a readable envelope: no reply, nothing changes
        replyUnsupportedVersion, // version 2 or more
        handle,                  // hello, analysisOffer, analysisPayload
        ignore,                  // any other type, without a reply
    };
    Action action = Action::drop;
    std::optional<OrvendaleTransferProtocol::Envelope> envelope;
    QString error; // why a dropped message could not be read
};

TransferReceipt classifyReceivedMessage(const QByteArray& bytes);

// Decodes on a pool thread and hands the result back to the main thread, where `receiver`
// lives; nothing is delivered when the receiver is gone by then.
void classifyReceivedMessageOffMainThread(const QByteArray& bytes, QObject* receiver,
                                          std::function<void(TransferReceipt)> handler);
