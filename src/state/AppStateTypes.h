#pragma once

#include "model/Mark.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The side effects of mark edits, run together after a quiet period, in the order of the table:
// rebuildAutoLists, persistProduction, saveAnalysis, syncAnalysisLists, notifyMarksMutated.
struct MarkMutationSideEffects {
    enum Flag : int {
        rebuildAutoLists = 0x1,
        saveAnalysis = 0x2,
        syncAnalysisLists = 0x4,
        persistProduction = 0x8,
        notifyMarksMutated = 0x10,
    };
    int rawValue = 0;

    bool isEmpty() const { return rawValue == 0; }
    bool contains(int flags) const { return (rawValue & flags) == flags; }
    void insert(int flags) { rawValue |= flags; }
    void remove(int flags) { rawValue &= ~flags; }
};

// What a manual list stands for, read from its name.
struct TaxonomyListKind {
    enum class Type { category, descriptor };
    Type type = Type::category;
    QUuid id;

    bool operator==(const TaxonomyListKind&) const = default;
};

// One action stored or dropped by the marking view model.
struct PersistenceEvent {
    enum class Operation { upsert, remove };

    QUuid id;
    std::optional<QString> categoryName;
    QList<QString> descriptorNames;
    std::optional<qint64> startMs;
    std::optional<qint64> endMs;
    std::optional<QString> note;
    Operation operation = Operation::upsert;
};

// What the latest assignment to the store's marks did. A tap adds or rewrites one mark; views
// that follow the marks take in that one mark instead of all of them. Any other assignment is
// a reset, after which they read the whole list again.
struct MarksChange {
    enum class Kind { reset, appended, replaced };
    Kind kind = Kind::reset;
    qsizetype index = -1;         // in the marks, of the appended or rewritten mark
    std::optional<Mark> previous; // the rewritten mark as it was
};

// Delays of the store's deferred work. Tests pass zeros and drive the event loop.
struct AppStateTimings {
    int markSideEffectsDelayMs = 400;
    int settingsSaveDebounceMs = 300;
    // The resume point is shown as soon as the video can show it: a wait would show the
    // video's first frame before it.
    int resumeSeekDelayMs = 0;
};
