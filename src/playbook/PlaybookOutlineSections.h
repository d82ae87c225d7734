#pragma once

#include "diagram/playback/PlayDiagramStepThumbnails.h"
#include "model/PlaybookDocument.h"

#include <QAbstractItemView>
#include <QHash>
#include <QIcon>
#include <QStandardItemModel>
#include <QTreeView>

#include <functional>
#include <optional>

class PlaybookOutlineEditor;
class QMessageBox;

// Deleting a block or a section of the outline: one that holds no reference goes at once; one
// that holds references asks first, naming how many, and goes only on «Eliminar». The title is a
// text. Returns the alert when one opened (window-modal, deleted when it closes).
QMessageBox* confirmOutlineDeletion(const QString& title, qint64 referenceCount, QWidget* parent,
                                    std::function<void()> remove);

// Reference thumbnails, 48 x 48, drawn once per play version (id, update date) and display
// settings; the court drawings themselves are shared through the step cache.
class PlaybookOutlineThumbnails {
public:
    QIcon icon(const Play& play, const PlayDiagramThumbnailStyle& style, double compactScale);
    int renderCount() const { return m_steps.renderCount(); }

    static PlayDiagramThumbnailStyle styleOf(const PlaybookDocument& displayDocument,
                                             const PlaybookDocument& organised);

private:
    struct Entry {
        Date updatedAt;
        PlayDiagramThumbnailStyle style;
        double compactScale = 0;
        QIcon icon;
    };
    QHash<QUuid, Entry> m_icons;
    PlayDiagramStepThumbnailCache m_steps;
};

// What a drop in the section list asks for: the platform's move of offsets within the block's
// sections, or within one section's references (destination counted before the move).
struct PlaybookOutlineMoveRequest {
    enum class Kind { sections, references };
    Kind kind = Kind::sections;
    int sectionIndex = 0; // the section whose references move
    int sourceOffset = 0;
    int destinationOffset = 0;
    bool operator==(const PlaybookOutlineMoveRequest&) const = default;
};

// The sections of the selected block with their references. Sections reorder by dragging among
// sections and references within their section; drops elsewhere move nothing. The tree never
// moves rows itself: it asks the editor and is filled again from the document, in place while
// the sections and their reference counts stay. A row's first item holds its kind and its
// references; the section's count and options are further cells of its row, which hold none (a
// screen reader reads a row of the outline as one item, expanded only where it has references).
class PlaybookOutlineSectionTree final : public QTreeView {
    Q_OBJECT
public:
    enum class RowKind { section = 1, reference, emptyNote, addHere };
    enum Role { kindRole = Qt::UserRole + 1, sectionRole, referenceRole };
    // Where a drop lands against the row under it.
    enum class DropPlace { above, below, on, emptyArea };

    PlaybookOutlineSectionTree(PlaybookOutlineEditor& editor, PlaybookOutlineThumbnails& thumbnails,
                               QWidget* parent = nullptr);

    // The room before a reference row's thumbnail and titles, where its drag handle is drawn.
    static constexpr int kDragHandleWidth = 24;
    // Where the handle is drawn in a reference row's first column.
    static QRect dragHandleRect(const QRect& rowRect);

    // Shows the block (with the editor's target and thumbnail setting).
    void showChapter(const PlaybookExportChapter& chapter, const PlaybookDocument& document);

    // The move a drop of `source` on `target` (none: the empty area) asks for, if any.
    static std::optional<PlaybookOutlineMoveRequest> moveRequestFor(const QStandardItem* source,
                                                                    const QStandardItem* target,
                                                                    DropPlace place,
                                                                    int sectionCount);
    void applyMove(const PlaybookOutlineMoveRequest& request);

    // The first item of a section's row; its children are the rows under it.
    QStandardItem* sectionItem(int index) const { return m_rows->item(index); }
    QMenu* makeSectionMenu(int sectionIndex, QWidget* parent);
    QMenu* makeReferenceMenu(int sectionIndex, int referenceIndex, QWidget* parent);

protected:
    void dropEvent(QDropEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void addSectionRows(int index, const PlaybookExportSection& section);
    // The texts, colours and icons of a section's rows, set where they differ.
    void fillSectionRows(QStandardItem* header, const PlaybookExportSection& section);
    void showContextMenu(const QPoint& position);
    // The first item of the row at that place of the viewport, if any.
    QStandardItem* rowAt(const QPoint& position) const;

    PlaybookOutlineEditor& m_editor;
    PlaybookOutlineThumbnails& m_thumbnails;
    QStandardItemModel* m_rows;
    PlaybookExportChapter m_chapter;
    PlaybookDocument m_document;
    bool m_shown = false;
    bool m_canAddPlays = false;
};
