#pragma once

#include "model/Date.h"
#include "model/Json.h"
#include "model/Mark.h"
#include "model/ProductionItem.h"

#include <QHashFunctions>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// The production document (".pr"), the analysis copy it carries and its projection state.

// A reduced copy of an analysis that the store falls back on when the analysis file is missing.
struct EmbeddedAnalysisSnapshot {
    QList<Mark> marks;
    QList<Category> categories;
    QList<Descriptor> descriptors;

    static EmbeddedAnalysisSnapshot fromJson(const Json& json);
    Json toJson() const;
};

// sortOrderRaw is the projection's raw sort text, kept as read; the projection decides what an
// unknown text means.
struct ProductionProjectionSession {
    QString sortOrderRaw = QStringLiteral("Original");
    QList<QUuid> selectedListIds;
    std::optional<QUuid> currentClipItemId;
    bool showLinkedDiagram = false;
    bool animateDiagramSteps = false;
    bool showFilters = true;

    // The values of a new session; every field is required on reading all the same.
    static const ProductionProjectionSession& defaultSession();

    static ProductionProjectionSession fromJson(const Json& json);
    Json toJson() const;

    bool operator==(const ProductionProjectionSession&) const = default;
};

struct ProductionSnapshot {
    std::optional<QUuid> mediaId; // absent for an independent production
    std::optional<QString> customName;
    QList<ProductionList> manualLists;
    std::optional<QUuid> activeListId;
    // Keyed by "category:<UUID>" or "descriptor:<UUID>"; any text is kept.
    QMap<QString, QString> autoListCustomNames;
    QList<QString> deletedAutoListIds; // order and duplicates kept
    QList<Mark> marks;
    QList<Category> categories;
    QList<Descriptor> descriptors;
    std::optional<EmbeddedAnalysisSnapshot> embeddedAnalysisSnapshot;
    // Keyed by media id text (upper case as written by us; keys are kept as read).
    std::optional<QMap<QString, QString>> mediaIdToVideoFilename;
    std::optional<QMap<QString, QString>> mediaIdToResolvedVideoPath;
    std::optional<Date> lastOpenedAt;
    std::optional<ProductionProjectionSession> projectionSession;

    static ProductionSnapshot fromJson(const Json& json);
    Json toJson() const;
};

// The light entry of one production file; no JSON form.
struct ProductionFileSummary {
    QUrl url;
    QString displayName;
    std::optional<QUuid> mediaId;
    std::optional<Date> lastOpenedAt;
    qint64 listCount = 0;
    qint64 itemCount = 0;
    std::optional<Date> contentModificationDate;
    std::optional<Date> creationDate;
    bool isChalkvaneImport = false;

    // Identity; two summaries of one file taken at different times may still differ.
    const QUrl& id() const { return url; }

    bool operator==(const ProductionFileSummary&) const = default;
};

size_t qHash(const ProductionFileSummary& summary, size_t seed = 0);
