#pragma once

#include "buttonpanel/ButtonLayoutHomeEditorWindows.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppState;
class ButtonPanelDesignWindowView;
class ButtonPanelLayoutModel;
class PersistenceManager;
class UserDefaults;

// Edits a saved layout from the home screen: a canvas window with the panel and Cancel and
// Save, and, while the panel is in editing mode, a palette window with the design inspector
// floating over it. Save, Cancel or the canvas's close box end the editor: both windows close,
// their frames are stored, and the completion gets the saved layout's name, or none. Nothing is
// rolled back by Cancel: the panel model writes its file after every edit. One per application.
class ButtonLayoutHomeEditorController final : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(const std::optional<QString>& savedName)>;

    ButtonLayoutHomeEditorController(PersistenceManager& store, UserDefaults& defaults,
                                     QObject* parent = nullptr);
    ~ButtonLayoutHomeEditorController() override;
    // Over the shared store and the standard settings; made on first use.
    static ButtonLayoutHomeEditorController& shared();

    // Opens the editor on the layout; an editor still open closes without storing its frames
    // and its completion is dropped uncalled.
    void begin(const QString& layoutName, AppState& appState, Completion completion);
    // Shows the palette window, building it or bringing back the one held.
    void open(AppState& appState);
    void closePalette(bool saveFrame);
    void closeWindows(bool saveFrames);

    // The ends of the editor.
    void save();
    void cancel();

    ButtonLayoutHomeEditorWindow* canvasWindow() const { return m_canvasWindow; }
    ButtonLayoutHomeEditorWindow* paletteWindow() const { return m_paletteWindow; }
    ButtonPanelLayoutModel* layoutModel() const { return m_model.get(); }
    ButtonLayoutHomeCanvasRootView* canvasRoot() const;
    ButtonPanelDesignWindowView* paletteView() const;
    bool hasCompletion() const { return bool(m_onComplete); }

private:
    void canvasWillClose();
    void paletteWillClose(QWidget* window);
    void dropWindow(QPointer<ButtonLayoutHomeEditorWindow>& window);
    void complete(const std::optional<QString>& name);

    PersistenceManager& m_store;
    UserDefaults& m_defaults;
    QPointer<ButtonLayoutHomeEditorWindow> m_canvasWindow;
    QPointer<ButtonLayoutHomeEditorWindow> m_paletteWindow;
    std::shared_ptr<ButtonPanelLayoutModel> m_model;
    Completion m_onComplete;
};
