#include "playbook/PlaybookOutlineView.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "playbook/PlaybookOutlineAddPlaysSheet.h"
#include "playbook/PlaybookOutlineRenameSheet.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QPushButton* makeButton(const QString& text, const QString& symbol, UiButtonLook look,
                        const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    if (!symbol.isEmpty())
        button->setIcon(uiSymbolIcon(symbol));
    applyButtonLook(button, look);
    return button;
}

// Sets a field's text unless it shows that text already, or is being typed in and differs only
// by what storing trims.
void showFieldText(QLineEdit* field, const QString& text)
{
    if (field->text() == text || (field->hasFocus() && field->text().trimmed() == text))
        return;
    const QSignalBlocker blocker(field);
    field->setText(text);
}

} // namespace

PlayDiagramOrganizeView::PlayDiagramOrganizeView(DiagramOrganizeViewInputs inputs,
                                                 PlaybookPlaySearch searchStore, QWidget* parent)
    : DiagramModeRefreshableView(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("playDiagramOrganizeView"));
    PlaybookOutlineInputs editorInputs;
    editorInputs.document = m_inputs.document;
    editorInputs.libraryPlays = m_inputs.libraryPlays;
    editorInputs.searchStore = std::move(searchStore);
    editorInputs.onDocumentChange = m_inputs.onDocumentChange;
    m_editor = new PlaybookOutlineEditor(std::move(editorInputs), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("organizeSplit"));
    m_split->setChildrenCollapsible(false);
    QWidget* sidebar = makeSidebar();
    sidebar->setMinimumWidth(220);
    sidebar->setMaximumWidth(300);
    QWidget* detail = makeDetail();
    detail->setMinimumWidth(400);
    m_split->addWidget(sidebar);
    m_split->addWidget(detail);
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({260, 800});
    layout->addWidget(m_split);

    // Redrawn on the next turn: the control that made the change may be one that a redraw
    // replaces, and several changes of one action redraw once.
    connect(m_editor, &PlaybookOutlineEditor::changed, this, [this] {
        if (m_renderPending)
            return;
        m_renderPending = true;
        QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
    });
    render();
}

PlayDiagramOrganizeView::~PlayDiagramOrganizeView()
{
    // The sheets call into the editor; they go first.
    delete m_addPlaysSheet;
    delete m_renameSheet;
}

ModalSheet* PlayDiagramOrganizeView::presentedSheet() const
{
    if (m_renameSheet && m_renameSheet->isVisible())
        return m_renameSheet;
    if (m_addPlaysSheet && m_addPlaysSheet->isVisible())
        return m_addPlaysSheet;
    return nullptr;
}

void PlayDiagramOrganizeView::showEvent(QShowEvent* event)
{
    DiagramModeRefreshableView::showEvent(event);
    m_editor->handleAppear();
    render();
}

void PlayDiagramOrganizeView::refresh()
{
    render();
}

// --- Sidebar ------------------------------------------------------------------------------------

PlayDiagramPlaybookSelectorFields PlayDiagramOrganizeView::selectorFields(
    const PlaybookDocument& document) const
{
    PlayDiagramPlaybookSelectorFields fields;
    fields.summaries =
        m_inputs.playbookSummaries ? m_inputs.playbookSummaries() : QList<PlaybookSummary>();
    fields.selectedPlaybookId =
        m_inputs.selectedPlaybookId ? m_inputs.selectedPlaybookId() : std::nullopt;
    fields.fallbackName = document.name;
    fields.onSelect = [this](const QUuid& id) {
        if (m_inputs.onSelectPlaybook)
            m_inputs.onSelectPlaybook(id);
    };
    fields.onCreate = [this] {
        if (m_inputs.onCreatePlaybook)
            m_inputs.onCreatePlaybook();
    };
    fields.onDelete = [this](const PlaybookSummary& summary) {
        if (m_inputs.onDeletePlaybook)
            m_inputs.onDeletePlaybook(summary);
    };
    fields.emptyStateMessage = localizedAppString("diagram.crea.playbook.ordenar.jugadas.pdf");
    return fields;
}

