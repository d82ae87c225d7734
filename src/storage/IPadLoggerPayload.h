#pragma once

#include "model/Json.h"

#include <QList>
#include <QString>

#include <optional>

// The JSON document the iPad logger exports: its marks, categories and descriptors and the name
// the match video had on the iPad. Decoding is strict: a required member missing, null or of
// the wrong type, or an integer with a fraction, fails the whole payload (DecodingError).
struct IPadLoggerCategory {
    QString id; // the logger's own text; marks refer to it
    QString name;
    QString colorHex;

    static IPadLoggerCategory fromJson(const Json& json);
};
using IPadLoggerDescriptor = IPadLoggerCategory;

struct IPadLoggerMark {
    QString id;
    QString note;
    qint64 tInMs = 0;
    qint64 tOutMs = 0;
    QString author;
    double createdAt = 0; // seconds since 1970
    std::optional<QString> categoryId;
    std::optional<QList<QString>> descriptorIds;

    static IPadLoggerMark fromJson(const Json& json);
};

struct IPadLoggerPayload {
    QString version;
    std::optional<QString> videoFilename;
    std::optional<QList<IPadLoggerCategory>> categories;
    std::optional<QList<IPadLoggerDescriptor>> descriptors;
    QList<IPadLoggerMark> marks;

    static IPadLoggerPayload fromJson(const Json& json);
    // The payload of bytes the logger wrote: version "1.0" and at least one mark; nothing for
    // anything else.
    static std::optional<IPadLoggerPayload> recognize(const QByteArray& data);
};
