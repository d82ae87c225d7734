#pragma once

#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "marking/MarkingWindowManager.h"
#include "marking/MarkingWorkspaceSession.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

// Records every call as a line ("toggleAuxiliaryWindow courtShotChart"); windows it opens are
// plain widgets, so tests can ask which exist.
class RecordingWindowManager : public MarkingWindowManager {
public:
    ~RecordingWindowManager() override { qDeleteAll(m_windows); }

    QStringList calls;
    MarkingWorkspaceSession* active = nullptr;
    QWidget* keyDiagramWindow = nullptr;
    QPointer<QWidget> registeredWindow;
    // Closing the edit window ends editing, as the real close handling does.
    std::function<void()> onEditWindowClosed;

    static QString name(MarkingAuxiliaryWindowKind kind)
    {
        switch (kind) {
        case MarkingAuxiliaryWindowKind::buttonPanel:
            return "buttonPanel";
        case MarkingAuxiliaryWindowKind::actionFeed:
            return "actionFeed";
        case MarkingAuxiliaryWindowKind::graphicTimeline:
            return "graphicTimeline";
        case MarkingAuxiliaryWindowKind::courtShotChart:
            return "courtShotChart";
        case MarkingAuxiliaryWindowKind::iaEnvironmentV11:
            break;
        }
        return "iaEnvironmentV11";
    }
    static QString name(MarkingViewerSizeOption option)
    {
        const char* names[] = {"half", "topLeadingHalf", "threeQuarters", "full", "fitScreen"};
        return names[int(option)];
    }

    void activateWorkspace(MarkingWorkspaceSession& session, MarkingViewModel&, AppState&,
                           bool topLeadingHalf) override
    {
        active = &session;
        calls << QString("activateWorkspace %1").arg(topLeadingHalf ? "true" : "false");
    }
    void closeAllWorkspaceWindows() override
    {
        calls << "closeAllWorkspaceWindows";
        qDeleteAll(m_windows);
        m_windows.clear();
        m_editWindow.reset();
    }
    void registerMainViewerWindow(QWidget* window) override
    {
        if (!window)
            return;
        registeredWindow = window;
        calls << "registerMainViewerWindow";
    }
    MarkingWorkspaceSession* activeSession() const override { return active; }
    void resizeMainViewer(MarkingViewerSizeOption option) override
    {
        calls << "resizeMainViewer " + name(option);
    }
    void applyLayoutPreset(MarkingWorkspaceLayoutPreset preset, bool animated) override
    {
        calls << QString("applyLayoutPreset %1 %2")
                     .arg(rawValue(preset), animated ? "true" : "false");
    }
    void toggleAuxiliaryWindow(MarkingAuxiliaryWindowKind kind) override
    {
        calls << "toggleAuxiliaryWindow " + name(kind);
        if (m_windows.contains(kind))
            delete m_windows.take(kind);
        else
            m_windows.insert(kind, new QWidget);
    }
    void showAuxiliaryWindow(MarkingAuxiliaryWindowKind kind, MarkingViewModel&, AppState&) override
    {
        calls << "showAuxiliaryWindow " + name(kind);
        if (!m_windows.contains(kind))
            m_windows.insert(kind, new QWidget);
    }
    void bringAuxiliaryWindowToFront(MarkingAuxiliaryWindowKind kind) override
    {
        calls << "bringAuxiliaryWindowToFront " + name(kind);
        if (!m_windows.contains(kind))
            m_windows.insert(kind, new QWidget);
    }
    QWidget* auxiliaryWindow(MarkingAuxiliaryWindowKind kind) const override
    {
        return m_windows.value(kind);
    }
    void closeAuxiliaryWindow(MarkingAuxiliaryWindowKind kind) override
    {
        calls << "closeAuxiliaryWindow " + name(kind);
        delete m_windows.take(kind);
    }
    void focusButtonPanelWindow(MarkingWorkspaceSession&) override
    {
        calls << "focusButtonPanelWindow";
    }
    void applyButtonPanelPlacement() override { calls << "applyButtonPanelPlacement"; }
    QWidget* buttonPanelEditWindow() const override { return m_editWindow.get(); }
    void showButtonPanelEditWindow() override
    {
        calls << "showButtonPanelEditWindow";
        m_editWindow = std::make_unique<QWidget>();
    }
    void closeButtonPanelEditWindow() override
    {
        calls << "closeButtonPanelEditWindow";
        m_editWindow.reset();
        if (onEditWindowClosed)
            onEditWindowClosed();
    }
    void showTrimEditorWindow(MarkingWorkspaceSession&, MarkingViewModel&, AppState&) override
    {
        calls << "showTrimEditorWindow";
    }
    void closeTrimEditorWindow() override { calls << "closeTrimEditorWindow"; }
    void showPlayDiagramConsultWindow(MarkingWorkspaceSession&, MarkingViewModel&, AppState&,
                                      const QUuid&) override
    {
        calls << "showPlayDiagramConsultWindow";
    }
    void showPlayDiagramEditWindow(MarkingWorkspaceSession&, MarkingViewModel&, AppState&) override
    {
        calls << "showPlayDiagramEditWindow";
    }
    void closePlayDiagramWindow() override { calls << "closePlayDiagramWindow"; }
    bool isPlayDiagramWindowKey(QWidget* eventWindow) const override
    {
        return keyDiagramWindow && eventWindow == keyDiagramWindow;
    }
    void showSystemPickerWindow(MarkingWorkspaceSession&, MarkingViewModel&, AppState&) override
    {
        calls << "showSystemPickerWindow";
    }
    void closeSystemPickerWindow() override { calls << "closeSystemPickerWindow"; }
    void showPlayerPickerWindow(MarkingWorkspaceSession&, MarkingViewModel&, AppState&) override
    {
        calls << "showPlayerPickerWindow";
    }
    void closePlayerPickerWindow() override { calls << "closePlayerPickerWindow"; }

    QStringList takeCalls() { return std::exchange(calls, {}); }

private:
    QHash<MarkingAuxiliaryWindowKind, QWidget*> m_windows;
    std::unique_ptr<QWidget> m_editWindow;
};

// A real button panel model over a test's store that counts its saves (once each write is on
// disk) and its editing-mode callbacks.
struct CountedLayoutModel {
    explicit CountedLayoutModel(PersistenceManager& persistence)
        : model(std::make_shared<ButtonPanelLayoutModel>(persistence, false,
                                                         QStringLiteral("default")))
    {
        auto savesSeen = saves;
        model->onLayoutSaved = [savesSeen] { ++*savesSeen; };
        auto callbacks = editingCallbacks;
        auto forward = onEditingModeChanged;
        model->onEditingModeChanged = [callbacks, forward](bool editing) {
            callbacks->append(editing);
            if (*forward)
                (*forward)(editing);
        };
    }
    std::shared_ptr<ButtonPanelLayoutModel> model;
    std::shared_ptr<int> saves = std::make_shared<int>(0);
    std::shared_ptr<QList<bool>> editingCallbacks = std::make_shared<QList<bool>>();
    std::shared_ptr<std::function<void(bool)>> onEditingModeChanged =
        std::make_shared<std::function<void(bool)>>();
};
