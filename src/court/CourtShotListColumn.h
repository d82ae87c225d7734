#pragma once

#include "court/CourtChartSnapshot.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QWidget>

#include <optional>

class CourtShotChartInteraction;

// One row of the shot list, derived from its mark.
struct CourtShotListRow {
    Mark mark;
    CourtShotOutcome outcome = CourtShotOutcome::unknown;
    QString letter;         // "O", "X" or "·"
    QString timeText;       // "%d:%02d" of the whole seconds of tInMs, at least 0
    QString categoryText;   // the category's name, or "—"
    QString descriptorText; // the descriptor names joined with ", ", or "—"

    static CourtShotListRow make(const Mark& mark, const QHash<QUuid, QString>& categoryNames,
                                 const QHash<QUuid, QString>& descriptorNames);
};

// "%d:%02d" of whole seconds, minutes not folded into hours; negative times read 0:00.
QString courtShotListTimeText(qint64 tInMs);

class CourtShotListView;

// The list of shots beside the court: one compact row per shot with its letter, start time,
// category and descriptors. Pointing at a row highlights its shot, a click plays it after a
// short wait and a double click hands it to the owner. Rows are laid out only as they are shown.
class CourtShotListColumn : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 286;

    CourtShotListColumn(CourtShotChartInteraction* interaction, QWidget* parent = nullptr);

    void setContent(const CourtChartSnapshot& snapshot, const QList<Category>& categories,
                    const QList<Descriptor>& descriptors);
    void setHeight(int height); // 448 for scatter, 484 for heat map

    const QList<CourtShotListRow>& rows() const;
    // The row's rectangle in this widget's coordinates (scrolled into view first); null when
    // there is no such row.
    QRect rowRect(int index);
    QAbstractScrollArea* scrollArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CourtShotListView* m_view;
};
