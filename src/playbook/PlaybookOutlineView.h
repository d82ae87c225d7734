#pragma once

#include "diagram/mode/DiagramModeSheets.h"
#include "playbook/PlayDiagramPlaybookSelectorView.h"
#include "playbook/PlaybookOutlineEditor.h"
#include "playbook/PlaybookOutlineSections.h"

#include <QPointer>

class ModalSheet;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The organise mode of the diagram workspace: the playbook chooser and the blocks of the
// organised playbook's outline on the left, the selected block with its sections and
// references on the right. Every edit goes through the editor into the document binding; the
// screen saves. The view is shown again from its inputs on refresh().
class PlayDiagramOrganizeView final : public DiagramModeRefreshableView {
    Q_OBJECT
public:
    // `searchStore` finds plays that the library lacks (the store's playbook files).
    PlayDiagramOrganizeView(DiagramOrganizeViewInputs inputs, PlaybookPlaySearch searchStore,
                            QWidget* parent = nullptr);
    ~PlayDiagramOrganizeView() override;

    void refresh() override;

    PlaybookOutlineEditor& editor() { return *m_editor; }
    QSplitter* splitter() const { return m_split; }
    QListWidget* blockList() const { return m_blocks; }
    PlaybookOutlineSectionTree* sectionTree() const { return m_sections; }
    ModalSheet* presentedSheet() const;
    const PlaybookOutlineThumbnails& thumbnails() const { return m_thumbnails; }
    QMenu* makeBlockMenu(int row, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeSidebar();
    QWidget* makeDetail();
    PlayDiagramPlaybookSelectorFields selectorFields(const PlaybookDocument& document) const;
    void render();
    void renderSidebar(const PlaybookDocument& document);
    void renderDetail(const PlaybookDocument& document);
    void syncSheets();
    void openSheet(ModalSheet* sheet, std::function<void()> onClosed);

    DiagramOrganizeViewInputs m_inputs;
    PlaybookOutlineEditor* m_editor = nullptr;
    PlaybookOutlineThumbnails m_thumbnails;
    bool m_appeared = false;
    bool m_rendering = false;
    bool m_renderPending = false;

    QSplitter* m_split = nullptr;
    PlayDiagramPlaybookSelectorView* m_selector = nullptr;
    QToolButton* m_thumbnailToggle = nullptr;
    QLabel* m_noBlocksHint = nullptr;
    QListWidget* m_blocks = nullptr;
    QStackedWidget* m_detail = nullptr;
    QLabel* m_blockTitle = nullptr;
    QLabel* m_destination = nullptr;
    QPushButton* m_addPlays = nullptr;
    QLineEdit* m_nameField = nullptr;
    QLineEdit* m_subtitleField = nullptr;
    QStackedWidget* m_sectionStack = nullptr;
    PlaybookOutlineSectionTree* m_sections = nullptr;

    // What the block list and the section tree show, so that an unrelated change redraws
    // nothing.
    std::optional<QList<PlaybookExportChapter>> m_shownBlocks;
    std::optional<QUuid> m_shownSelection;
    struct ShownChapter {
        PlaybookExportChapter chapter;
        std::optional<PlayDiagramOrganizeInsertionTarget> target;
        bool thumbnails = true;
        QList<Play> library;
        bool canAddHere = false;
        PlayDiagramThumbnailStyle style;
        bool operator==(const ShownChapter& other) const
        {
            return chapter == other.chapter && target == other.target &&
                   thumbnails == other.thumbnails && canAddHere == other.canAddHere &&
                   style == other.style && library.constData() == other.library.constData() &&
                   library.size() == other.library.size();
        }
    };
    std::optional<ShownChapter> m_shownChapter;

    QPointer<ModalSheet> m_addPlaysSheet;
    QPointer<ModalSheet> m_renameSheet;
};
