#include "editor/EditorLibrary.h"

#include "editor/EditorView.h"
#include "export/ProductionItemTitles.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString rgba(const QColor& color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QLabel* passiveLabel(QLabel* label)
{
    // Clicks on the texts of a header belong to its button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The lines a paragraph takes at `width`, as offsets into it; one empty line for an empty one.
QList<std::pair<int, int>> wrappedLines(const QString& paragraph, const QFont& font, int width)
{
    if (paragraph.isEmpty() || width <= 0)
        return {{0, int(paragraph.size())}};
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<std::pair<int, int>> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return lines;
}

} // namespace

ClipRowTexts clipRowTexts(const ProductionItem& item, const std::optional<Mark>& mark,
                          const QList<Category>& categories)
{
    if (!mark)
        return {localizedAppString("editor.clip.desconocido"), QString(), false};
    return {productionItemDisplayTitle(item, mark, categories,
                                       localizedAppString("editor.sin.categoria")),
            mark->note, true};
}

// --- Row -----------------------------------------------------------------------------------

ClipRow::ClipRow(const ProductionItem& item, const std::optional<Mark>& mark,
                 const QList<Category>& categories, std::function<void()> onImport,
                 QWidget* parent)
    : QFrame(parent), m_onImport(std::move(onImport))
{
    setObjectName(QStringLiteral("editorClipRow"));
    setStyleSheet(QStringLiteral("#editorClipRow { background: %1; border-radius: 4px; }")
                      .arg(rgba(uiColorWithOpacity(uiColor(UiColor::controlBackground), 0.5))));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    auto* info = new QVBoxLayout;
    info->setSpacing(2);
    const ClipRowTexts texts = clipRowTexts(item, mark, categories);
    QFont titleFont = uiFont(UiTextStyle::caption);
    if (texts.known)
        titleFont.setWeight(QFont::Medium);
    m_title = makeStyledLabel(texts.title, titleFont,
                              uiColor(texts.known ? UiColor::primary : UiColor::secondary), false,
                              this);
    m_title->setObjectName(QStringLiteral("editorClipRowTitle"));
    m_title->setTextFormat(Qt::PlainText);
    info->addWidget(m_title);
    if (!texts.note.isEmpty()) {
        m_noteText = texts.note;
        m_note = makeStyledLabel(texts.note, uiFont(UiTextStyle::caption2),
                                 uiColor(UiColor::secondary), false, this);
        m_note->setObjectName(QStringLiteral("editorClipRowNote"));
        m_note->setTextFormat(Qt::PlainText);
        m_note->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_note->setText(QStringLiteral("X\nX")); // room for two lines
        m_note->setMinimumHeight(m_note->sizeHint().height());
        m_note->setText(twoLinesOf(texts.note, m_note->font(), 0));
        info->addWidget(m_note);
    }
    row->addLayout(info, 1);
    m_import = new QToolButton(this);
    m_import->setObjectName(QStringLiteral("editorClipRowImport"));
    m_import->setAutoRaise(true);
    m_import->setIcon(uiSymbolIcon(QStringLiteral("plus.circle")));
    m_import->setIconSize(QSize(12, 12));
    m_import->setToolTip(localizedAppString("editor.importar.clip"));
    m_import->setAccessibleName(m_import->toolTip());
    connect(m_import, &QToolButton::clicked, this, [this] {
        if (m_onImport)
            m_onImport();
    });
    row->addWidget(m_import);
}

QString twoLinesOf(const QString& text, const QFont& font, int width)
{
    // The note as written: its own line breaks and spaces stay, long lines wrap at words.
    QString written = text;
    written.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QChar breakChar : {QChar(u'\r'), QChar(QChar::LineSeparator),
                                  QChar(QChar::ParagraphSeparator)})
        written.replace(breakChar, QLatin1Char('\n'));
    const QStringList paragraphs = written.split(QLatin1Char('\n'));
    QStringList shown;
    for (int p = 0; p < paragraphs.size(); ++p) {
        const QString& paragraph = paragraphs[p];
        const QList<std::pair<int, int>> lines = wrappedLines(paragraph, font, width);
        for (int l = 0; l < lines.size(); ++l) {
            const bool more = l + 1 < lines.size() || p + 1 < paragraphs.size();
            if (shown.size() == 1 && more) {
                // The second line is the last shown: what follows it is cut with an ellipsis.
                const QString ellipsis(QChar(0x2026));
                const QString rest = paragraph.mid(lines[l].first);
                if (width <= 0)
                    return shown.first() + QLatin1Char('\n') + rest + ellipsis;
                const QFontMetrics metrics(font);
                const QString cut = metrics.elidedText(
                    rest, Qt::ElideRight, std::max(0, width - metrics.horizontalAdvance(ellipsis)));
                shown.append(cut.endsWith(ellipsis) ? cut : cut + ellipsis);
                return shown.join(QLatin1Char('\n'));
            }
            shown.append(paragraph.mid(lines[l].first, lines[l].second));
        }
    }
    return shown.join(QLatin1Char('\n'));
}

void ClipRow::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (m_note)
        m_note->setText(twoLinesOf(m_noteText, m_note->font(), m_note->width()));
}

// --- Section -------------------------------------------------------------------------------

QList<ProductionItem> ProductionListSection::orderedItems(const ProductionList& list)
{
    QList<ProductionItem> items = list.items;
    std::stable_sort(items.begin(), items.end(),
                     [](const ProductionItem& a, const ProductionItem& b) {
                         return a.position < b.position;
                     });
    return items;
}

