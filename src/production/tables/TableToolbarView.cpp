#include "production/tables/TableToolbarView.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "production/tables/ProductionTableColors.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace {

QString colorCss(const QColor& color)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF());
}

void addMenuItem(QMenu* menu, const QString& key, const QString& symbol,
                 const std::function<void()>& action)
{
    QAction* item = symbol.isEmpty()
                        ? menu->addAction(localizedAppString(key))
                        : menu->addAction(uiSymbolIcon(symbol), localizedAppString(key));
    item->setData(key);
    QObject::connect(item, &QAction::triggered, menu, [action] {
        if (action)
            action();
    });
}

} // namespace

ToolbarDivider::ToolbarDivider(QWidget* parent) : QFrame(parent)
{
    setFixedSize(1, 16);
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, uiColor(UiColor::separator, colors));
    setPalette(colors);
}

QToolButton* makeToolbarMenuButton(const QString& symbol, const QString& titleKey, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setIcon(uiSymbolIcon(symbol));
    button->setText(localizedAppString(titleKey));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    button->setFont(uiFont(UiTextStyle::subheadline));
    button->setMenu(new QMenu(button));
    return button;
}

TableToolbarView::TableToolbarView(const TableToolbarInputs& inputs, QWidget* parent)
    : QWidget(parent), m_inputs(inputs)
{
    setObjectName(QStringLiteral("quillmere.production.clipsToolbar"));
    setFixedHeight(37);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 1);
    rebuild();
}

void TableToolbarView::setInputs(const TableToolbarInputs& inputs)
{
    m_inputs = inputs;
    rebuild();
}

void TableToolbarView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), uiColor(UiColor::controlBackground, palette()));
    painter.fillRect(QRect(0, height() - 1, width(), 1), uiColor(UiColor::separator, palette()));
}

void TableToolbarView::rebuild()
{
    // The host may lay the bar out anew from inside one of its buttons' actions: the old row
    // leaves the bar at once and is deleted once that action has returned.
    if (m_row) {
        m_row->hide();
        m_row->setParent(nullptr);
        m_row->deleteLater();
    }
    m_row = new QWidget(this);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    layout()->addWidget(m_row);
    addBadge();
    addMenus();
    addActions();
    row->addStretch(1);
    addButton(QStringLiteral("export"), QStringLiteral("square.and.arrow.up"),
              QStringLiteral("production.exportar"),
              m_inputs.selectedItemsCount < 2
                  ? QStringLiteral("production.exportar.todos.clips.lista.activa")
                  : QString(),
              m_inputs.onExport);
    if (m_inputs.selectedItemsCount >= 2) {
        m_row->findChild<QToolButton*>(QStringLiteral("export"))
            ->setToolTip(
                localizedAppFormat(QStringLiteral("production.exportar.n.clips.marcados.fmt"),
                                   {m_inputs.selectedItemsCount}));
    }
    uiApplyTextColor(m_row->findChild<QToolButton*>(QStringLiteral("export")), uiSystemRed());
}

void TableToolbarView::addBadge()
{
    const bool marked = m_inputs.markedItemsCount >= 1;
    const bool selected = !marked && m_inputs.hasSelectedItems && m_inputs.selectedItemsCount >= 1;
    if (!marked && !selected)
        return;
    const QString text =
        marked ? productionMarkedCountText(m_inputs.markedItemsCount)
               : localizedAppFormat(m_inputs.selectedItemsCount == 1
                                        ? QStringLiteral("production.seleccionado.uno")
                                        : QStringLiteral("production.seleccionados.n"),
                                    {m_inputs.selectedItemsCount});
    QColor fill = marked ? productionAccentRed() : uiColor(UiColor::accent, palette());
    fill.setAlphaF(0.15f);
    const QColor ink = marked ? productionAccentRed() : uiColor(UiColor::tertiary, palette());
    auto* badge = new QLabel(text, m_row);
    badge->setObjectName(QStringLiteral("countBadge"));
    badge->setFont(uiFont(UiTextStyle::caption2));
    badge->setStyleSheet(QStringLiteral("QLabel { background: %1; color: %2; border-radius: 8px;"
                                        " padding: 2px 6px; }")
                             .arg(colorCss(fill), colorCss(ink)));
    badge->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    static_cast<QHBoxLayout*>(m_row->layout())->addWidget(badge, 0, Qt::AlignVCenter);
    auto* clear = new QToolButton(m_row);
    clear->setObjectName(QStringLiteral("clearMarks"));
    clear->setAutoRaise(true);
    clear->setIcon(QIcon(uiSymbolPixmap(QStringLiteral("xmark.circle.fill"), 12,
                                        uiColor(UiColor::secondary, palette()))));
    const QString tip = marked ? QStringLiteral("production.desmarcar.escape")
                               : QStringLiteral("production.deseleccionar.escape.o.d");
    clear->setToolTip(localizedIfKey(tip));
    clear->setAccessibleName(clear->toolTip());
    connect(clear, &QToolButton::clicked, this, [action = m_inputs.onDeselect] {
        if (action)
            action();
    });
    m_row->layout()->addWidget(clear);
    m_row->layout()->addWidget(new ToolbarDivider(m_row));
}

