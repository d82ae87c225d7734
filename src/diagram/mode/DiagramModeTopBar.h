#pragma once

#include <QWidget>

class DiagramModeController;
class DiagramWorkspaceModePicker;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QToolButton;

// The row above the diagram screen's workspace: library toggle, new play, mode picker, play
// name, video export, package menu, export PDF and back, each present as the mode, the
// selection and the video column call for.
class DiagramModeTopBar final : public QWidget {
    Q_OBJECT
public:
    DiagramModeTopBar(DiagramModeController& controller, QWidget* parent = nullptr);

    // Shows the controls and values of the controller's fields as they are now.
    void refresh();

    QToolButton* libraryToggle() const { return m_libraryToggle; }
    QPushButton* newPlayButton() const { return m_newPlay; }
    DiagramWorkspaceModePicker* modePicker() const { return m_modePicker; }
    QLineEdit* playNameField() const { return m_playName; }
    QPushButton* videoExportButton() const { return m_videoExport; }
    QWidget* packageMenuButton() const { return m_packageMenu; }
    QPushButton* exportPdfButton() const { return m_exportPdf; }
    QPushButton* backButton() const { return m_back; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildLibraryToggle();

    DiagramModeController& m_controller;
    QHBoxLayout* m_row = nullptr;
    QToolButton* m_libraryToggle = nullptr;
    bool m_toggleShowsCollapsed = false;
    QPushButton* m_newPlay = nullptr;
    DiagramWorkspaceModePicker* m_modePicker = nullptr;
    QLineEdit* m_playName = nullptr;
    QPushButton* m_videoExport = nullptr;
    QWidget* m_packageMenu = nullptr;
    QPushButton* m_exportPdf = nullptr;
    QPushButton* m_back = nullptr;
    bool m_backLooksBordered = false;
};
