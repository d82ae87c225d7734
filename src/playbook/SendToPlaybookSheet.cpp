#include "playbook/SendToPlaybookSheet.h"

#include "diagram/mode/DiagramModeOperations.h"
#include "model/PlaybookExportResolution.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/PersistenceManager.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

QLabel* secondaryLabel(QWidget* parent, bool caption)
{
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    if (caption)
        label->setFont(uiFont(UiTextStyle::caption));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, uiColor(UiColor::secondary));
    label->setPalette(palette);
    return label;
}

QLabel* heading(const char* key, QWidget* parent)
{
    QLabel* label = secondaryLabel(parent, true);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    label->setText(localizedAppString(key));
    return label;
}

QWidget* stack(QWidget* parent, QVBoxLayout** layout)
{
    auto* box = new QWidget(parent);
    *layout = new QVBoxLayout(box);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(8);
    return box;
}

std::optional<QUuid> uuidData(const QComboBox* combo)
{
    const QVariant data = combo->currentData();
    if (!data.isValid() || data.isNull())
        return std::nullopt;
    return data.toUuid();
}

} // namespace

SendLibraryPlaysToPlaybookSheet::SendLibraryPlaysToPlaybookSheet(
    PersistenceManager& store, QList<PlayLibraryEntry> entries, PlaybookDocument libraryDocument,
    std::function<void()> onCancel, std::function<void(QUuid, qint64, qint64)> onSent,
    NewPlaybookSheetMaker makeNewPlaybookSheet, QWidget* parent)
    : ModalSheet(parent), m_store(store), m_entries(std::move(entries)),
      m_library(std::move(libraryDocument)), m_onCancel(std::move(onCancel)),
      m_onSent(std::move(onSent)), m_makeNewPlaybookSheet(std::move(makeNewPlaybookSheet))
{
    setObjectName(QStringLiteral("sendLibraryPlaysToPlaybookSheet"));
    auto* layout = new ModalSheetLayout(480, std::nullopt, this);
    layout->addContent(new ModalHeader(QStringLiteral("diagram.enviar.a.playbook"), summaryText(), this));

    QVBoxLayout* emptyColumn = nullptr;
    m_emptyState = stack(this, &emptyColumn);
    m_emptyText = secondaryLabel(m_emptyState, false);
    m_emptyText->setText(
        localizedAppString("diagram.crea.un.playbook.para.anadir.referencias.desde.b"));
    emptyColumn->addWidget(m_emptyText);
    auto* createFirst = new QPushButton(localizedAppString("diagram.nuevo.playbook"), m_emptyState);
    createFirst->setObjectName(QStringLiteral("sendNewPlaybookFromEmpty"));
    connect(createFirst, &QPushButton::clicked, this, [this] { showCreatePlaybook(); });
    emptyColumn->addWidget(createFirst, 0, Qt::AlignLeading);
    layout->addContent(m_emptyState);

    QVBoxLayout* chooserColumn = nullptr;
    m_chooser = stack(this, &chooserColumn);
    chooserColumn->addWidget(heading("diagram.playbook", m_chooser));
    m_playbooks = new QComboBox(m_chooser);
    m_playbooks->setObjectName(QStringLiteral("sendPlaybookPicker"));
    m_playbooks->setAccessibleName(localizedAppString("diagram.playbook"));
    chooserColumn->addWidget(m_playbooks);
    auto* create = new QPushButton(localizedAppString("diagram.nuevo.playbook"), m_chooser);
    create->setObjectName(QStringLiteral("sendNewPlaybook"));
    connect(create, &QPushButton::clicked, this, [this] { showCreatePlaybook(); });
    chooserColumn->addWidget(create, 0, Qt::AlignLeading);
    QVBoxLayout* destinationColumn = nullptr;
    m_destinationBox = stack(m_chooser, &destinationColumn);
    destinationColumn->addWidget(heading("diagram.destino", m_destinationBox));
    m_chapters = new QComboBox(m_destinationBox);
    m_chapters->setObjectName(QStringLiteral("sendChapterPicker"));
    m_chapters->setAccessibleName(localizedAppString("diagram.bloque"));
    destinationColumn->addWidget(m_chapters);
    m_sections = new QComboBox(m_destinationBox);
    m_sections->setObjectName(QStringLiteral("sendSectionPicker"));
    m_sections->setAccessibleName(localizedAppString("diagram.seccion"));
    destinationColumn->addWidget(m_sections);
    m_note = secondaryLabel(m_destinationBox, true);
    m_note->setObjectName(QStringLiteral("sendDestinationNote"));
    destinationColumn->addWidget(m_note);
    m_destination = secondaryLabel(m_destinationBox, true);
    m_destination->setObjectName(QStringLiteral("sendDestinationLine"));
    destinationColumn->addWidget(m_destination);
    chooserColumn->addWidget(m_destinationBox);
    layout->addContent(m_chooser);

    m_skippedNote = secondaryLabel(this, true);
    m_skippedNote->setObjectName(QStringLiteral("sendSkippedNote"));
    layout->addContent(m_skippedNote);

    ModalFooterConfig footer;
    footer.onCancel = [this] { cancelFromKeyboard(); };
    footer.primaryTitle = QStringLiteral("diagram.anadir.referencias");
    footer.onPrimary = [this] { sendReferences(); };
    m_footer = new ModalFooter(footer, this);
    layout->addContent(m_footer);
    setSheetLayout(layout);

    connect(m_playbooks, &QComboBox::activated, this,
            [this] { selectPlaybook(uuidData(m_playbooks)); });
    connect(m_chapters, &QComboBox::activated, this,
            [this] { selectChapter(uuidData(m_chapters)); });
    connect(m_sections, &QComboBox::activated, this,
            [this] { selectSection(uuidData(m_sections)); });

    loadPlaybookSummaries();
}

