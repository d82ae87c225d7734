#pragma once

#include "court/CourtChartSnapshot.h"
#include "court/CourtChartStyle.h"
#include "court/CourtShotChartImageSaver.h"

#include <QWidget>

#include <functional>
#include <optional>

class CourtShotChartCanvas;
class CourtShotChartInteraction;
class CourtShotListColumn;
class QButtonGroup;
class QLabel;
class QToolButton;

// The interactive shot chart: a header with the number of shots, the display-mode picker and
// the export menu; the court with O/X markers or the heat map beside the list of shots; and the
// share of made shots. It draws only what its snapshot holds and never filters.
class BasketballCourtShotChartView : public QWidget {
    Q_OBJECT
public:
    static constexpr int chartWidth = 740;

    explicit BasketballCourtShotChartView(QWidget* parent = nullptr);
    ~BasketballCourtShotChartView() override;

    // The owner's marks, taxonomy and filter sets, kept for the export and the names.
    void setMarks(const QList<Mark>& marks) { m_marks = marks; }
    const QList<Mark>& marks() const { return m_marks; }
    void setTaxonomy(const QList<Category>& categories, const QList<Descriptor>& descriptors);
    void setFilters(const CourtIdSet& categoryFilter, const CourtIdSet& descriptorOrFilter,
                    const CourtIdSet& descriptorAndFilter);
    void setChartSnapshot(const CourtChartSnapshot& snapshot);
    // Everything at once, drawn once: what the chart column hands over with each new snapshot.
    void showSnapshot(const QList<Mark>& marks, const QList<Category>& categories,
                      const QList<Descriptor>& descriptors, const CourtIdSet& categoryFilter,
                      const CourtIdSet& descriptorOrFilter, const CourtIdSet& descriptorAndFilter,
                      const CourtChartSnapshot& snapshot);
    const CourtChartSnapshot& chartSnapshot() const { return m_snapshot; }

    // Asked to play a mark, with the ids of every listed shot as the playlist.
    void setOnMarkPlay(std::function<void(const Mark&, const QList<QUuid>&)> callback);
    // Told of a double click on a mark.
    void setOnMarkDoubleClick(std::function<void(const Mark&)> callback);

    CourtShotChartDisplayMode chartDisplayMode() const { return m_mode; }
    void setChartDisplayMode(CourtShotChartDisplayMode mode);
    std::optional<QUuid> highlightedMarkId() const;

    void highlightOnHover(const QUuid& markId, bool entered);
    void scheduleMarkPlay(const Mark& mark);
    void handleMarkDoubleClick(const Mark& mark);

    // Saves the chart as a PNG in the given mode; nothing while there are no shots.
    CourtShotChartImageSaver::Result saveShotChartImage(CourtShotChartDisplayMode mode);
    CourtShotChartImageSaver& imageSaver() { return m_saver; }
    // The composite the export draws for a mode.
    CourtShotChartExportComposite exportComposite(CourtShotChartDisplayMode mode) const;

    CourtShotChartCanvas* canvas() const { return m_canvas; }
    CourtShotListColumn* shotList() const { return m_list; }
    QLabel* countLabel() const { return m_count; }
    QLabel* percentageLabel() const { return m_percentage; }
    QLabel* detailLabel() const { return m_detail; }
    QToolButton* exportButton() const { return m_exportButton; }

private:
    QWidget* makeHeader();
    QWidget* makePercentageRow();
    void refresh();

    CourtShotChartInteraction* m_interaction;
    QList<Mark> m_marks;
    QList<Category> m_categories;
    QList<Descriptor> m_descriptors;
    CourtIdSet m_categoryFilter;
    CourtIdSet m_descriptorOrFilter;
    CourtIdSet m_descriptorAndFilter;
    CourtChartSnapshot m_snapshot;
    CourtShotChartDisplayMode m_mode = CourtShotChartDisplayMode::scatter;
    CourtShotChartImageSaver m_saver;

    CourtShotChartCanvas* m_canvas = nullptr;
    CourtShotListColumn* m_list = nullptr;
    QButtonGroup* m_modeGroup = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_percentage = nullptr;
    QLabel* m_detail = nullptr;
    QToolButton* m_exportButton = nullptr;
};