void TableToolbarView::addMenus()
{
    QToolButton* add = makeToolbarMenuButton(QStringLiteral("plus.circle"),
                                             QStringLiteral("production.anadir"), m_row);
    add->setObjectName(QStringLiteral("addMenu"));
    add->setToolTip(localizedIfKey(QStringLiteral("production.anadir.clips.portada.o.diagrama")));
    addMenuItem(add->menu(), QStringLiteral("production.clips.del.analisis"),
                QStringLiteral("timeline.selection"), m_inputs.onAddClipsFromProduction);
    addMenuItem(add->menu(), QStringLiteral("production.videos.externos"),
                QStringLiteral("video.badge.plus"), m_inputs.onAddExternalClips);
    add->menu()->addSeparator();
    addMenuItem(add->menu(), QStringLiteral("production.portada"), QStringLiteral("text.rectangle"),
                m_inputs.onAddTitleCard);
    addMenuItem(add->menu(), QStringLiteral("production.diagrama"), QStringLiteral("sportscourt"),
                m_inputs.onAddDiagramSlide);
    m_row->layout()->addWidget(add);

    if (m_inputs.onSelectAll) {
        QToolButton* select = makeToolbarMenuButton(
            QStringLiteral("checkmark.square"), QStringLiteral("production.seleccionar"), m_row);
        select->setObjectName(QStringLiteral("selectMenu"));
        select->setToolTip(localizedIfKey(
            QStringLiteral("production.marcar.todos.los.clips.visibles.o.quitar.marcas")));
        uiApplyTextColor(select, productionAccentRed());
        addMenuItem(select->menu(), QStringLiteral("production.seleccionar.todo"), {},
                    m_inputs.onSelectAll);
        addMenuItem(select->menu(), QStringLiteral("production.desmarcar.todo"), {},
                    m_inputs.onDeselect);
        m_row->layout()->addWidget(select);
    }
    if (m_inputs.onOrganizeByColor || m_inputs.onOrganizeAscending ||
        m_inputs.onOrganizeDescending) {
        QToolButton* organize = makeToolbarMenuButton(
            QStringLiteral("arrow.up.arrow.down"), QStringLiteral("production.organizar"), m_row);
        organize->setObjectName(QStringLiteral("organizeMenu"));
        organize->setToolTip(
            localizedIfKey(QStringLiteral("production.reordenar.por.color.de.fila.o.por.nombre")));
        const std::pair<QString, std::function<void()>> items[] = {
            {QStringLiteral("production.por.color"), m_inputs.onOrganizeByColor},
            {QStringLiteral("production.ascendente"), m_inputs.onOrganizeAscending},
            {QStringLiteral("production.descendente"), m_inputs.onOrganizeDescending},
        };
        for (const auto& [key, action] : items) {
            if (action)
                addMenuItem(organize->menu(), key, {}, action);
        }
        m_row->layout()->addWidget(organize);
    }
}

void TableToolbarView::addActions()
{
    const bool one = m_inputs.selectedItemsCount == 1;
    if (m_inputs.hasSelectedItems || m_inputs.hasCopiedItems)
        m_row->layout()->addWidget(new ToolbarDivider(m_row));
    if (m_inputs.hasSelectedItems) {
        addButton(QStringLiteral("duplicate"), QStringLiteral("plus.square.on.square"),
                  QStringLiteral("production.duplicar"),
                  one ? QStringLiteral("production.duplicar.elemento")
                      : QStringLiteral("production.duplicar.elementos.marcados"),
                  m_inputs.onDuplicateItem);
        addButton(QStringLiteral("copy"), QStringLiteral("doc.on.doc"),
                  QStringLiteral("production.copiar"),
                  one ? QStringLiteral("production.copiar.elemento")
                      : QStringLiteral("production.copiar.elementos.marcados"),
                  m_inputs.onCopyItems);
    }
    if (m_inputs.hasCopiedItems)
        addButton(QStringLiteral("paste"), QStringLiteral("doc.on.clipboard"),
                  QStringLiteral("production.pegar"),
                  QStringLiteral("production.pegar.en.esta.lista"), m_inputs.onPasteItems);
    if (!m_inputs.hasSelectedItems)
        return;
    addButton(QStringLiteral("edit"), QStringLiteral("pencil"), m_inputs.editButtonLabel,
              one ? QStringLiteral("production.editar.elemento.seleccionado.n")
                  : QStringLiteral("production.editar.clips.marcados"),
              m_inputs.onEditItem);
    m_row->layout()->addWidget(new ToolbarDivider(m_row));
    addButton(QStringLiteral("preview"), QStringLiteral("eye"), {},
              QStringLiteral("production.vista.previa.fila.activa"), m_inputs.onPreview);
    QToolButton* remove = addButton(QStringLiteral("delete"), QStringLiteral("trash"), {},
                                    one ? QStringLiteral("production.eliminar.clip.2")
                                        : QStringLiteral("production.eliminar.clips.marcados"),
                                    m_inputs.onDeleteItems);
    remove->setIcon(QIcon(uiSymbolPixmap(QStringLiteral("trash"), 16, uiSystemRed())));
}

QToolButton* TableToolbarView::addButton(const QString& objectName, const QString& symbol,
                                         const QString& titleKey, const QString& toolTipKey,
                                         const std::function<void()>& action)
{
    auto* button = new QToolButton(m_row);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    button->setIcon(uiSymbolIcon(symbol));
    button->setFont(uiFont(UiTextStyle::subheadline));
    if (titleKey.isEmpty()) {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        button->setText(localizedAppString(titleKey));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    if (!toolTipKey.isEmpty())
        button->setToolTip(localizedIfKey(toolTipKey));
    button->setAccessibleName(titleKey.isEmpty() ? button->toolTip() : button->text());
    connect(button, &QToolButton::clicked, this, [action] {
        if (action)
            action();
    });
    m_row->layout()->addWidget(button);
    return button;
}
