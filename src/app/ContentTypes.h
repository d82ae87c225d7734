#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

#include <optional>

// The screens of the window, one shown at a time.
enum class ContentScreen { start, marking, production, editor, projection, diagram };

// Where the production screen's back action goes: the marking screen of a media, or home.
struct ProductionReturnDestination {
    std::optional<QUuid> markingMediaId; // none: home

    static ProductionReturnDestination home() { return {}; }
    static ProductionReturnDestination marking(const QUuid& mediaId) { return {mediaId}; }
    bool isHome() const { return !markingMediaId.has_value(); }
    bool operator==(const ProductionReturnDestination&) const = default;
};

// The records of the sheets that are shown for one item; a new identity builds a new sheet.
struct ButtonLayoutUsePrompt {
    QUuid id;
    QString layoutName;
    bool operator==(const ButtonLayoutUsePrompt&) const = default;
};

struct IdentifiedMediaId {
    QUuid id;
    bool operator==(const IdentifiedMediaId&) const = default;
};

struct IdentifiedProductionDelete {
    QUuid id;
    QString url; // the production file
    std::optional<QUuid> mediaId;
    QString displayName;
    bool operator==(const IdentifiedProductionDelete&) const = default;
};

struct ProductionEditContext {
    QString name; // also its identity
    std::optional<QUuid> mediaId;
    bool operator==(const ProductionEditContext&) const = default;
};

// Where the window stands: in front, behind another window, or out of sight (minimised or
// hidden), when the work of the shown screen is saved.
enum class ScenePhase { active, inactive, background };

// Reads a chosen document whole; none, with the reason, when it can't be read or is far too
// large to be a document.
std::optional<QByteArray> readDocumentFile(const QString& path, QString* error);
