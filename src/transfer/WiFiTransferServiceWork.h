#pragma once

// What the transfer files share: work run on a worker and answered on the main thread (handed to
// the application object's thread, which outlives the receiver, which is asked for only there),
// and the words of a send's error.

#include "platform/Localization.h"
#include "platform/MainThreadHandOff.h"
#include "transfer/TransferEnvelopeSend.h"
#include "transfer/TransferFailure.h"

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace wifitransfer {

// Runs `work` on a thread of `pool` and `done` with its result on the main thread, unless
// `context` is gone by then.
template <typename Result>
void runOnWorker(QThreadPool& pool, QObject* context, std::function<Result()> work,
                 std::function<void(Result)> done)
{
    QPointer<QObject> target(context);
    // Handed over in both directions where ThreadSanitizer sees the order (Qt's pool and event
    // queue order them under locks it cannot see).
    handOffToThreadPool(
        [target, work = std::move(work), done = std::move(done)]() mutable {
            auto result = std::make_shared<Result>(work());
            handOffToMainThread([target, result, done = std::move(done)] {
                if (target)
                    done(std::move(*result));
            });
        },
        &pool);
}

// For the diagnostic log: the peer layer's own (English) reason as it is.
inline QString describe(const TransferSendError& error)
{
    if (const auto* failure = std::get_if<TransferFailure>(&error))
        return transferFailureDescription(*failure);
    if (const auto* text = std::get_if<QString>(&error))
        return *text;
    return localizedAppString(QStringLiteral("system.envio.cancelado"));
}

// For the user: the peer layer's reasons all say that the tablet did not take what was sent.
inline QString describeForUser(const TransferSendError& error)
{
    if (std::holds_alternative<QString>(error))
        return localizedAppString(QStringLiteral("system.ipad.no.recibio"));
    return describe(error);
}

} // namespace wifitransfer
