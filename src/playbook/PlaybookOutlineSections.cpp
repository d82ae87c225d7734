#include "playbook/PlaybookOutlineSections.h"

#include "diagram/mode/DiagramDeleteConfirmation.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "playbook/PlaybookOutlineEditor.h"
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

PlayDiagramThumbnailStyle PlaybookOutlineThumbnails::styleOf(const PlaybookDocument& displayDocument,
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

RowKind kindOf(const QTreeWidgetItem* item)
{
    return RowKind(item->data(0, PlaybookOutlineSectionTree::kindRole).toInt());
}

int sectionOf(const QTreeWidgetItem* item)
{
    return item->data(0, PlaybookOutlineSectionTree::sectionRole).toInt();
}

int referenceOf(const QTreeWidgetItem* item)
{
    return item->data(0, PlaybookOutlineSectionTree::referenceRole).toInt();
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
    : QTreeWidget(parent), m_editor(editor), m_thumbnails(thumbnails)
{
    setObjectName(QStringLiteral("organizeSectionList"));
    setAccessibleName(localizedAppString(QStringLiteral("diagram.secciones")));
    setItemDelegate(new PlaybookOutlineHandleDelegate(this));
    setColumnCount(3);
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
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            &PlaybookOutlineSectionTree::showContextMenu);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (kindOf(item) != RowKind::section)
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

void setForegroundOrDefault(QTreeWidgetItem* item, int column, std::optional<UiColor> color)
{
    item->setData(column, Qt::ForegroundRole,
                  color ? QVariant(QBrush(uiColor(*color))) : QVariant());
}

} // namespace

void PlaybookOutlineSectionTree::showChapter(const PlaybookExportChapter& chapter,
                                             const PlaybookDocument& document)
{
    const bool inPlace = m_shown && topLevelItemCount() == chapter.sections.size() &&
                         sameRows(m_chapter, chapter);
    m_chapter = chapter;
    m_document = document;
    m_shown = true;
    m_canAddPlays = !m_editor.filteredPlaysWithSteps().isEmpty();
    if (inPlace) {
        // An edit that keeps the rows changes only the texts and icons that differ.
        for (int index = 0; index < chapter.sections.size(); ++index)
            fillSectionRows(topLevelItem(index), chapter.sections[index]);
        return;
    }
    clear();
    for (int index = 0; index < chapter.sections.size(); ++index)
        addSectionRows(index, chapter.sections[index]);
    expandAll();
}

void PlaybookOutlineSectionTree::addSectionRows(int index, const PlaybookExportSection& section)
{
    auto* header = new QTreeWidgetItem(this);
    header->setData(0, kindRole, int(RowKind::section));
    header->setData(0, sectionRole, index);
    // Selectable, as the view drags only selected rows.
    header->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                     Qt::ItemIsDropEnabled);
    QFont font = uiFont(UiTextStyle::headline);
    font.setBold(true);
    header->setFont(0, font);
    header->setForeground(1, uiColor(UiColor::secondary));
    auto* options = new QToolButton(this);
    options->setObjectName(QStringLiteral("organizeSectionOptions"));
    options->setIcon(uiSymbolIcon(QStringLiteral("ellipsis.circle")));
    if (options->icon().isNull())
        options->setText(QStringLiteral("…"));
    options->setAutoRaise(true);
    const QString help = localizedAppString(QStringLiteral("diagram.opciones.de.la.seccion"));
    options->setToolTip(help);
    options->setAccessibleName(help);
    connect(options, &QToolButton::clicked, this, [this, options, index] {
        QMenu* menu = makeSectionMenu(index, options);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(options->mapToGlobal(QPoint(0, options->height())));
    });
    setItemWidget(header, 2, options);

    const QString dragHelp = localizedAppString(QStringLiteral("diagram.arrastra.para.reordenar"));
    if (section.references.isEmpty()) {
        auto* note = new QTreeWidgetItem(header);
        note->setData(0, kindRole, int(RowKind::emptyNote));
        note->setData(0, sectionRole, index);
        note->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
        note->setText(0, localizedAppString(
                             QStringLiteral("diagram.sin.jugadas.usa.anadir.aqui.o.arrastra.desde.otr")));
        note->setFont(0, uiFont(UiTextStyle::caption));
        note->setForeground(0, uiColor(UiColor::secondary));
    }
    for (int position = 0; position < section.references.size(); ++position) {
        auto* row = new QTreeWidgetItem(header);
        row->setData(0, kindRole, int(RowKind::reference));
        row->setData(0, sectionRole, index);
        row->setData(0, referenceRole, position);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled |
                      Qt::ItemIsDropEnabled);
        row->setToolTip(0, dragHelp);
    }
    auto* addHere = new QTreeWidgetItem(header);
    addHere->setData(0, kindRole, int(RowKind::addHere));
    addHere->setData(0, sectionRole, index);
    addHere->setFlags(Qt::ItemIsEnabled | Qt::ItemIsDropEnabled);
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("organizeAddHere"));
    button->setText(localizedAppString(QStringLiteral("diagram.anadir.aqui")));
    button->setIcon(uiSymbolIcon(QStringLiteral("plus")));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    const QUuid chapterId = m_chapter.id;
    const QUuid sectionId = section.id;
    connect(button, &QToolButton::clicked, this,
            [this, chapterId, sectionId] { m_editor.addPlaysHere(chapterId, sectionId); });
    setItemWidget(addHere, 0, button);
    fillSectionRows(header, section);
}

