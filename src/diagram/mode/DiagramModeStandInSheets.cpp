#include "diagram/mode/DiagramModeStandInSheets.h"

#include "diagram/mode/PlaybookPackageService.h"
#include "model/PlaybookExportResolution.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/PlayLibraryMetadataCatalog.h"
#include "storage/PersistenceManager.h"
#include "ui/ModalSheet.h"
#include "ui/ModalSheetFrame.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

DiagramSendToPlaybookResult sendLibraryEntriesToPlaybook(PersistenceManager& store,
                                                         const QList<PlayLibraryEntry>& entries,
                                                         const PlaybookDocument& library,
                                                         const QUuid& playbookId)
{
    DiagramSendToPlaybookResult result;
    auto playbook = store.loadPlaybookDocument(playbookId);
    if (!playbook || playbook->isLibrary()) {
        result.skipped = entries.size();
        return result;
    }
    QList<QUuid> playIds;
    for (const PlayLibraryEntry& entry : entries) {
        const Play* play = library.play(entry.playId);
        if (play && play->hasDiagramContent())
            playIds.append(entry.playId);
        else
            ++result.skipped;
    }
    const auto target = playbook->defaultInsertionTarget(kPlaybookFallbackChapterName);
    const PlaybookLibraryAddResult added = addLibraryPlays(
        *playbook, playIds, target.chapterId, target.sectionId, library, true,
        store.playSearch());
    result.added = added.added;
    result.skipped += added.skipped;
    result.written = store.savePlaybook(*playbook);
    return result;
}

namespace {

// A titled sheet with a form and Cancel and a primary button.
class StandInSheet : public ModalSheet {
public:
    StandInSheet(const QString& titleKey, const QString& primaryKey, std::function<void()> onCancel,
                 QWidget* parent)
        : ModalSheet(parent), m_onCancel(std::move(onCancel))
    {
        auto* sheetLayout = new ModalSheetLayout(460, std::nullopt, this);
        sheetLayout->addContent(new ModalHeader(localizedAppString(titleKey), std::nullopt, this));
        auto* body = new QWidget(this);
        form = new QFormLayout(body);
        form->setContentsMargins(0, 0, 0, 0);
        sheetLayout->addContent(body);
        auto* buttonRow = new QWidget(this);
        auto* buttons = new QHBoxLayout(buttonRow);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->addStretch();
        cancelButton = new QPushButton(localizedAppString(QStringLiteral("app.cancelar")), this);
        cancelButton->setObjectName(QStringLiteral("standInCancel"));
        primaryButton = new QPushButton(localizedAppString(primaryKey), this);
        primaryButton->setObjectName(QStringLiteral("standInPrimary"));
        primaryButton->setDefault(true);
        buttons->addWidget(cancelButton);
        buttons->addWidget(primaryButton);
        sheetLayout->addContent(buttonRow);
        setSheetLayout(sheetLayout);
        connect(cancelButton, &QPushButton::clicked, this, [this] { cancelFromKeyboard(); });
    }

