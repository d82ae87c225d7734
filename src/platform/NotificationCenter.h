#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// Named notifications with a map of user info. post() may be called from any thread; observers
// always run on the main thread. An observer is removed when its receiver is destroyed.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QVariantMap& userInfo)>;

    explicit NotificationCenter(QObject* parent = nullptr);
    static NotificationCenter& defaultCenter();

    // Posted on the main thread, observers run before post() returns; from another thread they
    // run later on the main thread.
    void post(const QString& name, const QVariantMap& userInfo = {});

    QMetaObject::Connection observe(const QString& name, QObject* receiver, Handler handler);
    void removeObserver(QObject* receiver);

signals:
    void posted(const QString& name, const QVariantMap& userInfo);
};