QString SendLibraryPlaysToPlaybookSheet::summaryText() const
{
    if (m_entries.size() == 1)
        return localizedAppFormat("diagram.se.referenciara.jugada.fmt",
                                  {m_entries.first().playName});
    return localizedAppFormat("diagram.n.jugadas.se.referenciaran.fmt", {qint64(m_entries.size())});
}

QList<PlayLibraryEntry> SendLibraryPlaysToPlaybookSheet::playableEntries() const
{
    QList<PlayLibraryEntry> playable;
    for (const PlayLibraryEntry& entry : m_entries) {
        if (entry.stepCount >= 1)
            playable.append(entry);
    }
    return playable;
}

const PlaybookExportChapter* SendLibraryPlaysToPlaybookSheet::selectedChapter() const
{
    if (!m_selectedChapterId || !m_document)
        return nullptr;
    for (const PlaybookExportChapter& chapter : m_document->exportOutline.chapters) {
        if (chapter.id == *m_selectedChapterId)
            return &chapter;
    }
    return nullptr;
}

QString SendLibraryPlaysToPlaybookSheet::destinationLabel() const
{
    if (const PlaybookExportChapter* chapter = selectedChapter(); chapter && m_selectedSectionId) {
        for (const PlaybookExportSection& section : chapter->sections) {
            if (section.id == *m_selectedSectionId)
                return chapter->name + QStringLiteral(" · ") + section.name;
        }
    }
    return localizedAppString("diagram.selecciona.bloque.y.seccion");
}

bool SendLibraryPlaysToPlaybookSheet::canSend() const
{
    return m_selectedPlaybookId && m_document && !playableEntries().isEmpty();
}

void SendLibraryPlaysToPlaybookSheet::loadPlaybookSummaries()
{
    m_summaries = m_store.userPlaybookSummaries();
    if (!m_selectedPlaybookId && !m_summaries.isEmpty())
        m_selectedPlaybookId = m_summaries.first().id;
    loadPlaybook(m_selectedPlaybookId);
}

