#pragma once

#include "projection/ProjectionTypes.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <functional>

class ElidedLabel;
class ProjectionViewController;
class QHBoxLayout;
class QPushButton;
class QuillmereKeyboardShortcutsButton;
class QuillmereWorkspaceHeaderIconLabel;

// The header's buttons that belong to other parts of the application (the help sheet, the
// preferences), made by the application; an absent maker leaves its button out.
struct ProjectionHeaderButtons {
    std::function<QWidget*(QWidget* parent)> makeHelpButton;
    std::function<QWidget*(QWidget* parent)> makePreferencesButton;
};

// The title of what is projected: the one chosen list by name, the number of chosen lists, or
// the screen's name.
QString projectionHeaderTitle(const ProjectionViewController& controller);

// A bordered header button showing one symbol as the workspace headers do; the symbol may change.
class ProjectionHeaderIconButton : public QPushButton {
    Q_OBJECT
public:
    ProjectionHeaderIconButton(const QString& objectName, const QString& symbol,
                               QWidget* parent = nullptr);
    void setSymbol(const QString& symbol);
    const QString& symbol() const { return m_symbol; }
    void setHelp(const QString& text);

private:
    QString m_symbol;
    QuillmereWorkspaceHeaderIconLabel* m_label = nullptr;
};

// The choice of what the players' window shows: one row per layout, the current one in the
// accent colour. Closes itself on a choice or an outside click.
class ProjectionOutputLayoutPopover : public QFrame {
    Q_OBJECT
public:
    ProjectionOutputLayoutPopover(OutputLayoutMode current,
                                  std::function<void(OutputLayoutMode)> onChoose,
                                  QWidget* parent);
    QToolButton* row(OutputLayoutMode mode) const;
};

// The row on top of the projection screen: the brand, the title and the controls that drive the
// projection. Built from the controller's state on every refresh.
class ProjectionHeader : public QWidget {
    Q_OBJECT
public:
    ProjectionHeader(ProjectionViewController& controller, const ProjectionHeaderButtons& buttons,
                     std::function<void()> onToggleOutputWindow, QWidget* parent = nullptr);

    void refresh();
    bool isShowingOutputLayoutPopover() const { return m_popover && m_popover->isVisible(); }
    void setShowingOutputLayoutPopover(bool showing);
    ProjectionOutputLayoutPopover* outputLayoutPopover() const { return m_popover; }
    void chooseOutputLayout(OutputLayoutMode mode);

private:
    ProjectionHeaderIconButton* addIconButton(const char* objectName, const QString& symbol);

    ProjectionViewController& m_controller;
    std::function<void()> m_onToggleOutputWindow;
    bool m_refreshing = false;
    QHBoxLayout* m_controls = nullptr;
    ElidedLabel* m_title = nullptr;
    ProjectionHeaderIconButton* m_showLinkedDiagram = nullptr;
    ProjectionHeaderIconButton* m_animateDiagramSteps = nullptr;
    ProjectionHeaderIconButton* m_listsPanel = nullptr;
    ProjectionHeaderIconButton* m_outputWindow = nullptr;
    ProjectionHeaderIconButton* m_outputLayout = nullptr;
    QuillmereKeyboardShortcutsButton* m_shortcuts = nullptr;
    QPushButton* m_back = nullptr;
    QPointer<ProjectionOutputLayoutPopover> m_popover;
};
