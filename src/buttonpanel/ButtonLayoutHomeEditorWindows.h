#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AppState;
class ButtonPanelLayoutModel;
class ButtonPanelView;
class QPushButton;

// A window of the home layout editor: the canvas (normal) or the palette (a tool window floating
// over the canvas). Closing it hides it and tells its owner first; the owner clears the
// callback before it closes the window on purpose.
class ButtonLayoutHomeEditorWindow : public QWidget {
    Q_OBJECT
public:
    ButtonLayoutHomeEditorWindow(bool floating, const QString& titleKey, QWidget* owner = nullptr);

    std::function<void(QWidget* window)> onWillClose;
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QWidget> m_content;
};

// The canvas window's content: the panel's canvas editor over a bar with Cancel and Save. The
// canvas follows (and the store selects) every layout the model loads while the editor is open.
class ButtonLayoutHomeCanvasRootView : public QWidget {
    Q_OBJECT
public:
    ButtonLayoutHomeCanvasRootView(ButtonPanelLayoutModel& model, AppState& appState,
                                   const QString& layoutName, std::function<void()> onSave,
                                   std::function<void()> onCancel, QWidget* parent = nullptr);

    const QString& documentLayoutName() const { return m_documentLayoutName; }
    ButtonPanelView* panelView() const { return m_panel; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* saveButton() const { return m_save; }

    void save();
    void cancel();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ButtonPanelLayoutModel& m_model;
    QPointer<AppState> m_appState;
    QString m_documentLayoutName;
    std::function<void()> m_onSave;
    std::function<void()> m_onCancel;
    bool m_shown = false;
    ButtonPanelView* m_panel = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
};
