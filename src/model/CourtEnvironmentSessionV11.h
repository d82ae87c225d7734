#pragma once

#include "model/CGRectCodable.h"
#include "model/Date.h"
#include "model/Json.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The court set-up of an analysis for the automatic rough cut: zones painted per third of the
// video frame, basket rectangles, sample windows, a possession mapping and the latest landmark
// evaluation. Values are carried, compared and stored unchecked.

enum class CourtEnvironmentSignalLevel { high, medium, low, lost };
enum class CourtSafeRegionRole { leftHoop, rightHoop };
enum class CourtPaintScreenHalf { left, center, right };
enum class CourtPossessionTeamRole { home, away };
enum class CourtLogicalBasketSide { left, right };
enum class BasketballCourtRegulation { fiba, nba };

// Raw strings; the identity of the identifiable ones is their raw string.
QString storedText(CourtEnvironmentSignalLevel value);
QString storedText(CourtSafeRegionRole value);
QString storedText(CourtPaintScreenHalf value);
QString storedText(CourtPossessionTeamRole value);
QString storedText(CourtLogicalBasketSide value);
QString storedText(BasketballCourtRegulation value);

std::optional<CourtEnvironmentSignalLevel> courtEnvironmentSignalLevelFromText(const QString& text);
std::optional<CourtSafeRegionRole> courtSafeRegionRoleFromText(const QString& text);
std::optional<CourtPaintScreenHalf> courtPaintScreenHalfFromText(const QString& text);
std::optional<CourtPossessionTeamRole> courtPossessionTeamRoleFromText(const QString& text);
std::optional<CourtLogicalBasketSide> courtLogicalBasketSideFromText(const QString& text);
std::optional<BasketballCourtRegulation> basketballCourtRegulationFromText(const QString& text);

QList<CourtSafeRegionRole> allCourtSafeRegionRoles();
QList<CourtPaintScreenHalf> allCourtPaintScreenHalves();
QList<CourtPossessionTeamRole> allCourtPossessionTeamRoles();
QList<CourtLogicalBasketSide> allCourtLogicalBasketSides();
QList<BasketballCourtRegulation> allBasketballCourtRegulations();

// Strict JSON forms of the rule set, for the playbook records that hold it.
BasketballCourtRegulation basketballCourtRegulationFromJson(const Json& value);
Json toJson(BasketballCourtRegulation value);

// A window on the video time line.
struct CourtEnvironmentBufferSample {
    qint64 centerMs = 0;
    double halfSpanSeconds = 0.0;

    static CourtEnvironmentBufferSample fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const CourtEnvironmentBufferSample&) const = default;
};

// A rectangle over the video, normalised to the frame; no role makes it an extra zone.
struct CourtEnvironmentSafeRegionV11 {
    QUuid id;
    CGRectCodable rect;
    std::optional<CourtSafeRegionRole> role;

    static CourtEnvironmentSafeRegionV11 fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const CourtEnvironmentSafeRegionV11&) const = default;
};

// A closed polygon over the video, normalised to the frame, in drawing order.
struct CourtEnvironmentPaintStrokeV11 {
    QUuid id;
    CourtPaintScreenHalf half = CourtPaintScreenHalf::left;
    QList<CGPointCodable> pointsNorm;

    static CourtEnvironmentPaintStrokeV11 fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const CourtEnvironmentPaintStrokeV11&) const = default;
};

struct CourtPossessionMappingV11 {
    CourtPossessionTeamRole attackingTeam = CourtPossessionTeamRole::home;
    CourtLogicalBasketSide targetBasket = CourtLogicalBasketSide::left;
    qint64 periodHalfFlips = 0;

    static CourtPossessionMappingV11 fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const CourtPossessionMappingV11&) const = default;
};

struct CourtEnvironmentLandmarkConfidenceV11 {
    double rimScore = 0.0;
    double linesScore = 0.0;
    double stableBackgroundScore = 0.0;
    CourtEnvironmentSignalLevel signal = CourtEnvironmentSignalLevel::lost;
    std::optional<Date> analyzedAt;
    std::optional<QString> evaluationSummary;

    static CourtEnvironmentLandmarkConfidenceV11 fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const CourtEnvironmentLandmarkConfidenceV11&) const = default;
};

// Default-constructed it is the empty set-up. The set-up assistant writes its working copy only
// when it differs from the copy it started from, so equality compares every field.
struct CourtEnvironmentSessionV11 {
    std::optional<CourtEnvironmentBufferSample> leftBuffer;
    std::optional<CourtEnvironmentBufferSample> centerBuffer;
    std::optional<CourtEnvironmentBufferSample> rightBuffer;
    QList<CourtEnvironmentSafeRegionV11> safeRegions;
    QList<CourtEnvironmentPaintStrokeV11> paintStrokes;
    std::optional<CourtPossessionMappingV11> possession;
    std::optional<CourtEnvironmentLandmarkConfidenceV11> lastConfidence;

    static CourtEnvironmentSessionV11 fromJson(const Json& json);
    Json toJson() const;
    bool operator==(const CourtEnvironmentSessionV11&) const = default;
};