    QFormLayout* form = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* primaryButton = nullptr;

protected:
    void cancelFromKeyboard() override
    {
        const auto cancel = m_onCancel;
        dismiss();
        if (cancel)
            cancel();
    }

private:
    std::function<void()> m_onCancel;
};

QLineEdit* addField(StandInSheet* sheet, const QString& labelKey, const QString& text,
                    const QString& objectName)
{
    auto* field = new QLineEdit(text, sheet);
    field->setObjectName(objectName);
    sheet->form->addRow(localizedAppString(labelKey), field);
    return field;
}

QComboBox* addValueChoice(StandInSheet* sheet, PlayLibraryMetadataCatalog& catalog,
                          PlayLibraryMetadataCatalog::Kind kind,
                          const QList<PlayLibraryEntry>& entries, const QString& initial)
{
    auto* combo = new QComboBox(sheet);
    combo->setEditable(true);
    combo->addItem(QString());
    combo->addItems(catalog.optionsForEntries(kind, entries));
    combo->setCurrentText(initial);
    combo->setObjectName(PlayLibraryMetadataCatalog::rawValue(kind));
    sheet->form->addRow(localizedAppString(PlayLibraryMetadataCatalog::titleKey(kind)), combo);
    return combo;
}

class StandInOrganizeView : public DiagramModeRefreshableView {
public:
    StandInOrganizeView(DiagramOrganizeViewInputs inputs, QWidget* parent)
        : DiagramModeRefreshableView(parent), m_inputs(std::move(inputs))
    {
        setObjectName(QStringLiteral("standInOrganizeView"));
        auto* layout = new QVBoxLayout(this);
        auto* row = new QHBoxLayout;
        m_playbooks = new QComboBox(this);
        m_playbooks->setObjectName(QStringLiteral("standInOrganizePlaybooks"));
        row->addWidget(m_playbooks, 1);
        auto* create = new QPushButton(localizedAppString(QStringLiteral("diagram.nuevo.playbook")), this);
        auto* remove =
            new QPushButton(localizedAppString(QStringLiteral("diagram.eliminar.playbook")), this);
        row->addWidget(create);
        row->addWidget(remove);
        layout->addLayout(row);
        m_outline = new QTreeWidget(this);
        m_outline->setHeaderHidden(true);
        layout->addWidget(m_outline, 1);
        connect(m_playbooks, &QComboBox::activated, this, [this](int index) {
            const QUuid id = m_playbooks->itemData(index).toUuid();
            if (m_inputs.onSelectPlaybook && id != m_inputs.selectedPlaybookId())
                m_inputs.onSelectPlaybook(id);
        });
        connect(create, &QPushButton::clicked, this, [this] {
            if (m_inputs.onCreatePlaybook)
                m_inputs.onCreatePlaybook();
        });
        connect(remove, &QPushButton::clicked, this, [this] {
            const QUuid id = m_playbooks->currentData().toUuid();
            for (const PlaybookSummary& summary : m_inputs.playbookSummaries()) {
                if (summary.id == id && m_inputs.onDeletePlaybook)
                    m_inputs.onDeletePlaybook(summary);
            }
        });
        refresh();
    }

    void refresh() override
    {
        const PlaybookDocument document = m_inputs.document.value();
        const QSignalBlocker blocker(m_playbooks);
        m_playbooks->clear();
        for (const PlaybookSummary& summary : m_inputs.playbookSummaries())
            m_playbooks->addItem(summary.name, summary.id);
        m_playbooks->setCurrentIndex(m_playbooks->findData(document.id));
        m_outline->clear();
        const QList<Play> library = m_inputs.libraryPlays ? m_inputs.libraryPlays() : QList<Play>();
        const auto playName = [&library](const QUuid& id) {
            for (const Play& play : library) {
                if (play.id == id)
                    return play.name;
            }
            return id.toString(QUuid::WithoutBraces);
        };
        for (const PlaybookExportChapter& chapter : document.exportOutline.chapters) {
            auto* chapterItem = new QTreeWidgetItem(m_outline, {chapter.name});
            for (const auto& reference : chapter.references)
                new QTreeWidgetItem(chapterItem, {playName(reference.playId)});
            for (const PlaybookExportSection& section : chapter.sections) {
                auto* sectionItem = new QTreeWidgetItem(chapterItem, {section.name});
                for (const auto& reference : section.references)
                    new QTreeWidgetItem(sectionItem, {playName(reference.playId)});
            }
        }
        m_outline->expandAll();
    }

private:
    DiagramOrganizeViewInputs m_inputs;
    QComboBox* m_playbooks = nullptr;
    QTreeWidget* m_outline = nullptr;
};

class StandInPlaybookSidebar : public DiagramModeRefreshableView {
public:
    StandInPlaybookSidebar(DiagramPlaybookSidebarInputs inputs, QWidget* parent)
        : DiagramModeRefreshableView(parent), m_inputs(std::move(inputs))
    {
        setObjectName(QStringLiteral("standInPlaybookSidebar"));
        auto* layout = new QVBoxLayout(this);
        m_list = new QListWidget(this);
        layout->addWidget(m_list, 1);
        m_name = new QLabel(this);
        m_details = new QLabel(this);
        m_details->setWordWrap(true);
        layout->addWidget(m_name);
        layout->addWidget(m_details);
        auto* create = new QPushButton(localizedAppString(QStringLiteral("diagram.nuevo.playbook")), this);
        auto* remove =
            new QPushButton(localizedAppString(QStringLiteral("diagram.eliminar.playbook")), this);
        layout->addWidget(create);
        layout->addWidget(remove);
        connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            const QUuid id = item->data(Qt::UserRole).toUuid();
            if (id != m_inputs.selectedPlaybookId())
                m_inputs.onSelect(id);
        });
        connect(create, &QPushButton::clicked, this, [this] { m_inputs.onCreate(); });
        connect(remove, &QPushButton::clicked, this, [this] {
            const auto selected = m_inputs.selectedPlaybookId();
            for (const PlaybookSummary& summary : m_inputs.summaries()) {
                if (selected && summary.id == *selected)
                    m_inputs.onDelete(summary);
            }
        });
        refresh();
    }

    void refresh() override
    {
        const QSignalBlocker blocker(m_list);
        m_list->clear();
        const auto selected = m_inputs.selectedPlaybookId();
        for (const PlaybookSummary& summary : m_inputs.summaries()) {
            auto* item = new QListWidgetItem(summary.name, m_list);
            item->setData(Qt::UserRole, summary.id);
            if (selected && summary.id == *selected)
                m_list->setCurrentItem(item);
        }
        m_name->setText(m_inputs.fallbackName());
        QStringList details;
        if (const auto label = m_inputs.categoryLabel())
            details.append(*label);
        if (const auto summary = m_inputs.outlineSummary())
            details.append(*summary);
        m_details->setText(details.join(QLatin1Char('\n')));
    }

