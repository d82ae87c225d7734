#include "buttonpanel/ButtonLayoutSelectionModal.h"

#include "buttonpanel/ButtonLayoutHomeEditorController.h"
#include "buttonpanel/LayoutNameEntrySheet.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"
#include "ui/ModalCards.h"
#include "ui/ModalConfirmSheet.h"
#include "ui/ModalManageableRow.h"
#include "ui/ModalSheetFrame.h"
#include "ui/ModalStates.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

std::optional<QString> DialogButtonLayoutFileChooser::chooseLayoutFile(QWidget* parent)
{
    QFileDialog dialog(parent, localizedAppString("marking.abrir.botonera"), QDir::homePath());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Name filters match letter case as written: every spelling of the extension is listed.
    dialog.setNameFilter(localizedAppString("marking.elige.un.archivo.de.botonera") +
                         QStringLiteral(" (*.bt *.BT *.Bt *.bT)"));
    dialog.setLabelText(QFileDialog::Accept, localizedAppString("marking.abrir"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

ButtonLayoutSelectionModal::Timings& ButtonLayoutSelectionModal::timings()
{
    static Timings shared;
    return shared;
}

ButtonLayoutSelectionModal::ButtonLayoutSelectionModal(AppState& appState,
                                                       PersistenceManager& store,
                                                       std::function<void(const QString&)> onSelect,
                                                       QWidget* parent)
    : ModalSheet(parent), m_appState(appState), m_store(store), m_onSelect(std::move(onSelect)),
      m_library(std::make_unique<ButtonLayoutLibrary>(store, &appState)),
      m_chooser(std::make_shared<DialogButtonLayoutFileChooser>()),
      m_openHomeEditor([](const QString& name, AppState& state, auto completion) {
          ButtonLayoutHomeEditorController::shared().begin(name, state, std::move(completion));
      })
{
    setObjectName(QStringLiteral("buttonLayoutSelectionModal"));
    setWindowTitle(localizedAppString(QStringLiteral("marking.botoneras")));
    buildContent();
    connect(m_library.get(), &ButtonLayoutLibrary::changed, this, [this] { refresh(); });
    m_library->reloadLayouts();
}

ButtonLayoutSelectionModal::~ButtonLayoutSelectionModal() = default;

void ButtonLayoutSelectionModal::setFileChooser(std::shared_ptr<ButtonLayoutFileChooser> chooser)
{
    m_chooser = std::move(chooser);
}

void ButtonLayoutSelectionModal::setHomeEditorOpener(ButtonLayoutHomeEditorOpener opener)
{
    m_openHomeEditor = std::move(opener);
}

void ButtonLayoutSelectionModal::buildContent()
{
    auto* layout = new ModalSheetLayout(600, 480);
    layout->addContent(new ModalHeader(
        QStringLiteral("marking.botoneras"),
        QStringLiteral("marking.elige.una.plantilla.para.el.proximo.analisis.o.e")));

    auto* cards = new QWidget(layout);
    auto* cardColumn = new QVBoxLayout(cards);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(8);
    auto* create = new ModalOptionCard(
        QStringLiteral("marking.nueva.botonera"),
        QStringLiteral("marking.crea.una.plantilla.vacia.y.disena.tus.botones.de"),
        QStringLiteral("square.grid.3x3.fill"), true, [this] { presentCreateSheet(); }, cards);
    create->setObjectName(QStringLiteral("newLayoutCard"));
    cardColumn->addWidget(create);
    auto* import = new ModalOptionCard(
        QStringLiteral("marking.buscar.archivo"),
        QStringLiteral("marking.elige.un.bt.guardado.en.otra.carpeta.de.tu.disco"),
        QStringLiteral("folder"), true, [this] { importLayoutFile(); }, cards);
    import->setObjectName(QStringLiteral("importLayoutCard"));
    cardColumn->addWidget(import);
    layout->addContent(cards);

    m_emptyState = new ModalEmptyState(
        QStringLiteral("square.grid.3x3"), QStringLiteral("marking.sin.botoneras.guardadas"),
        QStringLiteral("marking.elige.una.opcion.de.arriba.para.crear.tu.primera"), std::nullopt,
        {}, layout);
    layout->addContent(m_emptyState);

    m_savedSection = new QWidget(layout);
    auto* section = new QVBoxLayout(m_savedSection);
    section->setContentsMargins(0, 0, 0, 0);
    section->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("app.guardados")),
                                      uiFont(UiTextStyle::headline), uiColor(UiColor::primary)));
    header->addStretch();
    m_countLabel = makeStyledLabel({}, uiFont(UiTextStyle::caption), uiColor(UiColor::secondary));
    m_countLabel->setObjectName(QStringLiteral("layoutCount"));
    header->addWidget(m_countLabel);
    section->addLayout(header);

    m_searchRow = new QWidget(m_savedSection);
    auto* search = new QHBoxLayout(m_searchRow);
    search->setContentsMargins(0, 0, 0, 0);
    search->setSpacing(8);
    search->addWidget(new UiSymbolView(QStringLiteral("magnifyingglass"),
                                       uiColor(UiColor::secondary), 13, 0, m_searchRow));
    m_searchField = new QLineEdit(m_searchRow);
    m_searchField->setObjectName(QStringLiteral("layoutSearchField"));
    m_searchField->setPlaceholderText(localizedAppString(QStringLiteral("app.buscar.por.nombre")));
    m_searchField->setClearButtonEnabled(false);
    connect(m_searchField, &QLineEdit::textChanged, this,
            [this](const QString& text) { setSearchText(text); });
    search->addWidget(m_searchField, 1);
    section->addWidget(m_searchRow);

    m_noMatch =
        makeStyledLabel({}, uiFont(UiTextStyle::subheadline), uiColor(UiColor::secondary), true);
    m_noMatch->setObjectName(QStringLiteral("noLayoutMatches"));
    m_noMatch->setContentsMargins(0, 12, 0, 12);
    section->addWidget(m_noMatch);

    m_scroll = new QScrollArea(m_savedSection);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setMaximumHeight(280);
    m_rowsHost = new QWidget(m_scroll);
    auto* rows = new QVBoxLayout(m_rowsHost);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(8);
    rows->addStretch();
    m_scroll->setWidget(m_rowsHost);
    section->addWidget(m_scroll);
    layout->addContent(m_savedSection, 1);

    m_content = layout->contentLayout();
    setSheetLayout(layout);
}

