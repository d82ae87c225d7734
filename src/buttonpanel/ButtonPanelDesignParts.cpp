#include "buttonpanel/ButtonPanelDesignParts.h"

#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void fillRounded(QWidget* widget, const QColor& fill, double radius,
                 const std::optional<QColor>& outline = std::nullopt)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(widget->rect()), radius, radius);
    painter.fillPath(shape, fill);
    if (outline) {
        QPainterPath edge;
        edge.addRoundedRect(QRectF(widget->rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter.setPen(QPen(*outline, 1));
        painter.drawPath(edge);
    }
}

bool isActivationKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
           event->key() == Qt::Key_Enter;
}

} // namespace

QWidget* makeSeparatorLine(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QStringLiteral("separatorLine"));
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, uiColor(UiColor::separator));
    line->setPalette(palette);
    return line;
}

ButtonPanelDesignGroupCard::ButtonPanelDesignGroupCard(const QString& title,
                                                       const std::optional<QString>& subtitle,
                                                       QWidget* parent)
    : ModalCardFrame(10, parent)
{
    setOutline(uiColorWithOpacity(uiColor(UiColor::primary), 0.08));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    QFont titleFont = uiFont(UiTextStyle::subheadline);
    titleFont.setWeight(QFont::DemiBold);
    m_title = makeStyledLabel(localizedIfKey(title), titleFont, uiColor(UiColor::primary), true);
    m_title->setObjectName(QStringLiteral("designCardTitle"));
    texts->addWidget(m_title);
    m_subtitle =
        makeStyledLabel({}, uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), true);
    m_subtitle->setObjectName(QStringLiteral("designCardSubtitle"));
    texts->addWidget(m_subtitle);
    column->addLayout(texts);
    m_content = new QVBoxLayout;
    m_content->setSpacing(8);
    column->addLayout(m_content);
    setSubtitle(subtitle);
}

void ButtonPanelDesignGroupCard::setSubtitle(const std::optional<QString>& subtitle)
{
    m_subtitle->setText(subtitle ? localizedIfKey(*subtitle) : QString());
    m_subtitle->setVisible(subtitle.has_value());
}

ButtonPanelDesignActionRow::ButtonPanelDesignActionRow(const QString& title,
                                                       const std::optional<QString>& subtitle,
                                                       const QString& systemImage, bool isEnabled,
                                                       std::function<void()> action,
                                                       QWidget* parent)
    : QWidget(parent), m_action(std::move(action))
{
    setEnabled(isEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(localizedIfKey(title));
    const QColor main = isEnabled ? uiColor(UiColor::primary) : uiColor(UiColor::secondary);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 9, 10, 9);
    row->setSpacing(10);
    row->addWidget(
        new UiSymbolView(systemImage, main, uiTextStylePixelSize(UiTextStyle::body), 22, this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QFont titleFont = uiFont(UiTextStyle::subheadline);
    titleFont.setWeight(QFont::Medium);
    texts->addWidget(makeStyledLabel(localizedIfKey(title), titleFont, main, true));
    if (subtitle)
        texts->addWidget(makeStyledLabel(localizedIfKey(*subtitle), uiFont(UiTextStyle::caption),
                                         uiColor(UiColor::secondary), true));
    row->addLayout(texts, 1);
    row->addWidget(
        new UiSymbolView(QStringLiteral("chevron.right"), uiColor(UiColor::tertiary), 9, 0, this));
}

void ButtonPanelDesignActionRow::trigger()
{
    if (isEnabled() && m_action)
        m_action();
}

void ButtonPanelDesignActionRow::paintEvent(QPaintEvent*)
{
    fillRounded(this,
                uiColorWithOpacity(uiColor(UiColor::windowBackground), isEnabled() ? 1.0 : 0.6), 8);
}

void ButtonPanelDesignActionRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        trigger();
}

void ButtonPanelDesignActionRow::keyPressEvent(QKeyEvent* event)
{
    if (isActivationKey(event))
        trigger();
    else
        QWidget::keyPressEvent(event);
}

void ButtonPanelDesignActionRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

ButtonPanelDesignTypeTile::ButtonPanelDesignTypeTile(const QString& systemImage,
                                                     const QString& caption,
                                                     std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_action(std::move(action))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(localizedIfKey(caption));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 12, 4, 12);
    column->setSpacing(6);
    column->addWidget(new UiSymbolView(systemImage, uiColor(UiColor::primary),
                                       uiTextStylePixelSize(UiTextStyle::title3), 0, this),
                      0, Qt::AlignHCenter);
    QFont captionFont = uiFont(UiTextStyle::caption);
    captionFont.setWeight(QFont::DemiBold);
    auto* label = makeStyledLabel(localizedIfKey(caption), captionFont, uiColor(UiColor::primary),
                                  true, this);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label);
}

void ButtonPanelDesignTypeTile::trigger()
{
    if (isEnabled() && m_action)
        m_action();
}

void ButtonPanelDesignTypeTile::paintEvent(QPaintEvent*)
{
    fillRounded(this, uiColor(UiColor::windowBackground), 8,
                uiColorWithOpacity(uiColor(UiColor::primary), 0.1));
}

void ButtonPanelDesignTypeTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        trigger();
}

void ButtonPanelDesignTypeTile::keyPressEvent(QKeyEvent* event)
{
    if (isActivationKey(event))
        trigger();
    else
        QWidget::keyPressEvent(event);
}

ButtonPanelSegmentedControl::ButtonPanelSegmentedControl(const QStringList& titles, int selected,
                                                         QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_group->setExclusive(true);
    for (int i = 0; i < titles.size(); ++i) {
        auto* segment = new QToolButton(this);
        segment->setText(localizedIfKey(titles[i]));
        segment->setCheckable(true);
        segment->setAutoRaise(false);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        segment->setObjectName(QStringLiteral("segment:%1").arg(i));
        m_group->addButton(segment, i);
        row->addWidget(segment);
        m_segments.append(segment);
    }
    setSelectedIndex(selected);
    connect(m_group, &QButtonGroup::idClicked, this,
            [this](int index) { emit selectionChanged(index); });
}

int ButtonPanelSegmentedControl::selectedIndex() const
{
    return m_group->checkedId();
}

void ButtonPanelSegmentedControl::setSelectedIndex(int index)
{
    if (QToolButton* segment = m_segments.value(index))
        segment->setChecked(true);
}

QToolButton* ButtonPanelSegmentedControl::segment(int index) const
{
    return m_segments.value(index);
}