private:
    DiagramPlaybookSidebarInputs m_inputs;
    QListWidget* m_list = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_details = nullptr;
};

class StandInExportWorkspace : public DiagramModeRefreshableView {
public:
    StandInExportWorkspace(DiagramExportWorkspaceInputs inputs, QWidget* parent)
        : DiagramModeRefreshableView(parent), m_inputs(std::move(inputs))
    {
        setObjectName(QStringLiteral("standInExportWorkspace"));
        auto* layout = new QVBoxLayout(this);
        m_summary = new QLabel(this);
        m_summary->setAlignment(Qt::AlignCenter);
        m_summary->setWordWrap(true);
        layout->addWidget(m_summary, 1);
        refresh();
    }

    void refresh() override
    {
        const PlaybookDocument document = m_inputs.document.value();
        const qint64 references = document.exportOutline.totalReferenceCount();
        m_summary->setText(document.name + QLatin1Char('\n') +
                           localizedAppFormat(QStringLiteral("diagram.n.bloques.n.referencias.fmt"),
                                              {qint64(document.exportOutline.chapters.size()),
                                               references}));
        PlayDiagramExportConfiguration configuration = m_inputs.syncedConfiguration.value();
        configuration.format = PlayDiagramExportFormat::pdf;
        configuration.scope = PlayDiagramExportScope::entirePlaybook();
        m_inputs.syncedConfiguration.write(configuration);
        m_inputs.syncedExportDisabled.write(references == 0);
    }

private:
    DiagramExportWorkspaceInputs m_inputs;
    QLabel* m_summary = nullptr;
};

} // namespace

ModalSheet* DiagramModeStandInViews::makeNewPlaySheet(
    PlayLibraryMetadataCatalog& catalog, const QList<PlayLibraryEntry>& entries,
    const QString& initialTeam, std::function<void()> onCancel,
    std::function<void(QString, QString, QString, QString)> onCreate, QWidget* parent)
{
    auto* sheet = new StandInSheet(QStringLiteral("diagram.nueva.jugada"),
                                   QStringLiteral("diagram.crear"), std::move(onCancel), parent);
    QLineEdit* name = addField(sheet, QStringLiteral("diagram.nombre"), QString(),
                               QStringLiteral("standInPlayName"));
    using Kind = PlayLibraryMetadataCatalog::Kind;
    QComboBox* season = addValueChoice(sheet, catalog, Kind::season, entries, QString());
    QComboBox* team = addValueChoice(sheet, catalog, Kind::team, entries, initialTeam);
    QComboBox* group = addValueChoice(sheet, catalog, Kind::group, entries, QString());
    QObject::connect(sheet->primaryButton, &QPushButton::clicked, sheet, [=] {
        const QString values[] = {name->text().trimmed(), season->currentText().trimmed(),
                                  team->currentText().trimmed(), group->currentText().trimmed()};
        sheet->dismiss();
        onCreate(values[0], values[1], values[2], values[3]);
    });
    return sheet;
}

