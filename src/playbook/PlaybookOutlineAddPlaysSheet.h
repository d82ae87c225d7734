#pragma once

#include "model/Play.h"
#include "ui/ModalSheet.h"

#include <QPointer>

class ModalHeader;
class PlaybookOutlineEditor;
class PlaybookOutlineThumbnails;
class PlayLibraryMetadataCatalog;
class PlayLibraryPlayFilterPanel;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;

// Adds library plays, one click each, to the end of the outline editor's destination section;
// from the keyboard, the row the arrows are on is added by Return or Space, and Tab from it
// reaches its add button. It stays open for several additions; its filters and destination are
// the editor's, so they outlive it. Cancel turns the editor's sheet flag off; the organiser
// closes it.
class PlaybookOutlineAddPlaysSheet final : public ModalSheet {
    Q_OBJECT
public:
    PlaybookOutlineAddPlaysSheet(PlaybookOutlineEditor& editor, PlayLibraryMetadataCatalog* catalog,
                                 PlaybookOutlineThumbnails& thumbnails, QWidget* parent = nullptr);

    void refresh();
    QLabel* destinationSentence() const;
    QComboBox* destinationPicker() const { return m_picker; }
    PlayLibraryPlayFilterPanel* filterPanel() const { return m_panel; }
    QLabel* countLabel() const { return m_count; }
    QLabel* emptyLabel() const { return m_empty; }
    QListWidget* list() const { return m_list; }
    // The add button of the play's row; null when the play is not listed.
    QPushButton* addButton(const QUuid& playId) const;

protected:
    void cancelFromKeyboard() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeRow(const Play& play);
    void refreshDestination();
    void refreshRows();
    // The add button of the list's row; null for a heading or no row.
    QPushButton* addButtonOfRow(int row) const;
    // Return, Enter and Space on the list press the current row's add button; true when the key
    // is the list's.
    bool addCurrentRowFromKeyboard(const QKeyEvent& key);
    // Tab from the list reaches the current row's add button first.
    void orderRowControlsFromCurrentRow();

    PlaybookOutlineEditor& m_editor;
    QPointer<PlayLibraryMetadataCatalog> m_catalog;
    PlaybookOutlineThumbnails& m_thumbnails;
    ModalHeader* m_header = nullptr;
    QFrame* m_destinationBox = nullptr;
    QComboBox* m_picker = nullptr;
    QLabel* m_goesTo = nullptr;
    PlayLibraryPlayFilterPanel* m_panel = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_empty = nullptr;
    QListWidget* m_list = nullptr;
    QList<QPair<QUuid, QPushButton*>> m_addButtons;
    QString m_shownRowsKey;
    bool m_refreshing = false;
};
