#include "ui/ModalManageableRow.h"

#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kMenuSide = 28;
constexpr int kSpacing = 8;

int lineHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}
} // namespace

int manageableRowHeight(bool hasSubtitle)
{
    int text = lineHeight(uiFont(UiTextStyle::subheadline));
    if (hasSubtitle)
        text += 2 + lineHeight(uiFont(UiTextStyle::caption));
    return std::max(text, 20) + 16;
}

QRect manageableRowMenuRect(const QRect& row)
{
    return QRect(row.right() + 1 - kMenuSide, row.center().y() - kMenuSide / 2 + 1, kMenuSide,
                 kMenuSide);
}

QRect manageableRowSelectRect(const QRect& row, bool hasMenu)
{
    return hasMenu ? row.adjusted(0, 0, -(kMenuSide + kSpacing), 0) : row;
}

void paintManageableRow(QPainter& painter, const QRect& row, const ManageableRowContent& content,
                        const QPalette& palette, bool menuHovered)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = uiColor(UiColor::accent, palette);
    const QColor secondary = uiColor(UiColor::secondary, palette);
    const QRect select = manageableRowSelectRect(row, content.hasMenu);
    QPainterPath card;
    card.addRoundedRect(QRectF(select), 10, 10);
    painter.fillPath(card, content.isSelected ? uiColorWithOpacity(accent, 0.1)
                                              : uiColor(UiColor::controlBackground, palette));
    if (content.isSelected) {
        QPainterPath edge;
        edge.addRoundedRect(QRectF(select).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        painter.setPen(QPen(uiColorWithOpacity(accent, 0.2), 1));
        painter.drawPath(edge);
    }
    const QRect inner = select.adjusted(12, 8, -12, -8);
    const QRectF icon(inner.left(), inner.center().y() - 8 + 1, 20, 16);
    uiPaintSymbol(painter, icon,
                  content.isSelected ? QStringLiteral("checkmark.circle.fill")
                                     : QStringLiteral("circle"),
                  content.isSelected ? accent : secondary);
    const int textLeft = inner.left() + 20 + 12;
    const int textWidth = std::max(0, inner.right() + 1 - textLeft);
    const QFont titleFont = uiFont(UiTextStyle::subheadline);
    const QFont subtitleFont = uiFont(UiTextStyle::caption);
    const int titleHeight = lineHeight(titleFont);
    const int subtitleHeight = content.subtitle ? 2 + lineHeight(subtitleFont) : 0;
    int y = inner.center().y() + 1 - (titleHeight + subtitleHeight) / 2;
    painter.setFont(titleFont);
    painter.setPen(uiColor(UiColor::primary, palette));
    painter.drawText(QRect(textLeft, y, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(titleFont).elidedText(content.title, Qt::ElideMiddle, textWidth));
    if (content.subtitle) {
        y += titleHeight + 2;
        painter.setFont(subtitleFont);
        painter.setPen(secondary);
        painter.drawText(
            QRect(textLeft, y, textWidth, subtitleHeight - 2), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(subtitleFont).elidedText(*content.subtitle, Qt::ElideRight, textWidth));
    }
    if (content.hasMenu) {
        const QRect menu = manageableRowMenuRect(row);
        if (menuHovered) {
            QPainterPath hover;
            hover.addRoundedRect(QRectF(menu), 6, 6);
            painter.fillPath(hover, uiColor(UiColor::separator, palette));
        }
        const double side = uiTextStylePixelSize(UiTextStyle::title3) + 2;
        uiPaintSymbol(
            painter,
            QRectF(menu.center().x() - side / 2 + 1, menu.center().y() - side / 2 + 1, side, side),
            QStringLiteral("ellipsis.circle"), secondary);
    }
    painter.restore();
}

void populateManageableRowMenu(QMenu& menu, const ManageableRowActions& actions)
{
    const auto add = [&](const std::function<void()>& action, const char* key, const char* symbol,
                         const char* name) {
        if (!action)
            return;
        QAction* entry = menu.addAction(uiSymbolIcon(QString::fromLatin1(symbol)),
                                        localizedIfKey(QString::fromLatin1(key)));
        entry->setObjectName(QString::fromLatin1(name));
        QObject::connect(entry, &QAction::triggered, &menu, [action] { action(); });
    };
    add(actions.onEdit, "app.editar", "pencil", "rowEditAction");
    add(actions.onRename, "app.renombrar", "character.cursor.ibeam", "rowRenameAction");
    add(actions.onDuplicate, "app.duplicar", "plus.square.on.square", "rowDuplicateAction");
    if (actions.onDelete && (actions.onEdit || actions.onRename || actions.onDuplicate))
        menu.addSeparator();
    if (actions.onDelete) {
        add(actions.onDelete, "app.eliminar", "trash", "rowDeleteAction");
        // The destructive entry reads red.
        QAction* entry = menu.actions().constLast();
        entry->setIcon(QIcon(uiSymbolPixmap(QStringLiteral("trash"), 16, uiSystemRed())));
        entry->setProperty("destructive", true);
    }
}

ModalManageableRow::ModalManageableRow(const QString& title, const std::optional<QString>& subtitle,
                                       bool isSelected, std::function<void()> onSelect,
                                       ManageableRowActions actions, QWidget* parent)
    : QWidget(parent), m_onSelect(std::move(onSelect)), m_actions(std::move(actions))
{
    m_content.title = localizedIfKey(title);
    if (subtitle)
        m_content.subtitle = localizedIfKey(*subtitle);
    m_content.isSelected = isSelected;
    m_content.hasMenu = m_actions.hasAny();
    setAccessibleName(m_content.title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ModalManageableRow::setSelected(bool selected)
{
    m_content.isSelected = selected;
    update();
}

QSize ModalManageableRow::sizeHint() const
{
    return QSize(240, manageableRowHeight(m_content.subtitle.has_value()));
}

void ModalManageableRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintManageableRow(painter, rect(), m_content, palette());
}

QMenu* ModalManageableRow::openMenu()
{
    if (!m_content.hasMenu)
        return nullptr;
    if (!m_menu) {
        m_menu = new QMenu(this);
        m_menu->setObjectName(QStringLiteral("manageableRowMenu"));
        m_menu->setAttribute(Qt::WA_DeleteOnClose);
        populateManageableRowMenu(*m_menu, m_actions);
    }
    m_menu->popup(mapToGlobal(manageableRowMenuRect(rect()).bottomLeft()));
    return m_menu;
}

void ModalManageableRow::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    m_pressedInSelect = event->button() == Qt::LeftButton &&
                        manageableRowSelectRect(rect(), m_content.hasMenu).contains(point);
    if (event->button() == Qt::LeftButton && m_content.hasMenu &&
        manageableRowMenuRect(rect()).contains(point))
        openMenu();
}

void ModalManageableRow::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside =
        manageableRowSelectRect(rect(), m_content.hasMenu).contains(event->position().toPoint());
    if (m_pressedInSelect && inside && m_onSelect)
        m_onSelect();
    m_pressedInSelect = false;
}
