#pragma once

#include "model/Date.h"
#include "model/Json.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// What a coach tags in a match video. Times are whole milliseconds of the video.

// One video known to an analysis.
struct Media {
    QUuid id;
    QString videoFilename;
    std::optional<QUrl> videoPath;
    double fps = 0.0;
    qint64 durationMs = 0;
    QString hash; // may be empty
    Date createdAt;
    std::optional<Date> lastOpenedAt;

    static Media fromJson(const Json& json);
    Json toJson() const;
};

// One tagged action. Nothing ties its fields together: tOutMs may precede tInMs and the court
// coordinates need not come in pairs.
struct Mark {
    QUuid id;
    QUuid mediaId;
    qint64 tInMs = 0;
    qint64 tOutMs = 0;
    QUuid categoryId;
    QString note;
    QString author;
    Date createdAt;
    QList<QUuid> descriptorIds;
    std::optional<double> courtNormX;
    std::optional<double> courtNormY;
    std::optional<QUuid> iaSegmentationPassId;
    std::optional<QUuid> linkedPlayId;
    std::optional<QUuid> linkedPlaybookId;

    static Mark fromJson(const Json& json);
    Json toJson() const;
};
// Every member moves by its bytes: a list that grows moves its marks as one block.
Q_DECLARE_TYPEINFO(Mark, Q_RELOCATABLE_TYPE);

// The main tag of an action.
struct Category {
    QUuid id;
    QString name;
    QString colorHex;

    static Category fromJson(const Json& json);
    Json toJson() const;
};

// A secondary tag of an action.
struct Descriptor {
    QUuid id;
    QString name;
    QString colorHex;

    static Descriptor fromJson(const Json& json);
    Json toJson() const;
};
