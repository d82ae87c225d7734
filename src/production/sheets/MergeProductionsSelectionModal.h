#pragma once

#include "production/sheets/SheetJob.h"
#include "ui/ModalSheet.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class ModalFooter;
class ModalSelectableRow;
class PersistenceManager;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

// The first step of merging saved productions: lists the production files of the data folder
// (read in full off the main thread each time the sheet shows), lets the user tick two or more
// and add files from anywhere with "Añadir archivo…". "Continuar" hands the chosen paths to
// onConfirm (in the order they are listed) and closes; Cancel (or Escape) calls onCancel, stops
// a listing still running and closes. A file that cannot be read is listed with no lists and no
// clips and can be chosen all the same.
class MergeProductionsSelectionModal : public ModalSheet {
    Q_OBJECT
public:
    struct Row {
        QString path;
        QString displayName;
        qint64 listCount = 0;
        qint64 itemCount = 0;
    };
    // Shows the open panel for ".pr" files and later calls back with the chosen paths (nothing
    // when cancelled). Tests replace it.
    using FilesPanel =
        std::function<void(QWidget* parent, std::function<void(const QStringList& paths)> done)>;

    MergeProductionsSelectionModal(PersistenceManager& persistence,
                                   std::function<void(const QStringList& paths)> onConfirm,
                                   std::function<void()> onCancel, QWidget* parent = nullptr);

    void setFilesPanel(FilesPanel panel) { m_filesPanel = std::move(panel); }

    bool isLoading() const { return m_loading; }
    const QList<Row>& availableFiles() const { return m_rows; }
    const QSet<QString>& selectedPaths() const { return m_selected; }
    void startLoading();
    void cancelLoading();
    void toggleSelection(const QString& path);
    void presentAddFilesPanel();
    // Files chosen in the panel: each ".pr" one is selected, and listed at the end once its
    // summary has been read (unless it is listed already).
    void addPickedFiles(const QStringList& paths);
    void confirmSelection();
    void cancel();

    ModalFooter* footer() const { return m_footer; }
    QLabel* summaryLabel() const { return m_summary; }
    QList<ModalSelectableRow*> rowViews() const;

signals:
    void filesChanged();

protected:
    void cancelFromKeyboard() override { cancel(); }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void rebuildRows();
    void refresh();
    static FilesPanel defaultFilesPanel(const QString& folder);

    PersistenceManager& m_persistence;
    std::function<void(const QStringList&)> m_onConfirm;
    std::function<void()> m_onCancel;
    FilesPanel m_filesPanel;
    QList<Row> m_rows;
    QSet<QString> m_selected;
    bool m_loading = true;
    SheetJob m_loadJob;
    SheetJob m_addJob;
    QStringList m_pendingPicked;
    QStackedWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_summary = nullptr;
    ModalFooter* m_footer = nullptr;
};
