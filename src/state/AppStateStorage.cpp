#include "state/AppStateStorage.h"

#include <QCoreApplication>
#include <QPointer>

void AppStateStorage::readAnalysisInBackground(
    const QUuid&, QObject* context, std::function<void(std::optional<AnalysisSnapshot>)> completion)
{
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, completion = std::move(completion)] {
            if (guard)
                completion(std::nullopt);
        },
        Qt::QueuedConnection);
}
