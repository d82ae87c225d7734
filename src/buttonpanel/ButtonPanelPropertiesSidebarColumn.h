#pragma once

#include <QUuid>
#include <QWidget>

#include <optional>

class ButtonInspectorSidebar;
class ButtonPanelLayoutModel;
class MultiSelectionInspectorSidebar;
class QStackedWidget;

// The column beside the canvas (or floating over it) while buttons are selected: the inspector
// of one button, of several, or a short hint, chosen from the selection at every change.
class ButtonPanelInspectorSidebarColumn : public QWidget {
    Q_OBJECT
public:
    ButtonPanelInspectorSidebarColumn(ButtonPanelLayoutModel& model, bool useUltraThinMaterial,
                                      int sidebarWidth, bool useFullWidth,
                                      QWidget* parent = nullptr);

    // Empties the selection and the primary: the close button of both inspectors.
    void dismissSelection();

    enum class Shown { single, multiple, hint };
    Shown shown() const { return m_shown; }
    // The button the single-button inspector shows.
    std::optional<QUuid> inspectedId() const { return m_inspectedId; }
    ButtonInspectorSidebar* singleInspector() const { return m_single; }
    MultiSelectionInspectorSidebar* multipleInspector() const { return m_multiple; }
    QWidget* hint() const { return m_hint; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose();
    void refreshShown();

    ButtonPanelLayoutModel& m_model;
    bool m_useUltraThinMaterial;
    int m_sidebarWidth;
    bool m_useFullWidth;
    Shown m_shown = Shown::hint;
    std::optional<QUuid> m_inspectedId;
    QStackedWidget* m_pages = nullptr;
    ButtonInspectorSidebar* m_single = nullptr;
    MultiSelectionInspectorSidebar* m_multiple = nullptr;
    QWidget* m_hint = nullptr;
};
