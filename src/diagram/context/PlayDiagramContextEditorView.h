#pragma once

#include "diagram/context/PlayDiagramContextEditorController.h"
#include "diagram/workspace/PlayDiagramWorkspaceView.h"
#include "ui/ModalSheet.h"

#include <QPointer>
#include <QWidget>

class PlayDiagramEditorView;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// The diagram context editor: a thin view over its controller. Its phases (loading, broken link,
// play picker, editor) are pages of a stack; the context is loaded whenever the view is shown.
// The editor page hosts the play diagram editor, made anew for every other play so that each play
// gets its own undo history. Main thread only.
class PlayDiagramContextEditorView : public QWidget {
    Q_OBJECT
public:
    PlayDiagramContextEditorView(const PlayDiagramEditorContext& context,
                                 PlayDiagramContextEditorServices services,
                                 QWidget* parent = nullptr);
    ~PlayDiagramContextEditorView() override;

    PlayDiagramContextEditorController& controller() { return *m_controller; }
    // max(92 % x 88 % of the primary screen's available area, 1180 x 720); 1400 x 900 without a
    // screen.
    static QSize minimumEditorSize(const std::optional<QSizeF>& availableScreenSize);

    QStackedWidget* phases() const { return m_phases; }
    QWidget* pickerPage() const { return m_pickerPage; }
    QListWidget* playList() const { return m_playList; }
    QLabel* countLabel() const { return m_countLabel; }
    QLabel* pickerMessage() const { return m_pickerMessage; }
    QLineEdit* nameFilterField() const { return m_nameFilter; }
    QComboBox* filterPicker(int kind) const;
    PlayDiagramEditorView* diagramEditor() const { return m_editor; }
    QLineEdit* playNameField() const { return m_playName; }
    QWidget* editorHeader() const { return m_editorHeader; }
    // The workspace that puts the video beside the diagram; null without a video.
    PlayDiagramWorkspaceView* workspace() const { return m_workspace; }
    ModalSheet* newPlaySheet() const { return m_newPlaySheet; }
    ModalSheet* copyStartSheet() const { return m_copyStartSheet; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHeadingBar(const QString& title, const QString& subtitle, QWidget* trailing,
                            QWidget* parent) const;
    QPushButton* makeButton(const QString& text, const QString& objectName, bool prominent,
                            QWidget* parent) const;
    int horizontalInset() const;
    void buildLoadingPage();
    void buildBrokenLinkPage();
    void buildPickerPage();
    void refreshPickerHeading();
    void refreshFilterOptions();
    void refreshPlayList();
    QWidget* makePlayRow(const Play& play);
    void makeRowsInView();
    void showPhase();
    void rebuildEditorPage();
    QWidget* makeEditorHeader(QWidget* parent);
    QWidget* makeEditorColumn(QWidget* parent);
    void makeDiagramEditor();
    void refreshEditorFromPlay();
    void presentNewPlaySheet(bool shown);
    void presentCopyStartSheet(bool shown);

    PlayDiagramContextEditorController* m_controller;
    QStackedWidget* m_phases = nullptr;
    QWidget* m_loadingPage = nullptr;
    QWidget* m_brokenLinkPage = nullptr;
    QWidget* m_pickerPage = nullptr;
    QWidget* m_editorPage = nullptr;
    QVBoxLayout* m_pickerHeadingSlot = nullptr;
    QWidget* m_pickerHeading = nullptr;
    QWidget* m_filterRow = nullptr;
    QComboBox* m_filterPickers[3] = {nullptr, nullptr, nullptr};
    QLineEdit* m_nameFilter = nullptr;
    QLabel* m_countLabel = nullptr;
    QLabel* m_pickerMessage = nullptr;
    QListWidget* m_playList = nullptr;
    QList<Play> m_listedPlays; // one a row of the list
    int m_rowHeight = 0;
    QWidget* m_editorHeader = nullptr;
    QLabel* m_editorSubtitle = nullptr;
    QPushButton* m_saveButton = nullptr;
    QLineEdit* m_playName = nullptr;
    QPushButton* m_copyStartButton = nullptr;
    // The diagram workspace of a context that comes with a video; null for a stand-alone one.
    QPointer<PlayDiagramWorkspaceView> m_workspace;
    bool m_hasVideoPane = false;
    QVBoxLayout* m_editorSlot = nullptr;
    PlayDiagramEditorView* m_editor = nullptr;
    std::optional<QUuid> m_editorPlayId;
    bool m_editorWriting = false;
    QPointer<ModalSheet> m_newPlaySheet;
    QPointer<ModalSheet> m_copyStartSheet;
};