ModalSheet* DiagramModeStandInViews::makeRenamePlaySheet(const QString& initialName,
                                                         std::function<void()> onCancel,
                                                         std::function<void(QString)> onConfirm,
                                                         QWidget* parent)
{
    auto* sheet = new StandInSheet(QStringLiteral("diagram.renombrar"),
                                   QStringLiteral("diagram.renombrar"), std::move(onCancel), parent);
    QLineEdit* name = addField(sheet, QStringLiteral("diagram.nombre"), initialName,
                               QStringLiteral("standInPlayName"));
    const auto refresh = [sheet, name] {
        sheet->primaryButton->setEnabled(!name->text().trimmed().isEmpty());
    };
    QObject::connect(name, &QLineEdit::textChanged, sheet, refresh);
    refresh();
    QObject::connect(sheet->primaryButton, &QPushButton::clicked, sheet, [=] {
        const QString trimmed = name->text().trimmed();
        if (trimmed.isEmpty())
            return;
        sheet->dismiss();
        onConfirm(trimmed);
    });
    return sheet;
}

ModalSheet* DiagramModeStandInViews::makeSendToPlaybookSheet(
    const QList<PlayLibraryEntry>& entries, const PlaybookDocument& libraryDocument,
    std::function<void()> onCancel, std::function<void(QUuid, qint64, qint64)> onSent,
    QWidget* parent)
{
    auto* sheet = new StandInSheet(QStringLiteral("diagram.enviar.a.playbook"),
                                   QStringLiteral("diagram.anadir"), std::move(onCancel), parent);
    auto* playbooks = new QComboBox(sheet);
    playbooks->setObjectName(QStringLiteral("standInSendPlaybooks"));
    for (const PlaybookSummary& summary : m_store.userPlaybookSummaries())
        playbooks->addItem(summary.name, summary.id);
    sheet->form->addRow(localizedAppString(QStringLiteral("diagram.playbook")), playbooks);
    sheet->primaryButton->setEnabled(playbooks->count() > 0);
    PersistenceManager* store = &m_store;
    QObject::connect(sheet->primaryButton, &QPushButton::clicked, sheet, [=] {
        const QUuid playbookId = playbooks->currentData().toUuid();
        const auto result =
            sendLibraryEntriesToPlaybook(*store, entries, libraryDocument, playbookId);
        if (!result.written)
            return; // the store's alert tells why; the sheet stays
        sheet->dismiss();
        onSent(playbookId, result.added, result.skipped);
    });
    return sheet;
}

ModalSheet* DiagramModeStandInViews::makeNewOrganizePlaybookSheet(
    std::function<void(QString, PlaybookCategory)> onCreate, std::function<void()> onCancel,
    QWidget* parent)
{
    auto* sheet = new StandInSheet(QStringLiteral("diagram.nuevo.playbook"),
                                   QStringLiteral("diagram.crear"), std::move(onCancel), parent);
    QLineEdit* name = addField(sheet, QStringLiteral("diagram.nombre"), QString(),
                               QStringLiteral("standInPlaybookName"));
    auto* category = new QComboBox(sheet);
    category->setObjectName(QStringLiteral("standInPlaybookCategory"));
    for (PlaybookCategory value : allPlaybookCategories())
        category->addItem(localizedAppString(titleKey(value)), int(value));
    sheet->form->addRow(localizedAppString(QStringLiteral("diagram.tipo")), category);
    QObject::connect(sheet->primaryButton, &QPushButton::clicked, sheet, [=] {
        const QString trimmed = name->text().trimmed();
        if (trimmed.isEmpty())
            return;
        const auto chosen = PlaybookCategory(category->currentData().toInt());
        sheet->dismiss();
        onCreate(trimmed, chosen);
    });
    return sheet;
}

DiagramModeRefreshableView*
DiagramModeStandInViews::makeOrganizeView(const DiagramOrganizeViewInputs& inputs, QWidget* parent)
{
    return new StandInOrganizeView(inputs, parent);
}

