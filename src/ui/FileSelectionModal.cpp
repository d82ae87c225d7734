#include "ui/FileSelectionModal.h"

#include "platform/LocalizedFormat.h"
#include "storage/PersistenceManager.h"
#include "ui/FileSelectionList.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheetFrame.h"
#include "ui/ModalStates.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kSearchThreshold = 6;

struct OptionCardSpec {
    std::function<void()> FileSelectionCallbacks::*callback;
    const char* title;
    const char* subtitle;
    const char* symbol;
};

} // namespace

FileSelectionModal::FileSelectionModal(FileSelectionType fileType, FileSelectionCallbacks callbacks,
                                       PersistenceManager& store,
                                       FileSelectionDocumentStore& documents, QWidget* parent)
    : ModalSheet(parent), m_fileType(fileType), m_callbacks(std::move(callbacks)), m_store(store),
      m_operations(std::make_unique<FileSelectionOperations>(fileType, store, documents))
{
    setObjectName(QStringLiteral("fileSelectionModal"));
    setWindowTitle(localizedIfKey(fileSelectionTitleKey(fileType)));
    const QString folder = QDir(store.baseURL()).filePath(fileSelectionFolderName(fileType));
    ProductionDisplayNameReader productionName;
    if (fileType == FileSelectionType::production) {
        productionName = [&store](const QString& path) -> std::optional<QString> {
            if (const auto summary = store.readProductionSummary(path, false))
                return summary->displayName;
            return std::nullopt;
        };
    }
    m_loader = new FileSelectionLoader(fileType, folder, productionName, this);
    connect(m_loader, &FileSelectionLoader::published, this, &FileSelectionModal::publish);

    auto* body = new ModalSheetLayout(600, 480, this);
    body->addContent(
        new ModalHeader(fileSelectionTitleKey(fileType), fileSelectionSubtitleKey(fileType), body));
    buildOptionCards(body);
    m_loadingState = new ModalLoadingState(QStringLiteral("production.cargando.archivos"),
                                           QStringLiteral("production.preparando.la.lista.de."
                                                          "archivos"),
                                           552, 160, body);
    body->addContent(m_loadingState);
    m_emptyState = new ModalEmptyState(
        fileSelectionEmptySymbol(fileType), QStringLiteral("production.sin.archivos.guardados"),
        QStringLiteral("production.elige.una.opcion.de.arriba.para.crear.o.importar"), std::nullopt,
        {}, body);
    body->addContent(m_emptyState);
    m_fileArea = buildFileArea(body);
    body->addContent(m_fileArea);
    ModalFooterConfig footer;
    footer.onCancel = [this] { cancelModal(); };
    footer.primaryTitle = QStringLiteral("app.abrir");
    footer.onPrimary = [this] { openSelectedFile(); };
    m_footer = new ModalFooter(footer, body);
    body->addContent(m_footer);
    setSheetLayout(body);
    refreshState();
}

FileSelectionModal::~FileSelectionModal() = default;

