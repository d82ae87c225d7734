#pragma once

#include "model/Mark.h"
#include "model/ProductionItem.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

// The small value types of the projection screen and the names of its notifications.

// The order of the projected clips; stored in a production's session by its raw text.
enum class SortOrder { production, time, category, alphabetical };

QList<SortOrder> allSortOrders();
QString sortOrderRawValue(SortOrder order);
QString sortOrderTitleKey(SortOrder order);
// None for any text but the four raw values.
std::optional<SortOrder> sortOrderFromRawValue(const QString& raw);

// The user's choice of what the output window shows.
enum class OutputLayoutMode { mirror, video, diagram, videoAndDiagram };

QList<OutputLayoutMode> allOutputLayoutModes();
QString outputLayoutModeRawValue(OutputLayoutMode mode);
QString outputLayoutModeTitleKey(OutputLayoutMode mode);
QString outputLayoutModeSymbol(OutputLayoutMode mode);
std::optional<OutputLayoutMode> outputLayoutModeFromRawValue(const QString& raw);

// The overlay texts of one clip over the projected video.
struct ProjectionOverlayDisplayMetadata {
    QString categoryName;
    QStringList descriptorNames;
    QString note;

    bool operator==(const ProjectionOverlayDisplayMetadata&) const = default;
};

// A stroke drawn over the video or the diagram, in unit picture coordinates.
using ProjectionStroke = QList<QPointF>;
using ProjectionStrokes = QList<ProjectionStroke>;

// One saved production offered by the picker.
struct ProductionFileItem {
    QString id; // the file's path
    QString name;
    qint64 listCount = 0;
    QUrl url;

    bool operator==(const ProductionFileItem&) const = default;
};

// Stable, by name in plain case-sensitive order of the composed texts.
void sortProductionFileItemsByName(QList<ProductionFileItem>& items);

// What the window hands the projection screen: the production screen's lists with their marks,
// categories and media (none when the screen is opened from home), and the routing callbacks.
struct ProjectionScreenInputs {
    std::optional<ProductionList> productionList;
    std::optional<QList<ProductionList>> productionLists;
    QList<Mark> marks;
    QList<Category> categories;
    QList<Media> mediaItems;
    std::function<void()> onBack;
    std::function<void(const QUuid& mediaId, const QString& videoFilename,
                       const std::optional<QString>& formerPath)>
        onVideoNeedsRelinking;
    std::function<void()> onOpenMissingVideosModal;
};

// The notifications of the projection, posted without sender on the default centre.
namespace ProjectionNotification {
inline const QString outputWindowDidClose = QStringLiteral("projectionOutputWindowDidClose");
inline const QString playPauseKey = QStringLiteral("ProjectionPlayPauseKey");
inline const QString previousClipKey = QStringLiteral("ProjectionPreviousClipKey");
inline const QString nextClipKey = QStringLiteral("ProjectionNextClipKey");
inline const QString frameStepKey = QStringLiteral("ProjectionFrameStepKey");
inline const QString speedReverseKey = QStringLiteral("ProjectionSpeedReverseKey");
inline const QString speedForwardKey = QStringLiteral("ProjectionSpeedForwardKey");
inline const QString shortcutsHelpKey = QStringLiteral("ProjectionShortcutsHelpKey");
inline const QString forwardKey = QStringLiteral("forward");
} // namespace ProjectionNotification
