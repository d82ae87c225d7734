#pragma once

#include "court/regions/CourtRegionEditorModel.h"

#include <QWidget>

class CourtRegionCanvas;
class CourtRegionRowsView;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The court region editor: mode picker, third or hoop picker, tracing row, the canvas over
// the video, the summary with its clearing buttons and lists, and the footer. Embedded in the
// rough-cut assistant or standalone on the marking screen's main viewer.
class CourtEnvironmentROIEditorView : public QWidget {
    Q_OBJECT
public:
    explicit CourtEnvironmentROIEditorView(CourtRegionEditorInputs inputs,
                                           QWidget* parent = nullptr);

    CourtRegionEditorModel& model() { return *m_model; }
    CourtRegionCanvas* canvas() const { return m_canvas; }
    CourtRegionRowsView* rows() const { return m_list; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeHeader();
    QWidget* makePicker(const QString& objectName, const QString& title, const QStringList& labels,
                        QButtonGroup** group);
    QWidget* makeTracingRow();
    QWidget* makeSummary();
    QWidget* makeFooter();
    void refresh();

    CourtRegionEditorModel* m_model;
    CourtRegionCanvas* m_canvas = nullptr;
    QButtonGroup* m_tabs = nullptr;
    QButtonGroup* m_halves = nullptr;
    QButtonGroup* m_hoops = nullptr;
    QWidget* m_brushControls = nullptr;
    QWidget* m_hoopControls = nullptr;
    QPushButton* m_undo = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_cancelStroke = nullptr;
    QLabel* m_pointCount = nullptr;
    QLabel* m_maxWarning = nullptr;
    QLabel* m_limitWarning = nullptr;
    QLabel* m_summary = nullptr;
    QPushButton* m_clearZones = nullptr;
    QPushButton* m_clearHoops = nullptr;
    CourtRegionRowsView* m_list = nullptr;
};
