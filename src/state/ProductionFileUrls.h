#pragma once

#include <QFileInfo>
#include <QLatin1String>
#include <QString>
#include <QUrl>

// The checks on a production's file name that the store's open and save paths share.
inline bool isProductionFile(const QUrl& url)
{
    return QFileInfo(url.toLocalFile()).suffix().toLower() == QLatin1String("pr");
}

inline bool hasLegacySuffix(const QUrl& url)
{
    const QString base = QFileInfo(url.toLocalFile()).completeBaseName();
    return base.endsWith(QLatin1String("_actions")) || base.endsWith(QLatin1String("_players"));
}