QWidget* PlayDiagramOrganizeView::makeSidebar()
{
    auto* sidebar = new QWidget;
    sidebar->setObjectName(QStringLiteral("organizeBlocksSidebar"));
    sidebar->setAutoFillBackground(true);
    QPalette palette = sidebar->palette();
    palette.setColor(QPalette::Window, uiColor(UiColor::controlBackground));
    sidebar->setPalette(palette);
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (m_inputs.onCreatePlaybook) {
        m_selector = new PlayDiagramPlaybookSelectorView(selectorFields(m_inputs.document.value()), sidebar);
        m_selector->setObjectName(QStringLiteral("organizePlaybookSelector"));
        column->addWidget(m_selector);
        auto* divider = new QFrame(sidebar);
        divider->setFrameShape(QFrame::HLine);
        column->addWidget(divider);
    }
    auto* header = new QHBoxLayout;
    header->setContentsMargins(12, m_selector ? 0 : 14, 12, 0);
    header->addWidget(makeStyledLabel(localizedAppString("diagram.bloques"),
                                      uiFont(UiTextStyle::headline), uiColor(UiColor::primary),
                                      false, sidebar));
    header->addStretch();
    m_thumbnailToggle = new QToolButton(sidebar);
    m_thumbnailToggle->setObjectName(QStringLiteral("organizeThumbnailToggle"));
    m_thumbnailToggle->setFixedSize(28, 28);
    m_thumbnailToggle->setCheckable(true);
    const QString help = localizedAppString(QStringLiteral("diagram.mostrar.miniaturas"));
    m_thumbnailToggle->setToolTip(help);
    m_thumbnailToggle->setAccessibleName(help);
    connect(m_thumbnailToggle, &QToolButton::clicked, this,
            [this] { m_editor->setShowThumbnails(!m_editor->showThumbnails()); });
    header->addWidget(m_thumbnailToggle);
    column->addLayout(header);

    auto* newBlock =
        makeButton(localizedAppString("diagram.nuevo.bloque"), QStringLiteral("plus"),
                   UiButtonLook::bordered, QStringLiteral("organizeNewBlock"), sidebar);
    connect(newBlock, &QPushButton::clicked, this, [this] { m_editor->addBlock(); });
    auto* newBlockRow = new QHBoxLayout;
    newBlockRow->setContentsMargins(12, 0, 12, 0);
    newBlockRow->addWidget(newBlock);
    column->addLayout(newBlockRow);

    m_noBlocksHint =
        makeStyledLabel(localizedAppString("diagram.crea.bloques.para.ordenar.las.jugadas.del.pdf"),
                        uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), true, sidebar);
    m_noBlocksHint->setContentsMargins(12, 0, 12, 0);
    column->addWidget(m_noBlocksHint);
    m_blocks = new QListWidget(sidebar);
    m_blocks->setObjectName(QStringLiteral("organizeBlockList"));
    m_blocks->setAccessibleName(localizedAppString("diagram.bloques"));
    m_blocks->setSelectionMode(QAbstractItemView::SingleSelection);
    m_blocks->setWordWrap(true);
    m_blocks->setFrameShape(QFrame::NoFrame);
    m_blocks->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_blocks, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_rendering)
            return;
        const QList<QListWidgetItem*> selected = m_blocks->selectedItems();
        m_editor->setSelectedChapterId(selected.isEmpty()
                                           ? std::nullopt
                                           : std::optional(selected.first()->data(Qt::UserRole).toUuid()));
    });
    connect(m_blocks, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        const int row = m_blocks->row(m_blocks->itemAt(point));
        if (row < 0)
            return;
        QMenu* menu = makeBlockMenu(row, m_blocks);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_blocks->viewport()->mapToGlobal(point));
    });
    column->addWidget(m_blocks, 1);
    column->addStretch(0);
    return sidebar;
}

