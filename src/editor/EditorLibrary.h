#pragma once

#include "model/Mark.h"
#include "model/ProductionItem.h"
#include "model/ProductionSnapshot.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QWidget>

#include <QFont>

#include <functional>
#include <optional>

class EditorView;
class QLabel;
class QToolButton;
class QVBoxLayout;

// The lines of a library row: the item's display title and its mark's note, or the unknown
// clip text when the item has no mark the library knows.
struct ClipRowTexts {
    QString title;
    QString note; // empty: one line
    bool known = false;
};
ClipRowTexts clipRowTexts(const ProductionItem& item, const std::optional<Mark>& mark,
                          const QList<Category>& categories);

// The text as written, its line breaks and spaces kept, in at most two lines of `width`: the
// second ends in an ellipsis when more follows.
QString twoLinesOf(const QString& text, const QFont& font, int width);

// One item of a production list: its title, its mark's note and the import button.
class ClipRow : public QFrame {
    Q_OBJECT
public:
    ClipRow(const ProductionItem& item, const std::optional<Mark>& mark,
            const QList<Category>& categories, std::function<void()> onImport,
            QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QLabel* noteLabel() const { return m_note; } // null without a note
    QToolButton* importButton() const { return m_import; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> m_onImport;
    QString m_noteText;
    QLabel* m_title;
    QLabel* m_note = nullptr;
    QToolButton* m_import;
};

// One production list: a header that asks to open or close it and, when open, its items by
// position. It changes nothing itself: the editor decides what a click does.
class ProductionListSection : public QWidget {
    Q_OBJECT
public:
    ProductionListSection(const ProductionList& list, const QHash<QUuid, Mark>& markLookup,
                          const QList<Category>& categories, const QList<Media>& mediaItems,
                          bool isExpanded, std::function<void()> onToggle,
                          std::function<void(const ProductionItem&)> onImportClip,
                          QWidget* parent = nullptr);

    // The items by position, equal positions in stored order; none filtered out.
    static QList<ProductionItem> orderedItems(const ProductionList& list);

    QToolButton* headerButton() const { return m_header; }
    QLabel* countLabel() const { return m_count; }
    QList<ClipRow*> rows() const { return m_rows; }
    bool isExpanded() const { return m_expanded; }

private:
    std::function<void()> m_onToggle;
    std::function<void(const ProductionItem&)> m_onImportClip;
    bool m_expanded;
    QToolButton* m_header;
    QLabel* m_count;
    QList<ClipRow*> m_rows;
};

// The content of the clip library pane: the empty state, the no-lists text or the sections of
// the loaded production, rebuilt whenever the editor's library changes.
class EditorLibraryContent : public QWidget {
    Q_OBJECT
public:
    explicit EditorLibraryContent(EditorView& editor, QWidget* parent = nullptr);
    QList<ProductionListSection*> sections() const { return m_sections; }

private:
    void rebuild();

    EditorView& m_editor;
    QVBoxLayout* m_column;
    QWidget* m_current = nullptr;
    QList<ProductionListSection*> m_sections;
};
