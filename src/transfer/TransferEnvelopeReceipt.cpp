#include "transfer/TransferEnvelopeReceipt.h"

#include "transfer/WiFiTransferServiceWork.h"

#include <QThreadPool>

using Protocol = OrvendaleTransferProtocol;

TransferReceipt classifyReceivedMessage(const QByteArray& bytes)
{
    TransferReceipt receipt;
    try {
        receipt.envelope = Protocol::Envelope::decode(bytes);
    } catch (const std::exception& error) {
        // DecodingError is one of these, its text the path and what was wrong there.
        receipt.envelope.reset();
        receipt.error = QString::fromUtf8(error.what());
        return receipt;
    }
    if (receipt.envelope->protocolVersion >= 2) {
        receipt.action = TransferReceipt::Action::replyUnsupportedVersion;
        return receipt;
    }
    switch (receipt.envelope->messageType) {
    case Protocol::MessageType::hello:
    case Protocol::MessageType::analysisOffer:
    case Protocol::MessageType::analysisPayload:
        receipt.action = TransferReceipt::Action::handle;
        break;
    default:
        receipt.action = TransferReceipt::Action::ignore;
        break;
    }
    return receipt;
}

void classifyReceivedMessageOffMainThread(const QByteArray& bytes, QObject* receiver,
                                          std::function<void(TransferReceipt)> handler)
{
    wifitransfer::runOnWorker<TransferReceipt>(
        *QThreadPool::globalInstance(), receiver, [bytes] { return classifyReceivedMessage(bytes); },
        std::move(handler));
}
