#pragma once

#include "model/CourtEnvironmentSessionV11.h"

#include <QList>

#include <functional>
#include <memory>

class AppStatePlayer;
class QWidget;

// What the court-zone editor of the automatic rough cut is made with when it takes the main
// viewer's place: the two lists it edits (read and written through the store), the player, the
// picture's aspect ratio and what closing it does.
struct MarkingZoneEditorArguments {
    std::function<QList<CourtEnvironmentPaintStrokeV11>()> paintStrokes;
    std::function<void(const QList<CourtEnvironmentPaintStrokeV11>&)> setPaintStrokes;
    std::function<QList<CourtEnvironmentSafeRegionV11>()> safeRegions;
    std::function<void(const QList<CourtEnvironmentSafeRegionV11>&)> setSafeRegions;
    std::shared_ptr<AppStatePlayer> player;
    double aspectRatio = 16.0 / 9.0;
    bool embeddedInAssistant = false;
    std::function<void()> onClose;
    std::function<void()> onFinish;
};

// Makes the zone editor; the rough-cut feature provides it.
class MarkingZoneEditorFactory {
public:
    virtual ~MarkingZoneEditorFactory() = default;
    virtual QWidget* makeZoneEditor(const MarkingZoneEditorArguments& arguments,
                                    QWidget* parent) = 0;
};
