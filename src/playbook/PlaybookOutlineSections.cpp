#include "playbook/PlaybookOutlineSections.h"

#include "diagram/mode/DiagramDeleteConfirmation.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "playbook/PlaybookOutlineEditor.h"
#include "ui/CellWidgetKeys.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>
#include <QToolButton>

// --- Thumbnails ---------------------------------------------------------------------------------

PlayDiagramThumbnailStyle
PlaybookOutlineThumbnails::styleOf(const PlaybookDocument& displayDocument,
                                   const PlaybookDocument& organised)
{
    PlayDiagramThumbnailStyle style;
    style.courtStyle = displayDocument.courtStyle;
    style.showAllPlayerCircles = displayDocument.showAllPlayerCircles;
    style.defaultPlayerColorHex = displayDocument.defaultPlayerColorHex;
    style.defaultLineColorHex = displayDocument.defaultLineColorHex;
    style.typography = organised.playerTypography();
    return style;
}

QIcon PlaybookOutlineThumbnails::icon(const Play& play, const PlayDiagramThumbnailStyle& style,
                                      double compactScale)
{
    if (play.steps.isEmpty())
        return {};
    const auto found = m_icons.constFind(play.id);
    if (found != m_icons.cend() && found->updatedAt == play.updatedAt && found->style == style &&
        found->compactScale == compactScale)
        return found->icon;
    constexpr int side = 48;
    const QImage court = m_steps.thumbnail(play.steps.first(), side, compactScale, style);
    QImage framed(side, side, QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    {
        QPainter painter(&framed);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, side, side), 6, 6);
        painter.setClipPath(clip);
        painter.fillRect(framed.rect(), uiColor(UiColor::windowBackground));
        painter.drawImage(QPointF(0, 0), court);
    }
    const QIcon icon(QPixmap::fromImage(framed));
    m_icons.insert(play.id, Entry{play.updatedAt, style, compactScale, icon});
    return icon;
}

QMessageBox* confirmOutlineDeletion(const QString& title, qint64 referenceCount, QWidget* parent,
                                    std::function<void()> remove)
{
    if (referenceCount <= 0) {
        remove();
        return nullptr;
    }
    QMessageBox* box = makeDiagramDeleteConfirmation(
        title,
        localizedAppFormat(QStringLiteral("diagram.contiene.n.referencias.fmt"), {referenceCount}),
        parent);
    box->setObjectName(QStringLiteral("organizeDeleteConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QObject::connect(box, &QMessageBox::finished, box, [box, remove = std::move(remove)] {
        if (diagramDeleteConfirmed(box))
            remove();
    });
    box->open();
    return box;
}

// --- Section tree -------------------------------------------------------------------------------

namespace {

using RowKind = PlaybookOutlineSectionTree::RowKind;

RowKind kindOf(const QStandardItem* item)
{
    return RowKind(item->data(PlaybookOutlineSectionTree::kindRole).toInt());
}

int sectionOf(const QStandardItem* item)
{
    return item->data(PlaybookOutlineSectionTree::sectionRole).toInt();
}

int referenceOf(const QStandardItem* item)
{
    return item->data(PlaybookOutlineSectionTree::referenceRole).toInt();
}

// A cell after a row's first. Those of a play, a note or an add-here row show nothing: a screen
// reader that comes to one reads the row's name there.
class PlaybookOutlineOtherCell final : public QStandardItem {
public:
    QVariant data(int role) const override
    {
        QVariant own = QStandardItem::data(role);
        if (role != Qt::AccessibleTextRole || own.isValid() || !model())
            return own;
        const QStandardItem* first = model()->itemFromIndex(index().siblingAtColumn(0));
        if (!first || first == this)
            return own;
        const QVariant name = first->data(Qt::AccessibleTextRole);
        return name.isValid() ? name : first->data(Qt::DisplayRole);
    }
};

// A row of the outline: its first item, then the cells of the count and of the options, which
// take the row's flags and hold no rows of their own.
QList<QStandardItem*> outlineRow(QStandardItem* first, Qt::ItemFlags flags)
{
    first->setFlags(flags);
    QList<QStandardItem*> row{first};
    for (int column = 1; column < 3; ++column) {
        auto* cell = new PlaybookOutlineOtherCell();
        cell->setFlags(flags);
        row.append(cell);
    }
    return row;
}

// Reference rows begin with their drag handle, in the caption's size and the tertiary colour;
// the thumbnail and the titles follow it.
class PlaybookOutlineHandleDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        if (!hasHandle(index)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        row.text.clear();
        row.icon = QIcon();
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &row, painter, widget);
        uiPaintSymbol(*painter, PlaybookOutlineSectionTree::dragHandleRect(option.rect),
                      QStringLiteral("line.3.horizontal"),
                      uiColor(UiColor::tertiary, option.palette));
        QStyleOptionViewItem rest = option;
        rest.rect.setLeft(option.rect.left() + PlaybookOutlineSectionTree::kDragHandleWidth);
        QStyledItemDelegate::paint(painter, rest, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (hasHandle(index))
            size.rwidth() += PlaybookOutlineSectionTree::kDragHandleWidth;
        return size;
    }

private:
    static bool hasHandle(const QModelIndex& index)
    {
        return index.column() == 0 &&
               RowKind(index.data(PlaybookOutlineSectionTree::kindRole).toInt()) ==
                   RowKind::reference;
    }
};

} // namespace

