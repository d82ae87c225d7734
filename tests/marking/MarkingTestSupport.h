#pragma once

#include "marking/MarkingViewModel.h"
#include "support/QtPrinting.h"
#include "support/WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>

#include <functional>
#include <optional>
#include <ostream>

inline void PrintTo(const std::optional<qint64>& value, std::ostream* out)
{
    if (value)
        *out << *value;
    else
        *out << "none";
}

inline void PrintTo(const std::optional<QString>& value, std::ostream* out)
{
    if (value)
        PrintTo(*value, out);
    else
        *out << "none";
}

// Keeps the events a view model hands over and answers its court questions from fields.
struct MarkingEventRecorder {
    QList<PersistenceEvent> events;
    bool courtEnabled = false;
    QList<QString> courtDescriptors;
    QSet<QUuid> marksWithCourtPosition;
    struct CourtCommit {
        QUuid markId;
        double x = 0.0;
        double y = 0.0;
    };
    QList<CourtCommit> courtCommits;

    void install(MarkingViewModel& model)
    {
        model.onPersist = [this](const PersistenceEvent& event) { events.append(event); };
        model.courtCoordinatesEnabled = [this] { return courtEnabled; };
        model.descriptorRequestsCourtCoords = [this](const QString& name) {
            return courtDescriptors.contains(name);
        };
        model.courtCoordinatesAlreadySetForMark = [this](const QUuid& id) {
            return marksWithCourtPosition.contains(id);
        };
        model.onCourtCoordinatesCommit = [this](const QUuid& id, double x, double y) {
            courtCommits.append({id, x, y});
        };
    }
};

inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 15000)
{
    return waitUntilSeen(condition, timeoutMs);
}

inline void processEventsFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    processPendingEvents();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

inline Mark makeTestMark(const QUuid& categoryId, qint64 inMs, qint64 outMs,
                         QList<QUuid> descriptorIds = {}, const QString& note = {})
{
    Mark mark;
    mark.id = QUuid::createUuid();
    mark.mediaId = QUuid::createUuid();
    mark.tInMs = inMs;
    mark.tOutMs = outMs;
    mark.categoryId = categoryId;
    mark.note = note;
    mark.author = QStringLiteral("Quillmere");
    mark.createdAt = Date{100.0};
    mark.descriptorIds = std::move(descriptorIds);
    return mark;
}