void SendLibraryPlaysToPlaybookSheet::loadPlaybook(const std::optional<QUuid>& playbookId)
{
    m_document.reset();
    m_selectedChapterId.reset();
    m_selectedSectionId.reset();
    if (playbookId) {
        // A file that does not load is reported by the store; the library is never a destination.
        std::optional<PlaybookDocument> document = m_store.loadPlaybookDocument(*playbookId);
        if (document && !document->isLibrary()) {
            m_document = std::move(document);
            if (!m_document->exportOutline.chapters.isEmpty())
                m_selectedChapterId = m_document->exportOutline.chapters.first().id;
            selectDefaultSection();
        }
    }
    refresh();
}

void SendLibraryPlaysToPlaybookSheet::selectDefaultSection()
{
    const PlaybookExportChapter* chapter = selectedChapter();
    if (!chapter) {
        m_selectedSectionId.reset();
        return;
    }
    for (const PlaybookExportSection& section : chapter->sections) {
        if (m_selectedSectionId && section.id == *m_selectedSectionId)
            return;
    }
    if (chapter->sections.isEmpty())
        m_selectedSectionId.reset();
    else
        m_selectedSectionId = chapter->sections.first().id;
}

void SendLibraryPlaysToPlaybookSheet::selectPlaybook(const std::optional<QUuid>& playbookId)
{
    if (playbookId == m_selectedPlaybookId)
        return;
    m_selectedPlaybookId = playbookId;
    loadPlaybook(playbookId);
}

void SendLibraryPlaysToPlaybookSheet::selectChapter(const std::optional<QUuid>& chapterId)
{
    if (chapterId == m_selectedChapterId)
        return;
    m_selectedChapterId = chapterId;
    selectDefaultSection();
    refresh();
}

void SendLibraryPlaysToPlaybookSheet::selectSection(const std::optional<QUuid>& sectionId)
{
    m_selectedSectionId = sectionId;
    refresh();
}

void SendLibraryPlaysToPlaybookSheet::showCreatePlaybook()
{
    if (m_newPlaybookSheet || !m_makeNewPlaybookSheet)
        return;
    QPointer<SendLibraryPlaysToPlaybookSheet> self(this);
    ModalSheet* sheet = m_makeNewPlaybookSheet(
        [self](QString name, PlaybookCategory category) {
            if (self)
                self->createPlaybook(name, category);
        },
        [] {}, this);
    if (!sheet)
        return;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_newPlaybookSheet = sheet;
    sheet->present();
}

void SendLibraryPlaysToPlaybookSheet::createPlaybook(const QString& name, PlaybookCategory category)
{
    if (m_newPlaybookSheet && m_newPlaybookSheet->isVisible())
        m_newPlaybookSheet->dismiss();
    m_newPlaybookSheet.clear();
    const QString settled = newUserPlaybookName(name, m_store);
    if (settled.isEmpty())
        return;
    PlaybookDocument document = PlaybookDocument::create(settled);
    document.category = category;
    // Not written: the store's alert says why, and nothing new is offered.
    if (!m_store.savePlaybook(document))
        return;
    m_summaries = m_store.userPlaybookSummaries();
    m_selectedPlaybookId = document.id;
    loadPlaybook(document.id);
}