void PlaybookOutlineSectionTree::fillSectionRows(QTreeWidgetItem* header,
                                                 const PlaybookExportSection& section)
{
    header->setText(0, section.name);
    const auto& target = m_editor.insertionTarget();
    const bool targeted =
        target && target->chapterId == m_chapter.id && target->sectionId == section.id;
    setForegroundOrDefault(header, 0, targeted ? std::optional(UiColor::accent) : std::nullopt);
    header->setText(1, QLocale().toString(section.references.size()));

    const int first = section.references.isEmpty() ? 1 : 0;
    const PlayDiagramThumbnailStyle style =
        PlaybookOutlineThumbnails::styleOf(m_document, m_document);
    for (int position = 0; position < section.references.size(); ++position) {
        QTreeWidgetItem* row = header->child(first + position);
        const std::optional<Play> play =
            m_editor.resolvePlay(section.references[position].playId);
        QIcon icon;
        if (!play) {
            row->setText(0, localizedAppString(QStringLiteral("diagram.jugada.eliminada")));
            setForegroundOrDefault(row, 0, UiColor::secondary);
        } else {
            row->setText(0, play->name + u'\n' +
                                localizedAppFormat(QStringLiteral("diagram.n.cuadros.fmt"),
                                                   {qint64(play->steps.size())}));
            setForegroundOrDefault(row, 0, std::nullopt);
            if (m_editor.showThumbnails() && !play->steps.isEmpty())
                icon = m_thumbnails.icon(*play, style, 0.28);
        }
        // The same drawing keeps its key: the row is left alone.
        if (row->icon(0).cacheKey() != icon.cacheKey())
            row->setIcon(0, icon);
    }
    QTreeWidgetItem* addHere = header->child(header->childCount() - 1);
    if (auto* button = itemWidget(addHere, 0))
        button->setEnabled(m_canAddPlays);
}

std::optional<PlaybookOutlineMoveRequest>
PlaybookOutlineSectionTree::moveRequestFor(const QTreeWidgetItem* source,
                                           const QTreeWidgetItem* target,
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
        request.destinationOffset =
            referenceOf(target) + (place == DropPlace::below ? 1 : 0);
        break;
    case RowKind::addHere:
        request.destinationOffset = target->parent() ? target->parent()->childCount() : 0;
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

void PlaybookOutlineSectionTree::dropEvent(QDropEvent* event)
{
    // The rows are rebuilt from the document; Qt must not move them.
    const QTreeWidgetItem* target = itemAt(event->position().toPoint());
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
    const auto request =
        moveRequestFor(selectedItems().value(0, currentItem()), target, place,
                       int(m_chapter.sections.size()));
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (request)
        QMetaObject::invokeMethod(this, [this, move = *request] { applyMove(move); },
                                  Qt::QueuedConnection);
}

QMenu* PlaybookOutlineSectionTree::makeSectionMenu(int sectionIndex, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    if (sectionIndex >= m_chapter.sections.size())
        return menu;
    const QUuid chapterId = m_chapter.id;
    const PlaybookExportSection section = m_chapter.sections[sectionIndex];
    menu->addAction(localizedAppString(QStringLiteral("diagram.renombrar")), this,
                    [this, chapterId, section] { m_editor.presentRenameSection(chapterId, section); });
    menu->addAction(localizedAppString(QStringLiteral("diagram.anadir.jugadas.aqui")), this,
                    [this, chapterId, id = section.id] { m_editor.addPlaysHere(chapterId, id); });
    menu->addSeparator();
    QAction* remove = menu->addAction(localizedAppString(QStringLiteral("diagram.eliminar.seccion")));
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
    QAction* remove = menu->addAction(localizedAppString(QStringLiteral("diagram.quitar.del.bloque")));
    connect(remove, &QAction::triggered, this, [=, this] {
        m_editor.removeReferenceFromBlock(chapterId, holder.id, reference);
    });
    return menu;
}

void PlaybookOutlineSectionTree::showContextMenu(const QPoint& position)
{
    const QTreeWidgetItem* item = itemAt(position);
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
