#include "storage/PersistenceFailureAlert.h"

std::optional<PersistenceFailureAlert>
PersistenceFailureAlert::fromUserInfo(const QVariantMap& userInfo)
{
    const QVariant object = userInfo.value(objectKey());
    if (!object.canConvert<PersistenceFailureAlert>())
        return std::nullopt;
    return object.value<PersistenceFailureAlert>();
}