QStringList ButtonLayoutSelectionModal::filterLayouts(const QStringList& layouts,
                                                      const QString& searchText)
{
    const QString query = searchText.trimmed().toLower();
    if (query.isEmpty())
        return layouts;
    QStringList result;
    for (const QString& name : layouts) {
        if (name.toLower().contains(query))
            result.append(name);
    }
    return result;
}

QStringList ButtonLayoutSelectionModal::filteredLayouts() const
{
    return filterLayouts(m_library->layouts(), m_searchText);
}

void ButtonLayoutSelectionModal::setSearchText(const QString& text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    if (m_searchField->text() != text)
        m_searchField->setText(text);
    refreshVisibility();
}

void ButtonLayoutSelectionModal::refresh()
{
    if (m_library->layouts() != m_rowNames || m_library->layoutSubtitles() != m_rowSubtitles)
        rebuildRows();
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setSelected(m_library->selectedLayout() == m_rowNames[i]);
    refreshVisibility();
    rebuildFooter();
    presentImportNameSheet();
}

void ButtonLayoutSelectionModal::rebuildRows()
{
    auto* rows = static_cast<QVBoxLayout*>(m_rowsHost->layout());
    for (ModalManageableRow* row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    m_rowNames = m_library->layouts();
    m_rowSubtitles = m_library->layoutSubtitles();
    for (const QString& name : std::as_const(m_rowNames)) {
        ManageableRowActions actions;
        actions.onEdit = [this, name] { openInHomeEditor(name, false); };
        actions.onRename = [this, name] { presentRenameSheet(name); };
        actions.onDuplicate = [this, name] { presentDuplicateSheet(name); };
        actions.onDelete = [this, name] { presentDeleteConfirmation(name); };
        const auto subtitle = m_rowSubtitles.constFind(name);
        auto* row = new ModalManageableRow(
            name,
            subtitle == m_rowSubtitles.constEnd() ? std::nullopt
                                                  : std::optional<QString>(*subtitle),
            false, [this, name] { m_library->setSelectedLayout(name); }, actions, m_rowsHost);
        row->setObjectName(QStringLiteral("layoutRow:") + name);
        rows->insertWidget(rows->count() - 1, row);
        m_rows.append(row);
    }
}

void ButtonLayoutSelectionModal::refreshVisibility()
{
    const QStringList& layouts = m_library->layouts();
    const QStringList filtered = filteredLayouts();
    m_emptyState->setVisible(layouts.isEmpty());
    m_savedSection->setVisible(!layouts.isEmpty());
    m_countLabel->setText(localizedAppFormat(QStringLiteral("app.count.of.total"),
                                             {qint64(filtered.size()), qint64(layouts.size())}));
    m_searchRow->setVisible(layouts.size() >= 6);
    m_noMatch->setText(
        localizedAppFormat(QStringLiteral("app.no.buttonPanels.match"), {m_searchText}));
    m_noMatch->setVisible(filtered.isEmpty());
    m_scroll->setVisible(!filtered.isEmpty());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setVisible(filtered.contains(m_rowNames[i]));
}

void ButtonLayoutSelectionModal::rebuildFooter()
{
    if (m_footer) {
        m_content->removeWidget(m_footer);
        delete m_footer;
    }
    ModalFooterConfig config;
    config.cancelTitle = QStringLiteral("app.cancelar");
    config.onCancel = [this] { dismiss(); };
    if (!m_library->layouts().isEmpty()) {
        config.primaryTitle = QStringLiteral("app.usar");
        config.primaryDisabled = !m_library->selectedLayout().has_value();
        config.onPrimary = [this] { useSelectedLayout(); };
    }
    m_footer = new ModalFooter(std::move(config), sheetLayout());
    m_footer->setObjectName(QStringLiteral("layoutLibraryFooter"));
    m_content->addWidget(m_footer);
}

ModalManageableRow* ButtonLayoutSelectionModal::row(const QString& name) const
{
    const qsizetype index = m_rowNames.indexOf(name);
    return index < 0 ? nullptr : m_rows.value(index);
}

QList<ModalManageableRow*> ButtonLayoutSelectionModal::visibleRows() const
{
    QList<ModalManageableRow*> result;
    if (!m_scroll->isVisibleTo(this))
        return result;
    for (ModalManageableRow* row : m_rows) {
        if (row->isVisibleTo(this))
            result.append(row);
    }
    return result;
}

QWidget* ButtonLayoutSelectionModal::emptyState() const
{
    return m_emptyState->isVisibleTo(this) ? m_emptyState : nullptr;
}

void ButtonLayoutSelectionModal::useSelectedLayout()
{
    const auto selected = m_library->selectedLayout();
    if (!selected)
        return;
    const auto onSelect = m_onSelect;
    if (onSelect)
        onSelect(*selected);
    dismiss();
}

void ButtonLayoutSelectionModal::showNameSheet(ModalNameEntrySheet* sheet)
{
    if (m_nameSheet)
        m_nameSheet->dismiss();
    m_nameSheet = sheet;
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->present();
}

void ButtonLayoutSelectionModal::presentCreateSheet()
{
    showNameSheet(new LayoutNameEntrySheet(
        QStringLiteral("marking.nueva.botonera"),
        QStringLiteral("marking.un.nombre.corto.que.te.ayude.a.reconocerla"),
        QStringLiteral("marking.mi.botonera"), QStringLiteral("app.crear"), m_library->layouts(),
        QString(), [this](const QString& name) { return m_library->refusalForName(name); },
        [this](const QString& name) {
            if (const auto created = m_library->createLayoutFile(name))
                openInHomeEditor(*created, true);
        },
        {}, this));
}

void ButtonLayoutSelectionModal::presentRenameSheet(const QString& source)
{
    QStringList others = m_library->layouts();
    others.removeAll(source);
    showNameSheet(new LayoutNameEntrySheet(
        QStringLiteral("marking.renombrar.botonera"),
        localizedAppFormat(QStringLiteral("marking.nuevo.nombre.para.fmt"), {source}),
        QStringLiteral("marking.nombre"), QStringLiteral("app.renombrar"), others, source,
        [this, source](const QString& name) { return m_library->refusalForName(name, source); },
        [this, source](const QString& name) { m_library->renameLayout(source, name); }, {}, this));
}

void ButtonLayoutSelectionModal::presentDuplicateSheet(const QString& source)
{
    const QString defaultName =
        localizedAppFormat(QStringLiteral("app.nombre.copia.fmt"), {source});
    showNameSheet(new LayoutNameEntrySheet(
        QStringLiteral("marking.duplicar.botonera"),
        localizedAppFormat(QStringLiteral("marking.copia.de.nombre.fmt"), {source}),
        QStringLiteral("marking.nombre.de.la.copia"), QStringLiteral("app.duplicar"),
        m_library->layouts(), defaultName,
        [this](const QString& name) { return m_library->refusalForName(name); },
        [this, source](const QString& name) { m_library->duplicateLayout(source, name); }, {},
        this));
}

void ButtonLayoutSelectionModal::presentImportNameSheet()
{
    const auto& pending = m_library->pendingImport();
    if (!pending || m_shownImportId == pending->id)
        return;
    m_shownImportId = pending->id;
    const PendingButtonLayoutImport record = *pending;
    showNameSheet(new LayoutNameEntrySheet(
        QStringLiteral("marking.importar.botonera"),
        QStringLiteral("marking.elige.un.nombre.para.guardarla.en.quillmere"),
        QStringLiteral("marking.mi.botonera"), QStringLiteral("app.importar"), m_library->layouts(),
        record.suggestedName,
        [this](const QString& name) { return m_library->refusalForName(name); },
        [this, record](const QString& name) {
            m_library->saveImportedLayout(record.snapshot, name);
        },
        [this] { m_library->clearPendingImport(); }, this));
}

void ButtonLayoutSelectionModal::presentDeleteConfirmation(const QString& name)
{
    if (m_deleteSheet)
        m_deleteSheet->dismiss();
    auto* sheet = new ModalConfirmSheet(
        QStringLiteral("marking.eliminar.botonera"),
        localizedAppFormat(QStringLiteral("marking.se.borrara.botonera.fmt"), {name}),
        QStringLiteral("exclamationmark.triangle"), uiSystemOrange(),
        QStringLiteral("marking.eliminar"), ModalButtonRole::destructive,
        [this, name] { m_library->deleteLayout(name); }, {}, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_deleteSheet = sheet;
    sheet->present();
}

void ButtonLayoutSelectionModal::importLayoutFile()
{
    if (!m_chooser)
        return;
    const std::optional<QString> path = m_chooser->chooseLayoutFile(this);
    if (!path || path->isEmpty())
        return;
    m_library->importLayoutFile(*path);
}

void ButtonLayoutSelectionModal::openInHomeEditor(const QString& layoutName, bool isNewLayout)
{
    // The completion outlives the sheet: it holds what it needs by value.
    const auto onSelect = m_onSelect;
    const auto opener = m_openHomeEditor;
    QPointer<AppState> appState(&m_appState);
    dismiss();
    QTimer::singleShot(timings().homeEditorDelayMs, qApp, [=] {
        if (!appState || !opener)
            return;
        opener(layoutName, *appState, [onSelect, isNewLayout](const std::optional<QString>& saved) {
            if (saved && isNewLayout && onSelect)
                onSelect(*saved);
        });
    });
}

ModalSheet* makeButtonLayoutSelectionModal(AppState& appState, PersistenceManager& store,
                                           std::function<void(const QString& layoutName)> onSelect,
                                           QWidget* parent)
{
    return new ButtonLayoutSelectionModal(appState, store, std::move(onSelect), parent);
}
