#pragma once

#include "ui/UiBinding.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

// The grid switch and the zoom group of the editor's tool row; both values belong to the host.
class PlayDiagramGridZoomToolbar : public QWidget {
    Q_OBJECT
public:
    PlayDiagramGridZoomToolbar(UiBinding<bool> showGridView, UiBinding<double> diagramZoomPercent,
                               bool compact, QWidget* parent = nullptr);

    // The zoom buttons' action: the zoom moved by the step, kept within 40 to 200.
    void adjustZoom(double step);
    void toggleGrid();
    // Redraws from the bindings.
    void refresh();

    QToolButton* gridButton() const { return m_grid; }
    QToolButton* zoomOutButton() const { return m_zoomOut; }
    QToolButton* zoomInButton() const { return m_zoomIn; }
    QComboBox* zoomMenu() const { return m_zoomMenu; }
    QLabel* zoomCaption() const { return m_caption; }

signals:
    void changed();

private:
    UiBinding<bool> m_showGridView;
    UiBinding<double> m_zoomPercent;
    QToolButton* m_grid;
    QLabel* m_caption = nullptr;
    QToolButton* m_zoomOut;
    QComboBox* m_zoomMenu;
    QToolButton* m_zoomIn;
};
