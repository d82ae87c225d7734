#pragma once

#include <QString>
#include <QUuid>

// One row of the send-to-tablet sheet: a manual list and how many of its clips can travel.
struct WiFiSendableProductionList {
    QUuid id;
    QString name;
    int clipCount = 0;

    bool operator==(const WiFiSendableProductionList&) const = default;
};