QRect PlaybookOutlineSectionTree::dragHandleRect(const QRect& rowRect)
{
    const int side = QFontMetrics(uiFont(UiTextStyle::caption)).height();
    return {rowRect.left() + (kDragHandleWidth - side) / 2, rowRect.center().y() - side / 2, side,
            side};
}

PlaybookOutlineSectionTree::PlaybookOutlineSectionTree(PlaybookOutlineEditor& editor,
                                                       PlaybookOutlineThumbnails& thumbnails,
                                                       QWidget* parent)
    : QTreeView(parent), m_editor(editor), m_thumbnails(thumbnails),
      m_rows(new QStandardItemModel(0, 3, this))
{
    setObjectName(QStringLiteral("organizeSectionList"));
    setAccessibleName(localizedAppString(QStringLiteral("diagram.secciones")));
    setItemDelegate(new PlaybookOutlineHandleDelegate(this));
    setModel(m_rows);
    // The header is hidden, but a screen reader names a cell's column by it; its shown text
    // stays empty so that it widens no column.
    const char* const columnNames[] = {"diagram.nombre", "diagram.referencias",
                                       "diagram.opciones.de.la.seccion"};
    for (int column = 0; column < 3; ++column)
        m_rows->setHeaderData(column, Qt::Horizontal,
                              localizedAppString(QString::fromLatin1(columnNames[column])),
                              Qt::AccessibleTextRole);
    setHeaderHidden(true);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    header()->setSectionResizeMode(2, QHeaderView::Fixed);
    header()->resizeSection(2, 32);
    setIconSize(QSize(48, 48));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            &PlaybookOutlineSectionTree::showContextMenu);
    // The arrow keys walk the sections and plays; a row's buttons are for the mouse and Tab.
    handCellArrowKeysToView(*this);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& clicked) {
        const QStandardItem* item = m_rows->itemFromIndex(clicked.siblingAtColumn(0));
        if (!item || kindOf(item) != RowKind::section)
            return;
        const int index = sectionOf(item);
        if (index < m_chapter.sections.size())
            m_editor.selectInsertionSection(m_chapter.id, m_chapter.sections[index].id);
    });
}

namespace {

// The tree's rows stand for the same sections in the same order with as many references each:
// they can be filled again in place.
bool sameRows(const PlaybookExportChapter& shown, const PlaybookExportChapter& next)
{
    if (shown.id != next.id || shown.sections.size() != next.sections.size())
        return false;
    for (qsizetype index = 0; index < next.sections.size(); ++index) {
        if (shown.sections[index].id != next.sections[index].id ||
            shown.sections[index].references.size() != next.sections[index].references.size())
            return false;
    }
    return true;
}

// Sets what differs only: a row filled again in place tells no change it did not have.
void setDataWhereItDiffers(QStandardItem* item, const QVariant& value, int role)
{
    if (item->data(role) != value)
        item->setData(value, role);
}

void setForegroundOrDefault(QStandardItem* item, std::optional<UiColor> color)
{
    setDataWhereItDiffers(item, color ? QVariant(QBrush(uiColor(*color))) : QVariant(),
                          Qt::ForegroundRole);
}

} // namespace

