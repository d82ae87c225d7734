#pragma once

#include "production/addclips/ProductionAddClipsSession.h"
#include "production/addclips/ProductionTimelinePickerLogic.h"

#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <functional>

class CourtPistaKeyboardMonitorView;
class ModalEmptyState;
class ModalHeader;
class ProductionTimelineLanesView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QShortcut;
class QStackedWidget;

// One of the picker's three taxonomy filter menus: its options with a check on the chosen ones
// and, when any is chosen, an item that clears them. The menu is filled as it opens, so an
// action is never deleted while it is triggered.
class ProductionAddClipsFilterMenu : public QToolButton {
    Q_OBJECT
public:
    ProductionAddClipsFilterMenu(ProductionAddClipsSession& session,
                                 ProductionTimelinePickerLogic::FilterMenuKind kind,
                                 QWidget* parent = nullptr);
    void refresh();
    // Fills the menu now, as opening it does.
    void fillMenu();

private:
    ProductionAddClipsSession& m_session;
    ProductionTimelinePickerLogic::FilterMenuKind m_kind;
    ProductionTimelinePickerLogic::FilterMenuSpec m_spec;
};

// The timeline window's content of the add-clips flow: the header, search, video scope, filter
// menus and counts, the lanes of marks under a time ruler (or an empty state), and the footer
// that selects and adds. Every change goes to the session and comes back through its changed()
// signal. The window's key presses go first to the viewer's handler that the session holds.
class ProductionAnalysisTimelinePicker : public QWidget {
    Q_OBJECT
public:
    // `bringViewerForward` runs after a click on a mark (the viewer window comes to the front).
    ProductionAnalysisTimelinePicker(ProductionAddClipsSession& session,
                                     std::function<void()> bringViewerForward,
                                     QWidget* parent = nullptr);
    ~ProductionAnalysisTimelinePicker() override;

    ProductionAddClipsSession& session() const { return m_session; }
    QLineEdit* searchField() const { return m_search; }
    QToolButton* clearSearchButton() const { return m_clearSearch; }
    QComboBox* videoPicker() const { return m_videoPicker; }
    ProductionAddClipsFilterMenu* filterMenu(ProductionTimelinePickerLogic::FilterMenuKind kind) const;
    QLabel* statusLabel() const { return m_status; }
    ProductionTimelineLanesView* lanesView() const { return m_lanes; }
    QStackedWidget* lanesStack() const { return m_stack; }
    QPushButton* addVisibleButton() const { return m_addVisible; }
    QPushButton* selectVisibleButton() const { return m_selectVisible; }
    QPushButton* selectNoneButton() const { return m_selectNone; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* addSelectionButton() const { return m_addSelection; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildSearchRow();
    QWidget* buildFilterRow();
    QWidget* buildFooter();
    void refresh();
    void refreshVideoPicker();
    void refreshLanesArea();
    void refreshFooter();
    bool forwardKey(QKeyEvent& event, QWidget* eventWindow);

    ProductionAddClipsSession& m_session;
    std::function<void()> m_bringViewerForward;
    bool m_refreshing = false;
    bool m_focusedOnce = false;

    QLineEdit* m_search = nullptr;
    QToolButton* m_clearSearch = nullptr;
    QWidget* m_videoScope = nullptr;
    QComboBox* m_videoPicker = nullptr;
    ProductionAddClipsFilterMenu* m_anyOf = nullptr;
    ProductionAddClipsFilterMenu* m_mustInclude = nullptr;
    ProductionAddClipsFilterMenu* m_categories = nullptr;
    QLabel* m_status = nullptr;
    QStackedWidget* m_stack = nullptr;
    ProductionTimelineLanesView* m_lanes = nullptr;
    ModalEmptyState* m_noMarks = nullptr;
    QWidget* m_noResults = nullptr;
    QPointer<ModalEmptyState> m_noResultsState;
    QString m_noResultsText;
    QPushButton* m_addVisible = nullptr;
    QPushButton* m_selectVisible = nullptr;
    QPushButton* m_selectNone = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_addSelection = nullptr;
    bool m_addSelectionProminent = true;
    QList<QShortcut*> m_returnShortcuts;
    CourtPistaKeyboardMonitorView* m_keyMonitor = nullptr;
};
