#pragma once

#include "ui/UiBinding.h"

#include <QList>
#include <QString>
#include <QWidget>

class QPushButton;

// The three modes of the diagram screen, in this order.
enum class DiagramWorkspaceMode { draw, organize, exportPlaybook };

QList<DiagramWorkspaceMode> allDiagramWorkspaceModes();
QString diagramWorkspaceModeId(DiagramWorkspaceMode mode); // "draw", "organize", "export"
QString diagramWorkspaceModeTitleKey(DiagramWorkspaceMode mode);
QString diagramWorkspaceModeSymbol(DiagramWorkspaceMode mode);

// A row of three buttons, the current mode's prominent; a click writes its mode into the
// binding, also when it is the current one.
class DiagramWorkspaceModePicker final : public QWidget {
    Q_OBJECT
public:
    explicit DiagramWorkspaceModePicker(UiBinding<DiagramWorkspaceMode> selection,
                                        QWidget* parent = nullptr);
    // Highlights the binding's mode as it reads now.
    void refresh();
    QPushButton* modeButton(DiagramWorkspaceMode mode) const;
    bool isProminent(DiagramWorkspaceMode mode) const;

private:
    UiBinding<DiagramWorkspaceMode> m_selection;
    QList<QPushButton*> m_buttons;
};