void PlaybookOutlineSectionTree::showChapter(const PlaybookExportChapter& chapter,
                                             const PlaybookDocument& document)
{
    const bool inPlace =
        m_shown && m_rows->rowCount() == chapter.sections.size() && sameRows(m_chapter, chapter);
    m_chapter = chapter;
    m_document = document;
    m_shown = true;
    m_canAddPlays = !m_editor.filteredPlaysWithSteps().isEmpty();
    if (inPlace) {
        // An edit that keeps the rows changes only the texts and icons that differ.
        for (int index = 0; index < chapter.sections.size(); ++index)
            fillSectionRows(m_rows->item(index), chapter.sections[index]);
        return;
    }
    m_rows->removeRows(0, m_rows->rowCount());
    for (int index = 0; index < chapter.sections.size(); ++index)
        addSectionRows(index, chapter.sections[index]);
    // The sections open; their rows hold nothing to open.
    for (int index = 0; index < m_rows->rowCount(); ++index)
        expand(m_rows->index(index, 0));
}

void PlaybookOutlineSectionTree::addSectionRows(int index, const PlaybookExportSection& section)
{
    auto* header = new QStandardItem();
    header->setData(int(RowKind::section), kindRole);
    header->setData(index, sectionRole);
    // Selectable, as the view drags only selected rows.
    const QList<QStandardItem*> headerRow =
        outlineRow(header, Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                               Qt::ItemIsDropEnabled);
    m_rows->appendRow(headerRow);
    QFont font = uiFont(UiTextStyle::headline);
    font.setBold(true);
    header->setFont(font);
    headerRow[1]->setForeground(uiColor(UiColor::secondary));
    auto* options = new QToolButton(this);
    options->setObjectName(QStringLiteral("organizeSectionOptions"));
    options->setIcon(uiSymbolIcon(QStringLiteral("ellipsis.circle")));
    if (options->icon().isNull())
        options->setText(QStringLiteral("…"));
    options->setAutoRaise(true);
    const QString help = localizedAppString(QStringLiteral("diagram.opciones.de.la.seccion"));
    options->setToolTip(help);
    options->setAccessibleName(help);
    headerRow[2]->setData(help, Qt::AccessibleTextRole);
    connect(options, &QToolButton::clicked, this, [this, options, index] {
        QMenu* menu = makeSectionMenu(index, options);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(options->mapToGlobal(QPoint(0, options->height())));
    });
    setIndexWidget(headerRow[2]->index(), options);

    const QString dragHelp = localizedAppString(QStringLiteral("diagram.arrastra.para.reordenar"));
    if (section.references.isEmpty()) {
        auto* note = new QStandardItem(localizedAppString(
            QStringLiteral("diagram.sin.jugadas.usa.anadir.aqui.o.arrastra.desde.otr")));
        note->setData(int(RowKind::emptyNote), kindRole);
        note->setData(index, sectionRole);
        note->setFont(uiFont(UiTextStyle::caption));
        note->setForeground(uiColor(UiColor::secondary));
        header->appendRow(outlineRow(note, Qt::ItemIsEnabled | Qt::ItemIsDropEnabled));
    }
    for (int position = 0; position < section.references.size(); ++position) {
        auto* row = new QStandardItem();
        row->setData(int(RowKind::reference), kindRole);
        row->setData(index, sectionRole);
        row->setData(position, referenceRole);
        row->setToolTip(dragHelp);
        header->appendRow(outlineRow(row, Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                                              Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled));
    }
    auto* addHere = new QStandardItem();
    addHere->setData(int(RowKind::addHere), kindRole);
    addHere->setData(index, sectionRole);
    header->appendRow(outlineRow(addHere, Qt::ItemIsEnabled | Qt::ItemIsDropEnabled));
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("organizeAddHere"));
    button->setText(localizedAppString(QStringLiteral("diagram.anadir.aqui")));
    // The row is read by its button's text.
    addHere->setData(button->text(), Qt::AccessibleTextRole);
    button->setIcon(uiSymbolIcon(QStringLiteral("plus")));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    const QUuid chapterId = m_chapter.id;
    const QUuid sectionId = section.id;
    connect(button, &QToolButton::clicked, this,
            [this, chapterId, sectionId] { m_editor.addPlaysHere(chapterId, sectionId); });
    setIndexWidget(addHere->index(), button);
    fillSectionRows(header, section);
}