DiagramModeRefreshableView*
DiagramModeStandInViews::makePlaybookSidebar(const DiagramPlaybookSidebarInputs& inputs,
                                             QWidget* parent)
{
    return new StandInPlaybookSidebar(inputs, parent);
}

ModalSheet* DiagramModeStandInViews::makeExportSheet(const DiagramExportSheetInputs& inputs,
                                                     QWidget* parent)
{
    auto* sheet = new StandInSheet(QStringLiteral("diagram.exportar.video"),
                                   QStringLiteral("diagram.exportar"), inputs.onCancel, parent);
    auto* formats = new QComboBox(sheet);
    formats->setObjectName(QStringLiteral("standInExportFormats"));
    const QList<PlayDiagramExportFormat> available =
        inputs.availableFormats.isEmpty() ? QList{PlayDiagramExportFormat::pdf}
                                          : inputs.availableFormats;
    for (PlayDiagramExportFormat format : available)
        formats->addItem(localizedAppString(titleKey(format)), int(format));
    formats->setCurrentIndex(std::max(0, formats->findData(int(inputs.initialFormat))));
    sheet->form->addRow(localizedAppString(QStringLiteral("diagram.formato")), formats);
    const auto onExport = inputs.onExport;
    const auto selectedPlayId = inputs.selectedPlayId;
    QObject::connect(sheet->primaryButton, &QPushButton::clicked, sheet, [=] {
        PlayDiagramExportConfiguration configuration;
        configuration.format = PlayDiagramExportFormat(formats->currentData().toInt());
        configuration.scope = selectedPlayId ? PlayDiagramExportScope::play(*selectedPlayId)
                                             : PlayDiagramExportScope::entirePlaybook();
        onExport(configuration);
    });
    return sheet;
}

DiagramModeRefreshableView*
DiagramModeStandInViews::makeExportWorkspace(const DiagramExportWorkspaceInputs& inputs,
                                             QWidget* parent)
{
    return new StandInExportWorkspace(inputs, parent);
}

ModalSheet* DiagramModeStandInViews::makeImportConflictsSheet(
    const PlaybookImportSession& session, std::function<void()> onLibraryChanged,
    std::function<void(std::optional<QUuid>)> onFinished, QWidget* parent)
{
    auto* sheet = new StandInSheet(QStringLiteral("diagram.importar.pb"),
                                   QStringLiteral("app.aceptar"), nullptr, parent);
    sheet->cancelButton->hide();
    auto* summary = new QLabel(session.summaryMessage, sheet);
    summary->setWordWrap(true);
    summary->setObjectName(QStringLiteral("standInImportSummary"));
    sheet->form->addRow(summary);
    auto* error = new QLabel(sheet);
    error->setWordWrap(true);
    error->hide();
    PersistenceManager* store = &m_store;
    using Choice = PlaybookImportResolution;
    for (const PlaybookImportConflict& conflict : session.conflicts) {
        auto* row = new QWidget(sheet);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(new QLabel(conflict.playName, row), 1);
        const std::pair<const char*, Choice> choices[] = {
            {"diagram.conservar.la.mia", Choice::keepMine},
            {"diagram.usar.la.importada", Choice::useImported},
            {"diagram.guardar.tambien.como.copia", Choice::saveAsCopy}};
        for (const auto& [key, choice] : choices) {
            auto* button = new QPushButton(localizedAppString(QString::fromLatin1(key)), row);
            QObject::connect(button, &QPushButton::clicked, row, [=, choice = choice] {
                try {
                    PlaybookPackageService(*store).resolveConflict(conflict, choice);
                } catch (const PlaybookPackageError& failure) {
                    error->setText(
                        localizedAppString(QStringLiteral("diagram.no.se.pudo.aplicar.el.cambio")) +
                        QLatin1Char('\n') + failure.localizedDescription());
                    error->show();
                    return;
                }
                row->hide();
                if (onLibraryChanged)
                    onLibraryChanged();
            });
            rowLayout->addWidget(button);
        }
        sheet->form->addRow(row);
    }
    sheet->form->addRow(error);
    const std::optional<QUuid> importedPlaybookId = session.importedPlaybookId;
    QObject::connect(sheet->primaryButton, &QPushButton::clicked, sheet, [=] {
        onFinished(importedPlaybookId);
        sheet->dismiss();
    });
    return sheet;
}
