#include "buttonpanel/ButtonPanelPickerFooter.h"
#include "buttonpanel/ButtonPanelDesignParts.h"

#include "buttonpanel/ButtonPanelPickerSessionMemory.h"
#include "model/HexColor.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSystemsTitle = QStringLiteral("marking.sistemas");
const QString kPlayersTitle = QStringLiteral("marking.jugadores.2");
const QString kSystemsColor = QStringLiteral("#FF9500");
const QString kPlayersColor = QStringLiteral("#5856D6");
constexpr int kNamesPerList = 3;

// A bordered small button tinted with its colour; the count badge is drawn in its label.
class FooterButton final : public QPushButton {
public:
    FooterButton(const QString& title, const QColor& color, QWidget* parent)
        : QPushButton(parent), m_title(title), m_color(color)
    {
        QFont font = uiFont(UiTextStyle::subheadline);
        font.setWeight(QFont::Medium);
        setFont(font);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title);
    }

    void setCount(qsizetype count)
    {
        m_count = count;
        updateGeometry();
        update();
    }
    qsizetype count() const { return m_count; }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        int width = 12 + metrics.horizontalAdvance(m_title) + 12;
        if (m_count > 0)
            width += 6 + badgeSize().width();
        return {width, std::max(24, metrics.height() + 8)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = m_color;
        fill.setAlphaF(isDown() ? 0.28f : 0.16f);
        painter.setBrush(fill);
        painter.setPen(QPen(m_color, 1));
        painter.drawRoundedRect(area, 6, 6);
        painter.setFont(font());
        painter.setPen(uiColor(UiColor::primary));
        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(m_title);
        const int total = textWidth + (m_count > 0 ? 6 + badgeSize().width() : 0);
        int x = (width() - total) / 2;
        painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignVCenter, m_title);
        if (m_count <= 0)
            return;
        x += textWidth + 6;
        const QSize badge = badgeSize();
        const QRectF pill(x, (height() - badge.height()) / 2.0, badge.width(), badge.height());
        QPainterPath capsule;
        capsule.addRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        painter.fillPath(capsule, m_color);
        painter.setFont(badgeFont());
        painter.setPen(Qt::white);
        painter.drawText(pill, Qt::AlignCenter, QString::number(m_count));
    }

private:
    static QFont badgeFont()
    {
        QFont font = uiFont(UiTextStyle::caption);
        font.setWeight(QFont::DemiBold);
        return font;
    }
    QSize badgeSize() const
    {
        const QFontMetrics metrics(badgeFont());
        return {metrics.horizontalAdvance(QString::number(m_count)) + 12, metrics.height() + 4};
    }

    QString m_title;
    QColor m_color;
    qsizetype m_count = 0;
};

} // namespace

ButtonPanelPickerFooter::ButtonPanelPickerFooter(ButtonPanelPickerSessionMemory& memory,
                                                 std::function<void()> onOpenSystems,
                                                 std::function<void()> onOpenPlayers,
                                                 QWidget* parent)
    : QWidget(parent), m_memory(memory)
{
    setObjectName(QStringLiteral("buttonPanelPickerFooter"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget* divider = makeSeparatorLine(this);
    column->addWidget(divider);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(10);
    m_systems = new FooterButton(localizedIfKey(kSystemsTitle), colorFromHex(kSystemsColor), this);
    m_systems->setObjectName(QStringLiteral("footerSystemsButton"));
    connect(m_systems, &QPushButton::clicked, this, [onOpenSystems] {
        if (onOpenSystems)
            onOpenSystems();
    });
    row->addWidget(m_systems);
    m_players = new FooterButton(localizedIfKey(kPlayersTitle), colorFromHex(kPlayersColor), this);
    m_players->setObjectName(QStringLiteral("footerPlayersButton"));
    connect(m_players, &QPushButton::clicked, this, [onOpenPlayers] {
        if (onOpenPlayers)
            onOpenPlayers();
    });
    row->addWidget(m_players);
    row->addSpacing(8);
    row->addStretch();
    m_summary =
        makeStyledLabel({}, uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), true, this);
    m_summary->setObjectName(QStringLiteral("footerSummary"));
    m_summary->setMaximumWidth(220);
    m_summary->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_summary, 0, Qt::AlignRight);
    column->addLayout(row);

    connect(&m_memory, &ButtonPanelPickerSessionMemory::usedSystemsChanged, this,
            &ButtonPanelPickerFooter::refresh);
    connect(&m_memory, &ButtonPanelPickerSessionMemory::usedPlayersChanged, this,
            &ButtonPanelPickerFooter::refresh);
    refresh();
}

QString ButtonPanelPickerFooter::summaryText(const QList<DynamicPaletteEntry>& systems,
                                             const QList<DynamicPaletteEntry>& players)
{
    QStringList names;
    for (qsizetype i = 0; i < std::min<qsizetype>(kNamesPerList, systems.size()); ++i)
        names << systems[i].displayName;
    for (qsizetype i = 0; i < std::min<qsizetype>(kNamesPerList, players.size()); ++i)
        names << players[i].displayName;
    if (names.isEmpty())
        return {};
    QString text = names.join(QStringLiteral(" · "));
    if (names.size() < systems.size() + players.size())
        text += QStringLiteral(" · …");
    return text;
}

QString ButtonPanelPickerFooter::buttonToolTip(const QString& shownTitle, qsizetype count)
{
    if (count == 0)
        return formatLocalized(localizedAppString(QStringLiteral("Abrir %@")),
                               {shownTitle.toLower()});
    return localizedAppFormat(QStringLiteral("%lld usados en este partido — abrir lista"),
                              {qint64(count)});
}

qsizetype ButtonPanelPickerFooter::systemsCount() const
{
    return static_cast<FooterButton*>(m_systems)->count();
}

qsizetype ButtonPanelPickerFooter::playersCount() const
{
    return static_cast<FooterButton*>(m_players)->count();
}

void ButtonPanelPickerFooter::refresh()
{
    const qsizetype systems = m_memory.usedSystems().size();
    const qsizetype players = m_memory.usedPlayers().size();
    static_cast<FooterButton*>(m_systems)->setCount(systems);
    static_cast<FooterButton*>(m_players)->setCount(players);
    m_systems->setToolTip(buttonToolTip(localizedIfKey(kSystemsTitle), systems));
    m_players->setToolTip(buttonToolTip(localizedIfKey(kPlayersTitle), players));
    const QString summary = summaryText(m_memory.usedSystems(), m_memory.usedPlayers());
    m_summary->setText(summary);
    m_summary->setVisible(!summary.isEmpty());
}

void ButtonPanelPickerFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), uiColor(UiColor::controlBackground));
}