void FileSelectionModal::buildOptionCards(ModalSheetLayout* body)
{
    const bool analysis = m_fileType == FileSelectionType::analysis;
    const OptionCardSpec specs[] = {
        {&FileSelectionCallbacks::onNew, "production.nuevo.analisis",
         "production.elige.un.video.y.empieza.a.marcar.desde.cero", "video.badge.plus"},
        {&FileSelectionCallbacks::onBrowseElsewhere, "production.buscar.archivo",
         analysis ? "production.browseElsewhere.analysis" : "production.browseElsewhere.production",
         "folder"},
        {&FileSelectionCallbacks::onNewFromAnalysis, "production.desde.analisis",
         "production.vincular.la.produccion.a.un.analisis.ay.existent", "link.circle"},
        {&FileSelectionCallbacks::onNewStandalone, "production.produccion.independiente",
         "production.crear.una.produccion.vacia.sin.analisis.asociado", "folder.badge.plus"},
        {&FileSelectionCallbacks::onMergeProductions, "production.fusionar.producciones",
         "production.unir.varios.archivos.pr.en.una.produccion.nueva", "square.stack.3d.up"},
        {&FileSelectionCallbacks::onImportXML, "production.importar.xml",
         "production.convierte.un.xml.de.pista.en.un.analisis.nuevo", "doc.text"},
        {&FileSelectionCallbacks::onImportCV, "production.importar.analisis.chalkvane",
         "production.elige.un.archivo.guardado.desde.ipad", "square.and.arrow.down"},
        {&FileSelectionCallbacks::onImportNAC, "production.importar.produccion.pre",
         "production.abre.listas.y.clips.desde.un.archivo.pre", "doc.richtext"},
    };
    auto* cards = new QWidget(body);
    auto* column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    for (const OptionCardSpec& spec : specs) {
        const std::function<void()> callback = m_callbacks.*spec.callback;
        if (!callback)
            continue;
        auto* card = new ModalOptionCard(
            QString::fromLatin1(spec.title), QString::fromLatin1(spec.subtitle),
            QString::fromLatin1(spec.symbol), true, [this, callback] { runOption(callback); },
            cards);
        card->setObjectName(QStringLiteral("option:") + QString::fromLatin1(spec.title));
        column->addWidget(card);
        m_cards.append(card);
    }
    if (m_cards.isEmpty())
        delete cards;
    else
        body->addContent(cards);
}

QWidget* FileSelectionModal::buildFileArea(QWidget* parent)
{
    auto* area = new QWidget(parent);
    area->setObjectName(QStringLiteral("fileSelectionFileArea"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    const QString saved = localizedIfKey(QStringLiteral("app.guardados"));
    auto* header = new QHBoxLayout;
    header->addWidget(
        makeStyledLabel(saved, uiFont(UiTextStyle::headline), uiColor(UiColor::primary)));
    header->addStretch(1);
    m_count = makeStyledLabel(QString(), uiFont(UiTextStyle::caption), uiColor(UiColor::secondary));
    m_count->setObjectName(QStringLiteral("fileSelectionCount"));
    header->addWidget(m_count);
    column->addLayout(header);

    m_searchRow = new QWidget(area);
    auto* search = new QHBoxLayout(m_searchRow);
    search->setContentsMargins(0, 0, 0, 0);
    search->setSpacing(8);
    search->addWidget(new UiSymbolView(QStringLiteral("magnifyingglass"),
                                       uiColor(UiColor::secondary), 13, 0, m_searchRow));
    m_searchField = new QLineEdit(m_searchRow);
    m_searchField->setObjectName(QStringLiteral("fileSelectionSearch"));
    m_searchField->setPlaceholderText(localizedIfKey(QStringLiteral("app.buscar.por.nombre")));
    m_searchField->setAccessibleName(m_searchField->placeholderText());
    search->addWidget(m_searchField, 1);
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_searchText = text;
        refreshRows();
    });
    column->addWidget(m_searchRow);

    m_noMatch = makeStyledLabel(QString(), uiFont(UiTextStyle::subheadline),
                                uiColor(UiColor::secondary), true, area);
    m_noMatch->setObjectName(QStringLiteral("fileSelectionNoMatch"));
    m_noMatch->setContentsMargins(0, 12, 0, 12);
    column->addWidget(m_noMatch);

    m_list = new FileSelectionListView(area);
    m_list->setAccessibleName(saved);
    connect(m_list->rowDelegate(), &FileSelectionListDelegate::rowClicked, this,
            &FileSelectionModal::selectFile);
    connect(m_list->rowDelegate(), &FileSelectionListDelegate::menuRequested, this,
            &FileSelectionModal::showMenu);
    column->addWidget(m_list);
    return area;
}

void FileSelectionModal::showEvent(QShowEvent* event)
{
    ModalSheet::showEvent(event);
    if (!m_loadedOnce) {
        m_loadedOnce = true;
        loadFiles();
    }
}

void FileSelectionModal::hideEvent(QHideEvent* event)
{
    cancelLoading();
    ModalSheet::hideEvent(event);
}