ProductionListSection::ProductionListSection(
    const ProductionList& list, const QHash<QUuid, Mark>& markLookup,
    const QList<Category>& categories, const QList<Media>&, bool isExpanded,
    std::function<void()> onToggle, std::function<void(const ProductionItem&)> onImportClip,
    QWidget* parent)
    : QWidget(parent), m_onToggle(std::move(onToggle)), m_onImportClip(std::move(onImportClip)),
      m_expanded(isExpanded), m_header(new QToolButton(this))
{
    setObjectName(QStringLiteral("editorListSection"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(4);

    m_header->setObjectName(QStringLiteral("editorListHeader"));
    m_header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setStyleSheet(
        QStringLiteral("#editorListHeader { border: none; border-radius: 4px; background: %1; }")
            .arg(isExpanded ? rgba(uiColorWithOpacity(uiColor(UiColor::accent), 0.1))
                            : QStringLiteral("transparent")));
    auto* headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(8, 6, 8, 6);
    auto* chevron = passiveLabel(new QLabel(m_header));
    chevron->setObjectName(QStringLiteral("editorListChevron"));
    chevron->setProperty("qmSymbol", isExpanded ? QStringLiteral("chevron.down")
                                                : QStringLiteral("chevron.right"));
    chevron->setPixmap(uiSymbolPixmap(chevron->property("qmSymbol").toString(), 10,
                                      uiColor(UiColor::primary), 2.0));
    chevron->setFixedWidth(12);
    headerRow->addWidget(chevron);
    QFont nameFont = uiFont(UiTextStyle::subheadline);
    nameFont.setBold(true);
    QLabel* name =
        passiveLabel(makeStyledLabel(list.name, nameFont, uiColor(UiColor::primary), false,
                                     m_header));
    name->setTextFormat(Qt::PlainText);
    headerRow->addWidget(name, 1);
    m_count = passiveLabel(makeStyledLabel(
        formatLocalized(QStringLiteral("%lld"), {qint64(list.items.size())}),
        uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), false, m_header));
    m_count->setObjectName(QStringLiteral("editorListCount"));
    headerRow->addWidget(m_count);
    m_header->setMinimumHeight(headerRow->sizeHint().height());
    connect(m_header, &QToolButton::clicked, this, [this] {
        if (m_onToggle)
            m_onToggle();
    });
    column->addWidget(m_header);

    // A closed section sorts nothing and builds no rows.
    if (!isExpanded)
        return;
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(20, 4, 0, 4);
    rows->setSpacing(4);
    for (const ProductionItem& item : orderedItems(list)) {
        std::optional<Mark> mark;
        if (item.markId) {
            if (const auto found = markLookup.constFind(*item.markId); found != markLookup.cend())
                mark = *found;
        }
        auto* row = new ClipRow(
            item, mark, categories,
            [this, item] {
                if (m_onImportClip)
                    m_onImportClip(item);
            },
            this);
        m_rows.append(row);
        rows->addWidget(row);
    }
    column->addLayout(rows);
}

// --- Pane content --------------------------------------------------------------------------

EditorLibraryContent::EditorLibraryContent(EditorView& editor, QWidget* parent)
    : QWidget(parent), m_editor(editor), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("editorLibraryContent"));
    m_column->setContentsMargins(0, 0, 0, 0);
    connect(&editor, &EditorView::libraryChanged, this, &EditorLibraryContent::rebuild);
    rebuild();
}

void EditorLibraryContent::rebuild()
{
    int scrolled = 0;
    if (auto* scroll = qobject_cast<QScrollArea*>(m_current))
        scrolled = scroll->verticalScrollBar()->value();
    delete m_current;
    m_current = nullptr;
    m_sections.clear();

    if (!m_editor.selectedProductionFile() || m_editor.loadedProductionLists().isEmpty()) {
        auto* empty = new QWidget(this);
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(12, 24, 12, 12);
        column->setSpacing(12);
        const bool chosen = m_editor.selectedProductionFile().has_value();
        QLabel* none =
            makeStyledLabel(localizedAppString(chosen ? "editor.no.hay.listas.en.este.archivo"
                                                      : "editor.no.hay.archivo.seleccionado"),
                            uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), true, empty);
        none->setObjectName(QStringLiteral("editorLibraryEmptyText"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
        if (!chosen) {
            auto* choose = new QPushButton(
                localizedAppString("editor.seleccionar.archivo.de.produccion"), empty);
            choose->setObjectName(QStringLiteral("editorLibraryChooseButton"));
            applyButtonLook(choose, UiButtonLook::bordered);
            connect(choose, &QPushButton::clicked, this,
                    [this] { m_editor.setShowingProductionSelector(true); });
            column->addWidget(choose, 0, Qt::AlignHCenter);
        }
        column->addStretch(1);
        m_current = empty;
        m_column->addWidget(empty);
        return;
    }

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("editorLibraryScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* inner = new QWidget(scroll);
    inner->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    const QList<Media> media = m_editor.libraryMediaItems();
    for (const ProductionList& list : m_editor.loadedProductionLists()) {
        const QUuid id = list.id;
        auto* section = new ProductionListSection(
            list, m_editor.markLookup(), m_editor.loadedCategories(), media,
            m_editor.expandedListIds().contains(id),
            // Queued: the click's own section goes in the rebuild it causes.
            [this, id] {
                QMetaObject::invokeMethod(
                    this, [this, id] { m_editor.toggleListExpansion(id); }, Qt::QueuedConnection);
            },
            [this, list](const ProductionItem& item) {
                QMetaObject::invokeMethod(
                    this, [this, list, item] { m_editor.importItemAsClip(list, item); },
                    Qt::QueuedConnection);
            },
            inner);
        m_sections.append(section);
        column->addWidget(section);
    }
    column->addStretch(1);
    scroll->setWidget(inner);
    scroll->viewport()->setAutoFillBackground(false);
    m_current = scroll;
    m_column->addWidget(scroll);
    scroll->verticalScrollBar()->setValue(scrolled);
}
