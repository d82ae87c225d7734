#pragma once

#include "diagram/mode/DiagramModeController.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class DiagramDrawMode;
class DiagramModeTopBar;
class QMessageBox;
class QStackedWidget;

using DiagramModeOperationsFactory =
    std::function<std::unique_ptr<DiagramModeOperationsApi>(DiagramModeHost&)>;

// The diagram screen: the top bar over the workspace of the current mode (draw: the library
// beside the play editor; organize and export: the operations' workspaces), and the playbook
// alert. A thin widget over DiagramModeController, which it owns with the operations. The
// start-up runs when the screen is first shown; closing the window writes pending saves.
class DiagramModeView final : public QWidget {
    Q_OBJECT
public:
    DiagramModeView(DiagramModeControllerServices services,
                    const DiagramModeOperationsFactory& makeOperations, QWidget* parent = nullptr);
    ~DiagramModeView() override;

    DiagramModeController& controller() const { return *m_controller; }
    DiagramModeTopBar* topBar() const { return m_topBar; }
    DiagramDrawMode* drawMode() const { return m_drawMode; }
    QStackedWidget* modeStack() const { return m_modes; }
    QMessageBox* playbookAlert() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void showMode();
    void presentAlert();

    DiagramModeController* m_controller = nullptr;
    std::unique_ptr<DiagramModeOperationsApi> m_operations;
    DiagramModeTopBar* m_topBar = nullptr;
    QStackedWidget* m_modes = nullptr;
    DiagramDrawMode* m_drawMode = nullptr;
    QWidget* m_organizePage = nullptr;
    QWidget* m_exportPage = nullptr;
    QPointer<QMessageBox> m_alert;
    QPointer<QWidget> m_watchedWindow;
    bool m_appeared = false;
};