QMenu* PlayDiagramOrganizeView::makeBlockMenu(int row, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const PlaybookDocument document = m_editor->document();
    if (row < 0 || row >= document.exportOutline.chapters.size())
        return menu;
    const PlaybookExportChapter chapter = document.exportOutline.chapters[row];
    menu->addAction(localizedAppString("app.renombrar"), this,
                    [this, chapter] { m_editor->beginRenameBlock(chapter); });
    QAction* remove = menu->addAction(localizedAppString("app.eliminar"));
    remove->setObjectName(QStringLiteral("organizeDeleteBlock"));
    connect(remove, &QAction::triggered, this, [this, chapter] {
        confirmOutlineDeletion(
            localizedAppFormat(QStringLiteral("diagram.eliminar.bloque.confirm.fmt"),
                               {chapter.name}),
            chapter.totalReferenceCount(), this,
            [this, id = chapter.id] { m_editor->deleteBlock(id); });
    });
    return menu;
}

void PlayDiagramOrganizeView::renderSidebar(const PlaybookDocument& document)
{
    if (m_selector)
        m_selector->setFields(selectorFields(document));
    const bool thumbnails = m_editor->showThumbnails();
    m_thumbnailToggle->setChecked(thumbnails);
    QIcon toggleIcon = uiSymbolIcon(thumbnails ? QStringLiteral("photo.on.rectangle.angled")
                                               : QStringLiteral("photo.on.rectangle"));
    if (toggleIcon.isNull())
        toggleIcon = uiSymbolIcon(QStringLiteral("photo"));
    m_thumbnailToggle->setIcon(toggleIcon);
    const QList<PlaybookExportChapter>& chapters = document.exportOutline.chapters;
    m_noBlocksHint->setVisible(chapters.isEmpty());
    m_blocks->setVisible(!chapters.isEmpty());
    if (m_shownBlocks == chapters && m_shownSelection == m_editor->selectedChapterId())
        return;
    m_shownBlocks = chapters;
    m_shownSelection = m_editor->selectedChapterId();
    m_blocks->clear();
    for (const PlaybookExportChapter& chapter : chapters) {
        auto* item = new QListWidgetItem(
            chapter.name + u'\n' +
                localizedAppFormat(QStringLiteral("diagram.n.referencias.fmt"),
                                   {chapter.totalReferenceCount()}),
            m_blocks);
        item->setData(Qt::UserRole, chapter.id);
        if (chapter.id == m_editor->selectedChapterId())
            item->setSelected(true);
    }
}

// --- Detail -------------------------------------------------------------------------------------

