#pragma once

#include "model/Date.h"
#include "model/DetailedEditConfig.h"
#include "model/Json.h"
#include "model/ProductionTitleCardConfig.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>

#include <optional>

// The lists of a production and their rows. Reading stores every value as found; the slide
// fields are brought into range only by ProductionItem::normalizeStaticContent.

enum class ProductionItemKind { clip, titleCard, staticImage, diagram };
enum class ProductionDiagramMode { staticFrame, animation };

QList<ProductionItemKind> allProductionItemKinds();
QList<ProductionDiagramMode> allProductionDiagramModes();
QString storedText(ProductionItemKind value);
QString storedText(ProductionDiagramMode value);
std::optional<ProductionItemKind> productionItemKindFromText(const QString& text);
std::optional<ProductionDiagramMode> productionDiagramModeFromText(const QString& text);

struct ProductionItem {
    QUuid id;
    std::optional<QUuid> markId;
    qint64 position = 0;
    std::optional<qint64> overrideInMs;
    std::optional<qint64> overrideOutMs;
    std::optional<QString> titleOverride;
    bool showTitle = true;
    std::optional<QString> clipDescription;
    bool includeDescriptionInOverlay = false;
    std::optional<QString> displayCategoryName;
    std::optional<QUrl> externalVideoURL;
    std::optional<QString> externalVideoFilename;
    std::optional<QString> projectionRowColorHex;
    bool isHiddenInProjection = false; // written only when true
    std::optional<DetailedEditConfig> detailedEdit;
    std::optional<QUuid> linkedPlayId;
    std::optional<QUuid> linkedPlaybookId;
    ProductionItemKind kind = ProductionItemKind::clip; // written only when not a clip
    std::optional<qint64> staticDurationMs;
    std::optional<QUrl> staticImageURL;
    std::optional<QString> staticImageFilename;
    std::optional<ProductionTitleCardConfig> titleCardConfig;
    std::optional<QUuid> diagramPlaybookId;
    std::optional<QUuid> diagramPlayId;
    std::optional<ProductionDiagramMode> diagramMode;
    std::optional<qint64> diagramStepIndex;     // from 0
    std::optional<double> diagramPlaybackSpeed; // 0.375 is normal speed

    static ProductionItem fromJson(const Json& json);
    Json toJson() const;

    // A diagram slide in animation mode.
    bool isAnimatedDiagram() const;
    // Brings the slide fields into range and fills in the missing ones, by kind; clips are left
    // as they are. A title card without a configuration gets one.
    void normalizeStaticContent();
    // A normalised copy under a new id, at the given position or the item's own.
    ProductionItem duplicated(const QUuid& newId,
                              std::optional<qint64> newPosition = std::nullopt) const;

    // Compares all fields; detailedEdit with its own equality, which ignores freeze-frame
    // content, so this is no test of whether an item changed.
    bool operator==(const ProductionItem&) const = default;
};

// The one item order of the application: by position, then by the id's upper-case UUID text.
// Callers that number from 1 use the same order.
bool precedesInItemOrder(qint64 positionA, const QUuid& idA, qint64 positionB, const QUuid& idB);
// Stable sort in the item order.
void sortProductionItemsByPosition(QList<ProductionItem>& items);

// Whether an item plays where `markKnown` answers for the marks: a slide, a clip of an outside
// video, or a clip of a known mark. A clip whose mark is missing would be a row without category
// or video that nothing can show or export; pastes and imports leave such clips out.
bool productionItemPlaysWithMarks(const ProductionItem& item,
                                  const std::function<bool(const QUuid&)>& markKnown);

struct ProductionList {
    QUuid id;
    QString name;
    QList<ProductionItem> items; // stored order; put in order by position when shown
    Date createdAt;
    std::optional<QString> tintColorHex;
    std::optional<QString> curationRowColorHex;

    static ProductionList fromJson(const Json& json);
    Json toJson() const;

    // Sorts the items in the item order and numbers them 0, 1, 2...
    void normalizeItemPositions();

    bool operator==(const ProductionList&) const = default;
};

// The mark of every item that has one, lists in order and items in stored order; repeats kept.
QList<QUuid> referencedMarkIds(const QList<ProductionList>& lists);
