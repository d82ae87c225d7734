#include "ui/ModalCards.h"

#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// An option card is a button to a screen reader: its title, its subtitle, and a press action
// that does what a click does.
class ModalOptionCardAccessible : public QAccessibleWidget {
public:
    explicit ModalOptionCardAccessible(ModalOptionCard* card)
        : QAccessibleWidget(card, QAccessible::Button)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (!card()->isOptionEnabled())
            state.disabled = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return card()->subtitle();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (card()->isOptionEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        if (name == pressAction())
            card()->press();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    ModalOptionCard* card() const { return static_cast<ModalOptionCard*>(widget()); }
};

QAccessibleInterface* optionCardAccessibleFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("ModalOptionCard") && object && object->isWidgetType())
        return new ModalOptionCardAccessible(static_cast<ModalOptionCard*>(object));
    return nullptr;
}

QVBoxLayout* textColumn(int spacing)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

bool isActivationKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
           event->key() == Qt::Key_Enter;
}

} // namespace

ModalCardFrame::ModalCardFrame(double radius, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_background(uiColor(UiColor::controlBackground))
{
}

void ModalCardFrame::setBackground(const QColor& color)
{
    m_background = color;
    update();
}

void ModalCardFrame::setOutline(const QColor& color)
{
    m_outline = color;
    update();
}

void ModalCardFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    uiFillRoundedRect(painter, rect(), qRound(m_radius), m_background);
    if (m_outline.alpha() > 0) {
        QPainterPath edge;
        edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
        painter.setPen(QPen(m_outline, 1));
        painter.drawPath(edge);
    }
}

ModalInfoRow::ModalInfoRow(const QString& title, const QString& subtitle,
                           const QString& systemImage, const QColor& iconColor, QWidget* parent)
    : ModalCardFrame(10, parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(new UiSymbolView(systemImage, iconColor, 16, 20, this));
    auto* texts = textColumn(2);
    texts->addWidget(makeStyledLabel(localizedIfKey(title), uiFont(UiTextStyle::subheadline),
                                     uiColor(UiColor::primary)));
    texts->addWidget(makeStyledLabel(localizedIfKey(subtitle), uiFont(UiTextStyle::caption),
                                     uiColor(UiColor::secondary)));
    row->addLayout(texts);
    row->addStretch(1);
}

ModalSummaryLabels::ModalSummaryLabels(const QList<ModalSummaryLabel>& labels, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    const QColor secondary = uiColor(UiColor::secondary);
    for (const ModalSummaryLabel& label : labels) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(4);
        pair->addWidget(new UiSymbolView(label.systemImage, secondary, 11, 0, this));
        pair->addWidget(
            makeStyledLabel(localizedIfKey(label.text), uiFont(UiTextStyle::caption), secondary));
        row->addLayout(pair);
    }
    if (labels.isEmpty())
        setFixedSize(0, 0);
}

ModalSelectableRow::ModalSelectableRow(const QString& title, const std::optional<QString>& subtitle,
                                       bool isSelected, std::function<void()> action,
                                       QWidget* parent)
    : ModalCardFrame(10, parent), m_action(std::move(action))
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(localizedIfKey(title));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    m_icon = new UiSymbolView(QStringLiteral("circle"), uiColor(UiColor::secondary), 16, 20, this);
    row->addWidget(m_icon);
    auto* texts = textColumn(2);
    m_title = new ElidedLabel(localizedIfKey(title), Qt::ElideMiddle, this);
    m_title->setFont(uiFont(UiTextStyle::subheadline));
    texts->addWidget(m_title);
    if (subtitle) {
        m_subtitle = makeStyledLabel(localizedIfKey(*subtitle), uiFont(UiTextStyle::caption),
                                     uiColor(UiColor::secondary), true);
        texts->addWidget(m_subtitle);
    }
    row->addLayout(texts, 1);
    setSelected(isSelected);
}

void ModalSelectableRow::setSelected(bool selected)
{
    m_selected = selected;
    const QColor accent = uiColor(UiColor::accent);
    m_icon->setSymbol(selected ? QStringLiteral("checkmark.circle.fill")
                               : QStringLiteral("circle"));
    m_icon->setColor(selected ? accent : uiColor(UiColor::secondary));
    setBackground(selected ? uiColorWithOpacity(accent, 0.1) : uiColor(UiColor::controlBackground));
    setOutline(selected ? uiColorWithOpacity(accent, 0.2) : QColor(Qt::transparent));
}

void ModalSelectableRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_action)
        m_action();
}

void ModalSelectableRow::keyPressEvent(QKeyEvent* event)
{
    if (isActivationKey(event) && m_action)
        m_action();
    else
        QWidget::keyPressEvent(event);
}

ModalOptionCard::ModalOptionCard(const QString& title, const QString& subtitle,
                                 const QString& systemImage, bool isEnabled,
                                 std::function<void()> action, QWidget* parent)
    : ModalCardFrame(10, parent), m_enabled(isEnabled), m_action(std::move(action)),
      m_subtitle(localizedIfKey(subtitle))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(optionCardAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(isEnabled ? Qt::StrongFocus : Qt::NoFocus);
    setAccessibleName(localizedIfKey(title));
    const QColor accent = uiColor(UiColor::accent);
    const QColor secondary = uiColor(UiColor::secondary);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    m_icon = new UiSymbolView(systemImage, isEnabled ? accent : secondary,
                              uiTextStylePixelSize(UiTextStyle::title3) + 2, 24, this);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    auto* texts = textColumn(4);
    m_title = makeStyledLabel(localizedIfKey(title), uiFont(UiTextStyle::headline),
                              isEnabled ? uiColor(UiColor::primary) : secondary);
    texts->addWidget(m_title);
    texts->addWidget(
        makeStyledLabel(m_subtitle, uiFont(UiTextStyle::caption), secondary, true));
    row->addLayout(texts, 1);
    row->addWidget(
        new UiSymbolView(QStringLiteral("chevron.right"), uiColor(UiColor::tertiary), 10, 0, this),
        0, Qt::AlignTop);
    setOutline(isEnabled ? uiColorWithOpacity(accent, 0.15) : QColor(Qt::transparent));
}

void ModalOptionCard::press()
{
    if (m_enabled && m_action)
        m_action();
}

void ModalOptionCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        press();
}

void ModalOptionCard::keyPressEvent(QKeyEvent* event)
{
    if (m_enabled && isActivationKey(event))
        press();
    else
        QWidget::keyPressEvent(event);
}