void SendLibraryPlaysToPlaybookSheet::sendReferences()
{
    if (!m_document || !canSend())
        return;
    PlaybookDocument copy = *m_document;
    const Date now = playClockNow();
    // The destination: the chosen block and section, made where missing.
    PlaybookExportOutline outline = copy.exportOutline;
    const QString newSectionName = localizedAppString(QStringLiteral("diagram.seccion.1"));
    outline.moveChapterReferencesIntoSections(newSectionName);
    std::optional<PlaybookDocument::InsertionTarget> target;
    if (m_selectedChapterId) {
        for (PlaybookExportChapter& chapter : outline.chapters) {
            if (chapter.id != *m_selectedChapterId)
                continue;
            const auto chosen = std::find_if(chapter.sections.cbegin(), chapter.sections.cend(),
                                             [this](const PlaybookExportSection& section) {
                                                 return m_selectedSectionId &&
                                                        section.id == *m_selectedSectionId;
                                             });
            if (chosen != chapter.sections.cend()) {
                target = {chapter.id, chosen->id};
            } else if (chapter.sections.isEmpty()) {
                PlaybookExportSection section;
                section.id = QUuid::createUuid();
                section.name = newSectionName;
                chapter.sections.append(section);
                copy.updatedAt = now;
                target = {chapter.id, section.id};
            } else {
                target = {chapter.id, chapter.sections.first().id};
            }
            copy.exportOutline = outline;
            break;
        }
    }
    if (!target)
        target = copy.defaultInsertionTarget(localizedAppString(QStringLiteral("diagram.bloque.1")),
                                             newSectionName, now);

    QList<QUuid> playIds;
    const QList<PlayLibraryEntry> playable = playableEntries();
    for (const PlayLibraryEntry& entry : playable)
        playIds.append(entry.playId);
    const PlaybookLibraryAddResult result =
        addLibraryPlays(copy, playIds, target->chapterId, target->sectionId, m_library, true,
                        m_store.playSearch(), newSectionName, now);
    m_selectedChapterId = target->chapterId;
    m_selectedSectionId = target->sectionId;
    // A playbook that was not written keeps the sheet open: the store's alert says why, and
    // the user may try again or cancel.
    if (!m_store.savePlaybook(copy)) {
        refresh();
        return;
    }
    if (m_onSent)
        m_onSent(copy.id, result.added,
                 result.skipped + qint64(m_entries.size() - playable.size()));
}

void SendLibraryPlaysToPlaybookSheet::cancelFromKeyboard()
{
    if (m_onCancel)
        m_onCancel();
}

void SendLibraryPlaysToPlaybookSheet::refresh()
{
    const bool empty = m_summaries.isEmpty();
    m_emptyState->setVisible(empty);
    m_chooser->setVisible(!empty);

    m_playbooks->clear();
    m_playbooks->addItem(localizedAppString("diagram.elegir"));
    for (const PlaybookSummary& summary : m_summaries)
        m_playbooks->addItem(summary.name, summary.id);
    m_playbooks->setCurrentIndex(
        m_selectedPlaybookId ? std::max(0, m_playbooks->findData(*m_selectedPlaybookId)) : 0);

    m_destinationBox->setVisible(m_document.has_value());
    m_chapters->clear();
    m_sections->clear();
    const PlaybookExportChapter* chapter = selectedChapter();
    if (m_document) {
        const auto& chapters = m_document->exportOutline.chapters;
        for (const PlaybookExportChapter& each : chapters)
            m_chapters->addItem(each.name, each.id);
        if (chapter)
            m_chapters->setCurrentIndex(m_chapters->findData(chapter->id));
        m_chapters->setVisible(!chapters.isEmpty());
        if (chapter) {
            for (const PlaybookExportSection& section : chapter->sections)
                m_sections->addItem(section.name, section.id);
            if (m_selectedSectionId)
                m_sections->setCurrentIndex(m_sections->findData(*m_selectedSectionId));
        }
        m_sections->setVisible(chapter && !chapter->sections.isEmpty());
        if (chapters.isEmpty())
            m_note->setText(
                localizedAppString("diagram.este.playbook.no.tiene.bloques.se.creara.bloque."));
        else if (chapter && chapter->sections.isEmpty())
            m_note->setText(
                localizedAppString("diagram.este.bloque.no.tiene.secciones.se.creara.seccion"));
        else
            m_note->clear();
        m_note->setVisible(!m_note->text().isEmpty());
        m_destination->setText(
            localizedAppFormat(QStringLiteral("diagram.destino.fmt"), {destinationLabel()}));
    }

    const qint64 withoutSteps = m_entries.size() - playableEntries().size();
    m_skippedNote->setVisible(withoutSteps > 0);
    m_skippedNote->setText(
        localizedAppFormat(QStringLiteral("diagram.n.jugadas.sin.cuadros.no.se.anadiran.fmt"),
                           {withoutSteps}));
    m_footer->setPrimaryDisabled(!canSend());
}
