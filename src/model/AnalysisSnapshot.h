#pragma once

#include "model/CourtEnvironmentSessionV11.h"
#include "model/Date.h"
#include "model/DynamicButtonPalette.h"
#include "model/InstanceXMLFileType.h"
#include "model/Json.h"
#include "model/Mark.h"
#include "model/ProductionItem.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// The analysis document: one video with its marks, lists, tags, marking state and settings.

// The saved state of the marking panel. stageRawValue holds the stage's stored text ("Listo para
// marcar", "Maestro registrado", "Categoría asignada", or empty for the descriptors stage) and is
// kept as read; the marking view model decides what an unknown text means.
struct MarkingViewState {
    QList<QString> actions;
    std::optional<qint64> selectedActionIndex; // not checked against actions
    std::optional<QString> currentCategory;
    QList<QString> currentDescriptors;
    QString stageRawValue;

    static MarkingViewState fromJson(const Json& json);
    Json toJson() const;
};

// Marks of an earlier automatic segmentation pass, set aside when a later pass replaced them.
struct IaSupersededMarkPass {
    QUuid id;
    Date archivedAt;
    QList<Mark> marks;

    static IaSupersededMarkPass fromJson(const Json& json);
    Json toJson() const;
};

// The keys are written in field order with "id" first and "media" directly after it: the store's
// text readers take the first occurrence of the media's keys and rely on that order.
struct AnalysisSnapshot {
    QUuid id;
    Media media;
    QList<Mark> marks;
    QList<ProductionList> manualLists;
    std::optional<QUuid> activeProductionListId;
    std::optional<QUrl> videoURL;
    std::optional<MarkingViewState> markingState;
    QList<Category> categories;    // empty when missing or null
    QList<Descriptor> descriptors; // empty when missing or null
    std::optional<QString> buttonLayoutName;
    std::optional<InstanceXMLFileType> xmlFileType;
    std::optional<bool> chalkvaneImport;
    std::optional<bool> courtCoordinatesEnabled;
    std::optional<CourtEnvironmentSessionV11> courtEnvironmentV11;
    std::optional<QUuid> activeIaSegmentationPassId;
    QList<IaSupersededMarkPass> iaSupersededMarkPasses; // oldest first; empty when missing
    std::optional<DynamicButtonPalette> dynamicButtonPalette;

    static AnalysisSnapshot fromJson(const Json& json);
    Json toJson() const;
};

// The list entry of one analysis file; no JSON form.
struct AnalysisFileSummary {
    QUrl url;
    QUuid mediaId;
    QString videoFilename;
    std::optional<QUrl> videoPath;
    std::optional<QUrl> videoURL;
    Date createdAt;
    std::optional<Date> lastOpenedAt;
    std::optional<Date> contentModificationDate;
    bool isChalkvaneImport = false;

    // Identity; two summaries of one media may still differ.
    QUuid id() const { return mediaId; }

    bool operator==(const AnalysisFileSummary&) const = default;
};

size_t qHash(const AnalysisFileSummary& summary, size_t seed = 0);
