#pragma once

#include "court/CourtShotOutcome.h"
#include "model/Mark.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

// The search of a court chart: a mark is kept when every word of the search text occurs,
// ignoring case and diacritics, in the text made of its category name, descriptor names, note,
// author, video name, production list names, in and out clock times and in and out
// milliseconds. Names shared by many marks are folded once per search.
class CourtMarkSearch {
public:
    CourtMarkSearch(const QString& searchText, const QList<Category>& categories,
                    const QList<Descriptor>& descriptors,
                    const QHash<QUuid, QString>& mediaNameById,
                    const QHash<QUuid, QStringList>& productionDisplayNamesByMarkId);

    // False for a blank text: then every mark passes.
    bool isActive() const { return !m_tokens.isEmpty(); }
    bool matches(const Mark& mark) const;

    // The text the words are looked for in, unfolded, one piece per line.
    QString searchTextOf(const Mark& mark) const;

private:
    QString foldedText(const QString& text) const;

    QStringList m_tokens; // folded
    QHash<QUuid, QString> m_categoryNames;
    QHash<QUuid, QString> m_descriptorNames;
    const QHash<QUuid, QString>& m_mediaNames;
    const QHash<QUuid, QStringList>& m_productionNames;
    // Folded forms of the names above, filled as they are first needed.
    mutable QHash<QUuid, QString> m_foldedCategory;
    mutable QHash<QUuid, QString> m_foldedDescriptor;
    mutable QHash<QUuid, QString> m_foldedMedia;
    mutable QHash<QString, QString> m_foldedTexts;
};

// "%02d:%02d" of whole minutes (not wrapped at 60) and seconds, from the time clamped at 0.
QString courtClockText(qint64 ms);

// The outcome of marks from their descriptors, each descriptor name tested once.
class CourtDescriptorOutcomes {
public:
    explicit CourtDescriptorOutcomes(const QList<Descriptor>& descriptors);
    CourtShotOutcome outcomeOf(const Mark& mark) const;

private:
    struct Signals {
        bool missed = false;
        bool made = false;
    };
    QHash<QUuid, Signals> m_signals;
};