QWidget* PlayDiagramOrganizeView::makeDetail()
{
    m_detail = new QStackedWidget;
    m_detail->setObjectName(QStringLiteral("organizeBlockDetail"));

    auto* placeholder = new QWidget(m_detail);
    auto* placeholderColumn = new QVBoxLayout(placeholder);
    placeholderColumn->setSpacing(12);
    placeholderColumn->addStretch();
    auto* prompt =
        makeStyledLabel(localizedAppString("diagram.selecciona.un.bloque.o.crea.uno.nuevo"),
                        uiFont(UiTextStyle::body), uiColor(UiColor::secondary), true, placeholder);
    prompt->setAlignment(Qt::AlignCenter);
    placeholderColumn->addWidget(prompt);
    auto* create =
        makeButton(localizedAppString("diagram.nuevo.bloque"), {}, UiButtonLook::prominent,
                   QStringLiteral("organizePlaceholderNewBlock"), placeholder);
    connect(create, &QPushButton::clicked, this, [this] { m_editor->addBlock(); });
    placeholderColumn->addWidget(create, 0, Qt::AlignCenter);
    placeholderColumn->addStretch();
    m_detail->addWidget(placeholder);

    auto* block = new QWidget(m_detail);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* headerBox = new QWidget(block);
    auto* header = new QVBoxLayout(headerBox);
    header->setContentsMargins(24, 24, 24, 24);
    header->setSpacing(20);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    QFont titleFont = uiFont(UiTextStyle::title3);
    titleFont.setWeight(QFont::DemiBold);
    m_blockTitle = makeStyledLabel({}, titleFont, uiColor(UiColor::primary), true, headerBox);
    m_blockTitle->setObjectName(QStringLiteral("organizeBlockTitle"));
    m_destination = makeStyledLabel({}, uiFont(UiTextStyle::caption), uiColor(UiColor::secondary),
                                    true, headerBox);
    m_destination->setObjectName(QStringLiteral("organizeDestination"));
    titles->addWidget(m_blockTitle);
    titles->addWidget(m_destination);
    bar->addLayout(titles, 1);
    m_addPlays = makeButton(localizedAppString("diagram.anadir.jugadas"), {},
                            UiButtonLook::prominent, QStringLiteral("organizeAddPlays"), headerBox);
    connect(m_addPlays, &QPushButton::clicked, this, [this] { m_editor->addPlaysToBlock(); });
    bar->addWidget(m_addPlays, 0, Qt::AlignTop);
    header->addLayout(bar);
    auto* editor = new QVBoxLayout;
    editor->setSpacing(10);
    QFont captionFont = uiFont(UiTextStyle::subheadline);
    captionFont.setWeight(QFont::DemiBold);
    editor->addWidget(makeStyledLabel(localizedAppString("diagram.cabecera.del.bloque"),
                                      captionFont, uiColor(UiColor::secondary), false, headerBox));
    m_nameField = new QLineEdit(headerBox);
    m_nameField->setObjectName(QStringLiteral("organizeBlockName"));
    m_nameField->setPlaceholderText(localizedAppString("diagram.nombre.del.bloque"));
    m_nameField->setAccessibleName(m_nameField->placeholderText());
    m_subtitleField = new QLineEdit(headerBox);
    m_subtitleField->setObjectName(QStringLiteral("organizeBlockSubtitle"));
    m_subtitleField->setPlaceholderText(localizedAppString("diagram.subtitulo.opcional"));
    m_subtitleField->setAccessibleName(m_subtitleField->placeholderText());
    connect(m_nameField, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const auto id = m_editor->selectedChapterId())
            m_editor->setChapterName(*id, text);
    });
    connect(m_subtitleField, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const auto id = m_editor->selectedChapterId())
            m_editor->setChapterSubtitle(*id, text);
    });
    editor->addWidget(m_nameField);
    editor->addWidget(m_subtitleField);
    header->addLayout(editor);
    column->addWidget(headerBox);

    m_sectionStack = new QStackedWidget(block);
    auto* noticePage = new QWidget(m_sectionStack);
    auto* noticeOuter = new QVBoxLayout(noticePage);
    noticeOuter->setContentsMargins(24, 0, 24, 0);
    auto* notice = new QFrame(noticePage);
    notice->setObjectName(QStringLiteral("organizeSectionsRequired"));
    notice->setAutoFillBackground(true);
    QPalette palette = notice->palette();
    palette.setColor(QPalette::Window, uiColor(UiColor::controlBackground));
    notice->setPalette(palette);
    auto* noticeColumn = new QVBoxLayout(notice);
    noticeColumn->setContentsMargins(12, 12, 12, 12);
    noticeColumn->setSpacing(12);
    noticeColumn->addWidget(
        makeStyledLabel(localizedAppString("diagram.las.jugadas.van.dentro.de.secciones"),
                        captionFont, uiColor(UiColor::primary), true, notice));
    noticeColumn->addWidget(makeStyledLabel(
        localizedAppString("diagram.crea.al.menos.una.seccion.en.este.bloque.antes.d"),
        uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), true, notice));
    auto* firstSection = makeButton(localizedAppString("diagram.crear.primera.seccion"),
                                    QStringLiteral("text.insert"), UiButtonLook::prominent,
                                    QStringLiteral("organizeFirstSection"), notice);
    connect(firstSection, &QPushButton::clicked, this, [this] {
        if (const auto id = m_editor->selectedChapterId())
            m_editor->addSection(*id);
    });
    noticeColumn->addWidget(firstSection, 0, Qt::AlignLeft);
    noticeOuter->addWidget(notice);
    noticeOuter->addStretch();
    m_sectionStack->addWidget(noticePage);
    m_sections = new PlaybookOutlineSectionTree(*m_editor, m_thumbnails, m_sectionStack);
    m_sectionStack->addWidget(m_sections);
    column->addWidget(m_sectionStack, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(24, 24, 24, 24);
    footer->setSpacing(12);
    auto* newSection =
        makeButton(localizedAppString("diagram.nueva.seccion"), QStringLiteral("text.insert"),
                   UiButtonLook::bordered, QStringLiteral("organizeNewSection"), block);
    connect(newSection, &QPushButton::clicked, this, [this] {
        if (const auto id = m_editor->selectedChapterId())
            m_editor->addSection(*id);
    });
    footer->addWidget(newSection);
    footer->addStretch();
    column->addLayout(footer);
    m_detail->addWidget(block);
    return m_detail;
}