void FileSelectionModal::loadFiles()
{
    m_loadedOnce = true;
    m_isLoading = true;
    m_loader->load();
    refreshState();
}

void FileSelectionModal::cancelLoading()
{
    m_loader->cancel();
}

void FileSelectionModal::publish(const FileSelectionListing& listing)
{
    m_listing = listing;
    m_isLoading = false;
    if (m_pendingSelectionName) {
        m_selectedFile = fileNamed(*m_pendingSelectionName);
        if (!m_selectedFile)
            m_selectedFile =
                fileNamed(FileSelectionOperations::cleanCopyName(*m_pendingSelectionName));
        m_pendingSelectionName.reset();
    }
    refreshRows();
    refreshState();
    emit filesPublished();
}

QString FileSelectionModal::displayName(const QString& path) const
{
    if (m_listing.displayNames.contains(path))
        return m_listing.displayNames.value(path);
    return fileSelectionDisplayName(
        m_fileType, path, [this](const QString& file) -> std::optional<QString> {
            if (const auto summary = m_store.readProductionSummary(file, false))
                return summary->displayName;
            return std::nullopt;
        });
}

QStringList FileSelectionModal::existingNames(const std::optional<QString>& leftOut) const
{
    return m_listing.existingNames(leftOut);
}

std::optional<QString> FileSelectionModal::fileNamed(const QString& name) const
{
    return m_listing.fileNamed(name);
}

QString FileSelectionModal::fileSubtitle(const QString& path) const
{
    std::optional<QDateTime> modified;
    if (m_listing.modificationDates.contains(path))
        modified = m_listing.modificationDates.value(path);
    return fileSelectionSubtitle(path, modified);
}

void FileSelectionModal::selectFile(const QString& path)
{
    m_selectedFile = path;
    m_list->listModel()->setSelectedPath(path);
    refreshState();
}

void FileSelectionModal::setSearchText(const QString& text)
{
    m_searchField->setText(text);
}

void FileSelectionModal::refreshRows()
{
    const QStringList files = filteredFiles();
    QList<FileSelectionListModel::Row> rows;
    rows.reserve(files.size());
    for (const QString& file : files)
        rows.append({file, displayName(file), fileSubtitle(file)});
    m_list->listModel()->setRows(std::move(rows));
    m_list->listModel()->setSelectedPath(m_selectedFile);
    m_count->setText(localizedAppFormat(QStringLiteral("app.count.of.total"),
                                        {int(files.size()), int(m_listing.files.size())}));
    // The search text shows as typed; it is only ever an argument of the format.
    m_noMatch->setText(localizedAppFormat(QStringLiteral("app.no.files.match"), {m_searchText}));
    refreshState();
}

void FileSelectionModal::refreshState()
{
    const bool hasFiles = !m_listing.files.isEmpty();
    m_loadingState->setVisible(m_isLoading);
    m_emptyState->setVisible(!m_isLoading && !hasFiles);
    m_fileArea->setVisible(!m_isLoading && hasFiles);
    m_searchRow->setVisible(m_listing.files.size() >= kSearchThreshold);
    const bool noMatch = hasFiles && m_list->listModel()->rowCount() == 0;
    m_noMatch->setVisible(noMatch);
    m_list->setVisible(!noMatch);
    if (QPushButton* open = m_footer->primaryButton()) {
        open->setVisible(hasFiles);
        m_footer->setPrimaryDisabled(!m_selectedFile);
    }
}

void FileSelectionModal::openSelectedFile()
{
    if (!m_selectedFile)
        return;
    const QString path = *m_selectedFile;
    const auto onOpen = m_callbacks.onOpen;
    dismiss();
    if (onOpen)
        onOpen(path);
}

void FileSelectionModal::cancelModal()
{
    const auto onCancel = m_callbacks.onCancel;
    if (onCancel)
        onCancel();
    dismiss();
}

void FileSelectionModal::runOption(const std::function<void()>& callback)
{
    const auto run = callback;
    dismiss();
    if (run)
        run();
}