void PlaybookOutlineSectionTree::fillSectionRows(QStandardItem* header,
                                                 const PlaybookExportSection& section)
{
    setDataWhereItDiffers(header, section.name, Qt::DisplayRole);
    const auto& target = m_editor.insertionTarget();
    const bool targeted =
        target && target->chapterId == m_chapter.id && target->sectionId == section.id;
    setForegroundOrDefault(header, targeted ? std::optional(UiColor::accent) : std::nullopt);
    QStandardItem* count = m_rows->item(header->row(), 1);
    setDataWhereItDiffers(count, QLocale().toString(section.references.size()), Qt::DisplayRole);
    setDataWhereItDiffers(count,
                          localizedAppFormat(QStringLiteral("diagram.n.referencias.fmt"),
                                             {qint64(section.references.size())}),
                          Qt::AccessibleTextRole);

    const int first = section.references.isEmpty() ? 1 : 0;
    const PlayDiagramThumbnailStyle style =
        PlaybookOutlineThumbnails::styleOf(m_document, m_document);
    for (int position = 0; position < section.references.size(); ++position) {
        QStandardItem* row = header->child(first + position);
        const std::optional<Play> play = m_editor.resolvePlay(section.references[position].playId);
        QIcon icon;
        if (!play) {
            setDataWhereItDiffers(row,
                                  localizedAppString(QStringLiteral("diagram.jugada.eliminada")),
                                  Qt::DisplayRole);
            setForegroundOrDefault(row, UiColor::secondary);
        } else {
            setDataWhereItDiffers(row,
                                  play->name + u'\n' +
                                      localizedAppFormat(QStringLiteral("diagram.n.cuadros.fmt"),
                                                         {qint64(play->steps.size())}),
                                  Qt::DisplayRole);
            setForegroundOrDefault(row, std::nullopt);
            if (m_editor.showThumbnails() && !play->steps.isEmpty())
                icon = m_thumbnails.icon(*play, style, 0.28);
        }
        // The same drawing keeps its key: the row is left alone.
        if (row->icon().cacheKey() != icon.cacheKey())
            row->setIcon(icon);
    }
    const QStandardItem* addHere = header->child(header->rowCount() - 1);
    if (QWidget* button = indexWidget(addHere->index()))
        button->setEnabled(m_canAddPlays);
}

std::optional<PlaybookOutlineMoveRequest>
PlaybookOutlineSectionTree::moveRequestFor(const QStandardItem* source, const QStandardItem* target,
                                           DropPlace place, int sectionCount)
{
    if (!source)
        return std::nullopt;
    const int sourceSection = sectionOf(source);
    if (kindOf(source) == RowKind::section) {
        PlaybookOutlineMoveRequest request{PlaybookOutlineMoveRequest::Kind::sections, 0,
                                           sourceSection, sectionCount};
        if (target && place != DropPlace::emptyArea) {
            const int over = sectionOf(target);
            const bool above = kindOf(target) == RowKind::section && place == DropPlace::above;
            request.destinationOffset = above ? over : over + 1;
        }
        return request;
    }
    if (kindOf(source) != RowKind::reference || !target || sectionOf(target) != sourceSection)
        return std::nullopt;
    PlaybookOutlineMoveRequest request{PlaybookOutlineMoveRequest::Kind::references, sourceSection,
                                       referenceOf(source), 0};
    switch (kindOf(target)) {
    case RowKind::section:
        if (place == DropPlace::above)
            return std::nullopt;
        request.destinationOffset = 0;
        break;
    case RowKind::reference:
        request.destinationOffset = referenceOf(target) + (place == DropPlace::below ? 1 : 0);
        break;
    case RowKind::addHere:
        request.destinationOffset = target->parent() ? target->parent()->rowCount() : 0;
        break;
    case RowKind::emptyNote:
        return std::nullopt;
    }
    return request;
}

void PlaybookOutlineSectionTree::applyMove(const PlaybookOutlineMoveRequest& request)
{
    if (request.kind == PlaybookOutlineMoveRequest::Kind::sections) {
        m_editor.moveSections(m_chapter.id, {request.sourceOffset}, request.destinationOffset);
        return;
    }
    if (request.sectionIndex >= m_chapter.sections.size())
        return;
    const PlaybookExportSection& section = m_chapter.sections[request.sectionIndex];
    m_editor.moveReferences(m_chapter.id, section.id, {request.sourceOffset},
                            std::min<int>(request.destinationOffset, section.references.size()));
}

bool PlaybookOutlineSectionTree::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Qt gives a row's button the focus when the current row comes onto it.
    if (cellWidgetStaysUnfocused(*this, index, trigger))
        return false;
    return QTreeView::edit(index, trigger, event);
}