void PlayDiagramOrganizeView::renderDetail(const PlaybookDocument& document)
{
    const auto chapter = m_editor->selectedChapter();
    m_detail->setCurrentIndex(chapter ? 1 : 0);
    if (!chapter) {
        m_shownChapter.reset();
        return;
    }
    const bool hasSections = !chapter->sections.isEmpty();
    m_blockTitle->setText(chapter->name);
    m_destination->setVisible(hasSections);
    m_destination->setText(localizedAppFormat(QStringLiteral("diagram.destino.fmt"),
                                              {m_editor->insertionTargetTitle()}));
    m_addPlays->setEnabled(hasSections);
    m_addPlays->setToolTip(localizedAppString(
        hasSections ? QStringLiteral("Elige jugadas de la biblioteca para este bloque")
                    : QStringLiteral("Crea una sección antes de añadir jugadas")));
    showFieldText(m_nameField, chapter->name);
    showFieldText(m_subtitleField, chapter->subtitle.value_or(QString()));
    m_sectionStack->setCurrentIndex(hasSections ? 1 : 0);
    ShownChapter shown{*chapter,
                       m_editor->insertionTarget(),
                       m_editor->showThumbnails(),
                       m_inputs.libraryPlays ? m_inputs.libraryPlays() : QList<Play>(),
                       !m_editor->filteredPlaysWithSteps().isEmpty(),
                       PlaybookOutlineThumbnails::styleOf(document, document)};
    if (m_shownChapter == shown)
        return;
    m_shownChapter = std::move(shown);
    m_sections->showChapter(*chapter, document);
}

// --- Rendering and sheets -----------------------------------------------------------------------

void PlayDiagramOrganizeView::render()
{
    if (m_rendering)
        return;
    m_renderPending = false;
    m_rendering = true;
    const PlaybookDocument document = m_inputs.document.value();
    renderSidebar(document);
    renderDetail(document);
    m_rendering = false;
    syncSheets();
}

void PlayDiagramOrganizeView::openSheet(ModalSheet* sheet, std::function<void()> onClosed)
{
    connect(sheet, &QDialog::finished, this, [sheet, onClosed = std::move(onClosed)] {
        sheet->deleteLater();
        onClosed();
    });
    sheet->present();
}

void PlayDiagramOrganizeView::syncSheets()
{
    if (m_editor->showAddPlaysSheet() && !m_addPlaysSheet) {
        m_addPlaysSheet = new PlaybookOutlineAddPlaysSheet(*m_editor, m_inputs.metadataCatalog,
                                                           m_thumbnails, this);
        openSheet(m_addPlaysSheet, [this] {
            if (m_editor->showAddPlaysSheet())
                m_editor->closeAddPlaysSheet();
        });
    } else if (!m_editor->showAddPlaysSheet() && m_addPlaysSheet && m_addPlaysSheet->isVisible()) {
        m_addPlaysSheet->dismiss();
    }
    if (m_renameSheet)
        return;
    if (const auto& chapter = m_editor->renameChapterSheet()) {
        const QUuid id = chapter->id;
        m_renameSheet = new RenameOutlineItemSheet(
            QStringLiteral("diagram.renombrar.bloque"), chapter->name,
            [this, id](const QString& text) { m_editor->renameBlock(id, text); }, this);
    } else if (const auto& item = m_editor->renameSectionSheet()) {
        const QUuid chapterId = item->chapterId;
        const QUuid sectionId = item->section.id;
        m_renameSheet = new RenameOutlineItemSheet(
            QStringLiteral("diagram.renombrar.seccion"), item->section.name,
            [this, chapterId, sectionId](const QString& text) {
                m_editor->renameSection(chapterId, sectionId, text);
            },
            this);
    }
    if (m_renameSheet)
        openSheet(m_renameSheet, [this] { m_editor->clearRenameSheets(); });
}
