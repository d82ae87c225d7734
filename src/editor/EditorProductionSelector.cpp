#include "editor/EditorProductionSelector.h"

#include "model/JsonCoding.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "production/sheets/SheetRows.h"
#include "storage/PersistenceManager.h"
#include "storage/StorageFiles.h"
#include "ui/ModalSheetFrame.h"
#include "ui/ModalStates.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum BodyPage { loadingPage, rowsPage, emptyPage };

} // namespace

// --- Row -----------------------------------------------------------------------------------

ProductionFileRow::ProductionFileRow(const QString& fileName, qint64 listCount, bool isSelected,
                                     std::function<void()> onSelect, QWidget* parent)
    : QFrame(parent), m_onSelect(std::move(onSelect)), m_selected(isSelected)
{
    setObjectName(QStringLiteral("editorProductionFileRow"));
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("#editorProductionFileRow { border-radius: 8px; background: %1; }")
                      .arg(isSelected ? QStringLiteral("rgba(0,122,255,26)")
                                      : QStringLiteral("transparent")));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    auto* icon = new QLabel(this);
    icon->setPixmap(uiSymbolPixmap(QStringLiteral("doc.text"), 16, uiColor(UiColor::secondary)));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* name = makeStyledLabel(fileName, uiFont(UiTextStyle::body), uiColor(UiColor::primary),
                                   false, this);
    name->setObjectName(QStringLiteral("editorProductionFileName"));
    name->setTextFormat(Qt::PlainText);
    texts->addWidget(name);
    m_subtitle = makeStyledLabel(localizedAppFormat(QStringLiteral("editor.listas.fmt"),
                                                    {qint64(listCount)}),
                                 uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), false,
                                 this);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    if (isSelected) {
        auto* check = new QLabel(this);
        check->setObjectName(QStringLiteral("editorProductionFileCheck"));
        check->setPixmap(
            uiSymbolPixmap(QStringLiteral("checkmark.circle.fill"), 16, QColor(0, 122, 255)));
        row->addWidget(check);
    }
}

void ProductionFileRow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_onSelect) {
        // The row goes in the rebuild its selection causes.
        QMetaObject::invokeMethod(this, m_onSelect, Qt::QueuedConnection);
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

// --- Sheet ---------------------------------------------------------------------------------

EditorProductionSelectorModal::EditorProductionSelectorModal(
    PersistenceManager& persistence, std::function<void(const ProductionSnapshot&)> onSelect,
    std::function<void()> onCancel, QWidget* parent)
    : ModalSheet(parent), m_persistence(persistence), m_onSelect(std::move(onSelect)),
      m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("editorProductionSelector"));
    auto* body = new ModalSheetLayout(500, 400, this);
    body->setFixedHeight(400);
    body->addContent(
        new ModalHeader(QStringLiteral("editor.seleccionar.archivo.de.produccion.2"), {}, body));
    m_body = new QStackedWidget(body);
    auto* loading = new QWidget(m_body);
    auto* loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new BusySpinner(24, loading), 0, Qt::AlignCenter);
    m_body->addWidget(loading);
    QScrollArea* rows = makeSheetRowsArea(300, m_rowsLayout, m_body);
    m_body->addWidget(rows);
    auto* empty = new QWidget(m_body);
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setSpacing(12);
    QLabel* none =
        makeStyledLabel(localizedAppString("editor.no.hay.archivos.de.produccion.guardados"),
                        uiFont(UiTextStyle::body), uiColor(UiColor::secondary), true, empty);
    none->setObjectName(QStringLiteral("editorProductionSelectorEmpty"));
    none->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(none);
    m_body->addWidget(empty);
    body->addContent(m_body, 1);
    ModalFooterConfig footer;
    footer.onCancel = [this] { cancel(); };
    footer.primaryTitle = QStringLiteral("app.abrir");
    footer.onPrimary = [this] { openSelectedFile(); };
    m_footer = new ModalFooter(footer, body);
    body->addContent(m_footer);
    setSheetLayout(body);
    rebuild();
}

QList<EditorProductionSelectorModal::ProductionFileItem>
EditorProductionSelectorModal::sortedItems(QList<ProductionFileItem> items)
{
    struct Keyed {
        QList<uint> key;
        ProductionFileItem item;
    };
    QList<Keyed> keyed;
    keyed.reserve(items.size());
    for (ProductionFileItem& item : items)
        keyed.append({item.name.normalized(QString::NormalizationForm_C).toUcs4(), std::move(item)});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    QList<ProductionFileItem> sorted;
    sorted.reserve(keyed.size());
    for (Keyed& k : keyed)
        sorted.append(std::move(k.item));
    return sorted;
}

void EditorProductionSelectorModal::showEvent(QShowEvent* event)
{
    ModalSheet::showEvent(event);
    loadFiles();
}

void EditorProductionSelectorModal::hideEvent(QHideEvent* event)
{
    stopLoading();
    ModalSheet::hideEvent(event);
}

void EditorProductionSelectorModal::loadFiles()
{
    m_loading = true;
    rebuild();
    PersistenceManager* persistence = &m_persistence;
    m_loadJob.start<QList<ProductionFileItem>>(
        this,
        [persistence](const std::atomic_bool& cancelled) {
            QList<ProductionFileItem> items;
            if (cancelled)
                return items;
            for (const ProductionFileSummary& summary :
                 persistence->listProductionSummaries(true)) {
                const QString path = summary.url.toLocalFile();
                items.append({path, summary.displayName, summary.listCount, path});
            }
            return sortedItems(std::move(items));
        },
        [this](QList<ProductionFileItem> items) {
            m_files = std::move(items);
            m_loading = false;
            rebuild();
        });
}

void EditorProductionSelectorModal::stopLoading()
{
    m_loadJob.cancel();
}

void EditorProductionSelectorModal::selectFile(const QString& path)
{
    m_selected = path;
    rebuild();
}

void EditorProductionSelectorModal::openSelectedFile()
{
    if (!m_selected)
        return;
    // Only a production file itself: a link or anything but a regular file opens nothing.
    if (QFileInfo(*m_selected).isSymLink())
        return;
    const std::optional<QByteArray> bytes = readWholeFile(*m_selected);
    if (!bytes)
        return;
    ProductionSnapshot snapshot;
    try {
        snapshot = ProductionSnapshot::fromJson(parseJsonDocument(*bytes));
    } catch (const std::exception&) {
        return;
    }
    const auto onSelect = m_onSelect;
    dismiss();
    if (onSelect)
        onSelect(snapshot);
}

void EditorProductionSelectorModal::cancel()
{
    const auto onCancel = m_onCancel;
    if (onCancel)
        onCancel();
    dismiss();
}

QList<ProductionFileRow*> EditorProductionSelectorModal::rowViews() const
{
    return m_body->findChildren<ProductionFileRow*>();
}

void EditorProductionSelectorModal::rebuild()
{
    clearSheetRows(m_rowsLayout);
    for (const ProductionFileItem& item : m_files) {
        const QString path = item.path;
        m_rowsLayout->insertWidget(
            m_rowsLayout->count() - 1,
            new ProductionFileRow(item.name, item.listCount, m_selected == path,
                                  [this, path] { selectFile(path); }));
    }
    m_body->setCurrentIndex(m_loading ? loadingPage : m_files.isEmpty() ? emptyPage : rowsPage);
    m_footer->setPrimaryDisabled(!m_selected);
    emit filesChanged();
}
