#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

NotificationCenter::NotificationCenter(QObject* parent) : QObject(parent)
{
    if (QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo)
{
    if (QThread::currentThread() == thread()) {
        emit posted(name, userInfo);
        return;
    }
    QMetaObject::invokeMethod(
        this, [this, name, userInfo] { emit posted(name, userInfo); }, Qt::QueuedConnection);
}

QMetaObject::Connection NotificationCenter::observe(const QString& name, QObject* receiver,
                                                    Handler handler)
{
    return connect(this, &NotificationCenter::posted, receiver,
                   [name, handler = std::move(handler)](const QString& posted,
                                                        const QVariantMap& userInfo) {
                       if (posted == name)
                           handler(userInfo);
                   });
}

void NotificationCenter::removeObserver(QObject* receiver)
{
    disconnect(this, nullptr, receiver, nullptr);
}
