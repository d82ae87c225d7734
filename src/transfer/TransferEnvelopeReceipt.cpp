#include "transfer/TransferEnvelopeReceipt.h"

#include "model/DecodingError.h"
#include "transfer/WiFiTransferServiceWork.h"

#include <QThreadPool>

using Protocol = OrvendaleTransferProtocol;

TransferReceipt classifyReceivedMessage(const QByteArray& bytes)
{
    TransferReceipt receipt;
    try {
        receipt.envelope = Protocol::Envelope::decode(bytes);
    } catch (const DecodingError&) {
        return receipt;
    } catch (const std::exception&) {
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
