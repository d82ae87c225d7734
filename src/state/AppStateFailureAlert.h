#pragma once

#include <QMetaType>
#include <QString>
#include <QUuid>

// A failure of the on-disk store as the window shows it. Stands in until the storage layer
// publishes its own record of the same shape.
struct PersistenceFailureAlert {
    QUuid id;
    QString title;
    QString message;

    bool operator==(const PersistenceFailureAlert&) const = default;
};
Q_DECLARE_METATYPE(PersistenceFailureAlert)
