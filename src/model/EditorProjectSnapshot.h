#pragma once

#include "model/Date.h"
#include "model/Json.h"
#include "model/Mark.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// A multi-track editor project (".qmedit"). Values are kept as read: clips may overlap, end before
// they start or sit on a track of another kind.

enum class EditorTrackKind { video, audio, text };

QString storedText(EditorTrackKind value);
std::optional<EditorTrackKind> editorTrackKindFromText(const QString& text);

struct EditorClip {
    QUuid id;
    QUuid mediaId;
    std::optional<QUuid> sourceMarkId;
    std::optional<QUuid> sourceListId;
    qint64 tInMs = 0;
    qint64 tOutMs = 0;
    qint64 positionMs = 0; // on the project's timeline
    double speed = 1.0;    // a non-finite speed makes writing fail

    static EditorClip fromJson(const Json& json);
    Json toJson() const;
};

struct EditorTrack {
    QUuid id;
    EditorTrackKind kind = EditorTrackKind::video;
    QList<EditorClip> clips;

    static EditorTrack fromJson(const Json& json);
    Json toJson() const;
};

struct EditorProjectSnapshot {
    QUuid id;
    QString name; // the store names the file after it
    Date createdAt;
    Date updatedAt;
    QList<EditorTrack> videoTracks;
    QList<EditorTrack> audioTracks;
    QList<EditorTrack> textTracks;
    // The videos imported from outside any analysis, so that their clips find them again; the
    // key is absent when there are none (older files have none).
    QList<Media> outsideMedia;

    static EditorProjectSnapshot fromJson(const Json& json);
    Json toJson() const;
};
