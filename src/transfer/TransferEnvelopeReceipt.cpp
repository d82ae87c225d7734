#include "transfer/TransferEnvelopeReceipt.h"

#include "model/DecodingError.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>

#include <memory>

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
    QPointer<QObject> target(receiver);
    QThreadPool::globalInstance()->start([bytes, target, handler = std::move(handler)]() mutable {
        auto receipt = std::make_shared<TransferReceipt>(classifyReceivedMessage(bytes));
        // Posted to the application object, which outlives the receiver: the receiver may go
        // away on the main thread while this runs, and is asked for only there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [target, receipt, handler = std::move(handler)] {
                if (target)
                    handler(std::move(*receipt));
            },
            Qt::QueuedConnection);
    });
}
