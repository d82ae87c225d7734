#pragma once

#include "production/sheets/SheetJob.h"
#include "ui/ModalCards.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QTimer>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>

class BusySpinner;
class ModalFooter;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class UiSymbolView;

// The card in which the analyst says where the production's missing videos are now: one row per
// missing video (media id, the file name the production knows), each given a file picked by
// hand ("app.localizar") or found by its name under a folder ("app.buscar.por.nombre.en.carpeta",
// walked off the main thread, cancellable, links not followed, unreadable folders skipped). A
// row is ready while a file exists at its chosen path; the disk is asked again on every refresh.
// "app.aplicar" hands the ready rows (media id, path) to onApply and then calls onClose; Cancel
// calls onClose alone. The presenter lays the card over its backdrop and makes a new one for each
// presentation.
class MissingProductionVideosModal : public ModalCardFrame {
    Q_OBJECT
public:
    struct RowState {
        QUuid id;
        QString expectedFilename;
        std::optional<QString> chosenPath;
    };
    // Open panels, replaced by tests. Each calls back later with the chosen path, or nothing.
    struct Panels {
        std::function<void(QWidget* parent, const QString& expectedFilename,
                           std::function<void(std::optional<QString>)> done)>
            chooseVideo;
        std::function<void(QWidget* parent, std::function<void(std::optional<QString>)> done)>
            chooseFolder;
    };
    using Replacements = QList<std::pair<QUuid, QString>>;

    MissingProductionVideosModal(const QList<std::pair<QUuid, QString>>& missing,
                                 std::function<void(const Replacements&)> onApply,
                                 std::function<void()> onClose, QWidget* parent = nullptr);

    void setPanels(Panels panels) { m_panels = std::move(panels); }

    const QList<RowState>& rows() const { return m_rows; }
    static bool isReady(const RowState& row);
    int readyCount() const;
    static QString chosenFileLabel(const std::optional<QString>& chosenPath);

    void locateVideo(const QUuid& id);
    void setChosenPath(const QUuid& id, const QString& path);
    void searchFolderByName();
    // Looks the rows' names up under `folder` off the main thread; the rows it finds take the
    // files when the walk ends.
    void searchFolder(const QString& folder);
    bool isSearching() const { return m_search.isRunning(); }
    void cancelSearch();
    void applyRelinks();
    void cancel();
    // Asks the disk again and redraws the states.
    void refresh();

    ModalFooter* footer() const { return m_footer; }
    QLabel* progressLabel() const { return m_progress; }
    QSize sizeHint() const override { return {760, 520}; }

signals:
    void searchFinished();

private:
    struct RowView {
        QWidget* box = nullptr;
        UiSymbolView* symbol = nullptr;
        QLabel* chosen = nullptr;
        QLabel* status = nullptr;
    };
    QWidget* makeHeader();
    QWidget* makeTable();
    QWidget* makeRow(int index);
    QWidget* makeFooter();
    void applySearchResult(const QMap<QString, QString>& found);

    QList<RowState> m_rows;
    std::function<void(const Replacements&)> m_onApply;
    std::function<void()> m_onClose;
    Panels m_panels;
    QList<RowView> m_rowViews;
    SheetJob m_search;
    QTimer m_diskPoll;
    UiSymbolView* m_progressSymbol = nullptr;
    QLabel* m_progress = nullptr;
    QWidget* m_searching = nullptr;
    ModalFooter* m_footer = nullptr;
};
