#pragma once

#include <QMetaType>
#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <optional>

// One failure of the store, shown by the window. The title is a localisation key the alert looks
// up (or a finished text); the message is the context, ": " and the error's description.
struct PersistenceFailureAlert {
    QUuid id;
    QString title;
    QString message;

    bool operator==(const PersistenceFailureAlert&) const = default;

    // Notifications of the store carry their object under this user-info key.
    static QString objectKey() { return QStringLiteral("object"); }
    static std::optional<PersistenceFailureAlert> fromUserInfo(const QVariantMap& userInfo);
};

Q_DECLARE_METATYPE(PersistenceFailureAlert)

namespace PersistenceNotification {
inline const QString didFail = QStringLiteral("Quillmere.persistenceDidFail");
// Object: the written production file as a QUrl.
inline const QString productionDidPersist = QStringLiteral("Quillmere.productionDidPersist");
} // namespace PersistenceNotification
