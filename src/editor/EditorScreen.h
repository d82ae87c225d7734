#pragma once

#include "editor/EditorView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class EditorPreviewPane;
class EditorPlaybackBar;
class EditorTimelineView;
class EditorLibraryContent;
class ModalSheet;
class PersistenceManager;
class QPushButton;

// What the application gives the editor screen: the store's players and the views of other
// subsystems.
struct EditorScreenServices {
    AppStatePlayerFactory* playerFactory = nullptr;
    // The store whose production files the clip library offers; none: the library offers none.
    PersistenceManager* persistence = nullptr;
    // The preferences button of the transport row; none when absent.
    std::function<QWidget*(QWidget* parent)> makePreferencesButton;
};

// The editor screen: the header, the clip library pane, the preview, the timeline with its zoom
// bar and the playback bar, laid out over an EditorView that holds every state and operation.
// While the screen shows, an application event filter hands it the main window's key presses
// (none while a sheet or menu of the window is open, none while a text field has the focus).
class EditorScreen : public QWidget {
    Q_OBJECT
public:
    EditorScreen(EditorViewInputs inputs, const EditorScreenServices& services,
                 QWidget* parent = nullptr);
    ~EditorScreen() override;

    EditorView& editor() const { return *m_editor; }
    EditorTimelineView* timeline() const { return m_timeline; }
    EditorPreviewPane* preview() const { return m_preview; }
    EditorLibraryContent* library() const { return m_library; }
    ModalSheet* productionSheet() const;
    ModalSheet* exportSheet() const;
    ModalSheet* progressSheet() const;
    // The open panel of outside videos; tests script it.
    using OpenPanel = std::function<void(QWidget*, std::function<void(std::optional<QString>)>)>;
    void setOpenPanel(OpenPanel panel) { m_openPanel = std::move(panel); }
    void importExternalVideo();
    // The export dialog's save panel; tests script it.
    void setSavePanel(std::function<void(QWidget*, const QString&, const QString&,
                                         std::function<void(std::optional<QString>)>)>
                          panel)
    {
        m_savePanel = std::move(panel);
    }
    bool isKeyMonitorInstalled() const { return m_keyMonitorInstalled; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildLibraryPane();
    QWidget* buildWorkArea(const EditorScreenServices& services);
    void installKeyMonitor();
    void removeKeyMonitor();
    void followSheets();

    EditorView* m_editor;
    EditorTimelineView* m_timeline = nullptr;
    EditorPreviewPane* m_preview = nullptr;
    EditorLibraryContent* m_library = nullptr;
    PersistenceManager* m_persistence = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPointer<ModalSheet> m_productionSheet;
    QPointer<ModalSheet> m_exportSheet;
    QPointer<ModalSheet> m_progressSheet;
    OpenPanel m_openPanel;
    std::function<void(QWidget*, const QString&, const QString&,
                       std::function<void(std::optional<QString>)>)>
        m_savePanel;
    bool m_keyMonitorInstalled = false;
};