void PlaybookOutlineSectionTree::dropEvent(QDropEvent* event)
{
    // The rows are rebuilt from the document; Qt must not move them.
    const QStandardItem* target = rowAt(event->position().toPoint());
    DropPlace place = DropPlace::on;
    switch (dropIndicatorPosition()) {
    case QAbstractItemView::AboveItem:
        place = DropPlace::above;
        break;
    case QAbstractItemView::BelowItem:
        place = DropPlace::below;
        break;
    case QAbstractItemView::OnViewport:
        place = DropPlace::emptyArea;
        break;
    case QAbstractItemView::OnItem:
        break;
    }
    const QModelIndexList selected = selectionModel()->selectedRows();
    const QStandardItem* source =
        m_rows->itemFromIndex(selected.value(0, currentIndex().siblingAtColumn(0)));
    const auto request = moveRequestFor(source, target, place, int(m_chapter.sections.size()));
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (request)
        QMetaObject::invokeMethod(
            this, [this, move = *request] { applyMove(move); }, Qt::QueuedConnection);
}

QMenu* PlaybookOutlineSectionTree::makeSectionMenu(int sectionIndex, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    if (sectionIndex >= m_chapter.sections.size())
        return menu;
    const QUuid chapterId = m_chapter.id;
    const PlaybookExportSection section = m_chapter.sections[sectionIndex];
    menu->addAction(
        localizedAppString(QStringLiteral("diagram.renombrar")), this,
        [this, chapterId, section] { m_editor.presentRenameSection(chapterId, section); });
    menu->addAction(localizedAppString(QStringLiteral("diagram.anadir.jugadas.aqui")), this,
                    [this, chapterId, id = section.id] { m_editor.addPlaysHere(chapterId, id); });
    menu->addSeparator();
    QAction* remove =
        menu->addAction(localizedAppString(QStringLiteral("diagram.eliminar.seccion")));
    remove->setObjectName(QStringLiteral("organizeDeleteSection"));
    connect(remove, &QAction::triggered, this, [this, chapterId, section] {
        confirmOutlineDeletion(
            localizedAppFormat(QStringLiteral("diagram.eliminar.seccion.confirm.fmt"),
                               {section.name}),
            section.references.size(), this,
            [this, chapterId, id = section.id] { m_editor.deleteSection(chapterId, id); });
    });
    return menu;
}

QMenu* PlaybookOutlineSectionTree::makeReferenceMenu(int sectionIndex, int referenceIndex,
                                                     QWidget* parent)
{
    auto* menu = new QMenu(parent);
    if (sectionIndex >= m_chapter.sections.size() ||
        referenceIndex >= m_chapter.sections[sectionIndex].references.size())
        return menu;
    const QUuid chapterId = m_chapter.id;
    const PlaybookExportSection holder = m_chapter.sections[sectionIndex];
    const PlaybookExportPlayReference reference = holder.references[referenceIndex];
    QMenu* move = menu->addMenu(localizedAppString(QStringLiteral("diagram.mover.a.seccion")));
    for (int index = 0; index < m_chapter.sections.size(); ++index) {
        const PlaybookExportSection& section = m_chapter.sections[index];
        QAction* action = move->addAction(section.name, this, [=, this] {
            m_editor.moveReference(chapterId, reference, section.id);
        });
        if (index == sectionIndex)
            action->setIcon(uiSymbolIcon(QStringLiteral("checkmark")));
    }
    menu->addSeparator();
    QAction* remove =
        menu->addAction(localizedAppString(QStringLiteral("diagram.quitar.del.bloque")));
    connect(remove, &QAction::triggered, this,
            [=, this] { m_editor.removeReferenceFromBlock(chapterId, holder.id, reference); });
    return menu;
}

QStandardItem* PlaybookOutlineSectionTree::rowAt(const QPoint& position) const
{
    const QModelIndex at = indexAt(position);
    return at.isValid() ? m_rows->itemFromIndex(at.siblingAtColumn(0)) : nullptr;
}

void PlaybookOutlineSectionTree::showContextMenu(const QPoint& position)
{
    const QStandardItem* item = rowAt(position);
    if (!item)
        return;
    QMenu* menu = nullptr;
    if (kindOf(item) == RowKind::section)
        menu = makeSectionMenu(sectionOf(item), this);
    else if (kindOf(item) == RowKind::reference)
        menu = makeReferenceMenu(sectionOf(item), referenceOf(item), this);
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(viewport()->mapToGlobal(position));
}
