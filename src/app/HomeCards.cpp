#include "app/HomeCards.h"

#include "app/ShellSymbols.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kInset = 16;

QPushButton* makeButton(const QString& key, UiButtonLook look, QWidget* parent)
{
    auto* button = new QPushButton(localizedAppString(key), parent);
    applyButtonLook(button, look);
    return button;
}

// A name cut short only when the card is narrower than the name: the width it asks for leaves
// room for the fractional advance that eliding measures.
class NameLabel : public ElidedLabel {
public:
    using ElidedLabel::ElidedLabel;
    QSize sizeHint() const override { return ElidedLabel::sizeHint() + QSize(4, 0); }
};

} // namespace

QString homeDateText(const Date& date)
{
    const QString code = currentLanguageCode();
    const QLocale locale(code);
    const QDate day = date.toDateTime().toLocalTime().date();
    return locale.toString(day, code == QLatin1String("en") ? QStringLiteral("MMM d, yyyy")
                                                            : QStringLiteral("d MMM yyyy"));
}

// --- Badge ---------------------------------------------------------------------------------------

ChalkvaneOriginBadge::ChalkvaneOriginBadge(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chalkvaneOriginBadge"));
    const QString label = localizedAppString(QStringLiteral("app.importado.desde.ipad"));
    setToolTip(label);
    setAccessibleName(label);
}

QSize ChalkvaneOriginBadge::sizeHint() const
{
    const int side = int(uiTextStylePixelSize(UiTextStyle::caption)) + 4;
    return {side + 4, side};
}

void ChalkvaneOriginBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!paintShellSymbol(painter, rect(), QStringLiteral("ipad.and.arrow.forward"),
                          uiSystemRed())) {
        painter.setPen(uiSystemRed());
        painter.setFont(uiFont(UiTextStyle::caption));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("↗"));
    }
}

// --- Statistics ----------------------------------------------------------------------------------

StatCard::StatCard(const QString& title, int value, std::function<void()> action,
                   const QColor& backgroundFill, QWidget* parent)
    : QAbstractButton(parent), m_title(title), m_value(value), m_action(std::move(action)),
      m_fill(backgroundFill)
{
    setCursor(Qt::PointingHandCursor);
    setEnabled(bool(m_action));
    setAccessibleName(titleText());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

QString StatCard::titleText() const
{
    return isLocalizationKey(m_title) ? localizedAppString(m_title) : m_title;
}

void StatCard::setValue(int value)
{
    m_value = value;
    update();
}

void StatCard::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    update();
}

QSize StatCard::sizeHint() const
{
    QFont title = uiFont(UiTextStyle::title2);
    title.setWeight(QFont::DemiBold);
    const QFontMetrics titleMetrics(title);
    const QFontMetrics valueMetrics(uiFont(UiTextStyle::title3));
    const int height = titleMetrics.height() + 4 + valueMetrics.height() + 2 * kInset;
    return {titleMetrics.horizontalAdvance(titleText()) + 2 * kInset, std::max(80, height)};
}

QSize StatCard::minimumSizeHint() const
{
    return {80, sizeHint().height()};
}

void StatCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_fill;
    if (isDown())
        fill = fill.darker(130);
    uiFillRoundedRect(painter, rect(), 12, fill);
    QFont title = uiFont(UiTextStyle::title2);
    title.setWeight(QFont::DemiBold);
    const QFont valueFont = uiFont(UiTextStyle::title3);
    const int titleHeight = QFontMetrics(title).height();
    int valueHeight = QFontMetrics(valueFont).height();
    // A symbol in place of the number at the theme's sharpest size for one-colour symbols.
    if (!m_symbol.isEmpty())
        valueHeight = std::max(valueHeight, 22);
    const int top = (height() - titleHeight - 4 - valueHeight) / 2;
    painter.setFont(title);
    painter.setPen(Qt::white);
    const QRect titleRect(kInset, top, width() - 2 * kInset, titleHeight);
    painter.drawText(
        titleRect, Qt::AlignCenter,
        QFontMetrics(title).elidedText(titleText(), Qt::ElideRight, titleRect.width()));
    const QRect valueRect(kInset, top + titleHeight + 4, width() - 2 * kInset, valueHeight);
    if (!m_symbol.isEmpty() && uiPaintSymbol(painter, valueRect, m_symbol, uiSystemRed()))
        return;
    painter.setFont(valueFont);
    painter.setPen(uiSystemRed());
    painter.drawText(valueRect, Qt::AlignCenter, QString::number(qint64(m_value)));
}

StatsGrid::StatsGrid(const Actions& actions, QWidget* parent) : QWidget(parent)
{
    const QColor dark(0, 0, 0, int(0.7 * 255));
    QColor grey = QColor::fromRgbF(0.28f, 0.28f, 0.28f);
    grey.setAlphaF(0.92f);
    m_analyses = new StatCard(QStringLiteral("app.analisis"), 0, actions.onNewAnalysis, dark, this);
    m_buttonLayouts =
        new StatCard(QStringLiteral("app.botonera"), 0, actions.onOpenButtonLayout, dark, this);
    m_productions =
        new StatCard(QStringLiteral("app.produccion"), 0, actions.onOpenProduction, dark, this);
    m_playbooks =
        new StatCard(QStringLiteral("app.playbook"), 0, actions.onOpenDiagramMode, grey, this);
    m_analyses->setObjectName(QStringLiteral("statAnalyses"));
    m_buttonLayouts->setObjectName(QStringLiteral("statButtonLayouts"));
    m_productions->setObjectName(QStringLiteral("statProductions"));
    m_playbooks->setObjectName(QStringLiteral("statPlaybooks"));
    m_editor = new StatCard(QStringLiteral("app.editor.de.video"), 0, actions.onOpenEditor, dark,
                            this);
    m_editor->setObjectName(QStringLiteral("homeEditorCard"));
    m_editor->setSymbol(QStringLiteral("film"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(16);
    grid->addWidget(m_analyses, 0, 0);
    grid->addWidget(m_buttonLayouts, 0, 1);
    grid->addWidget(m_productions, 1, 0);
    grid->addWidget(m_playbooks, 1, 1);
    // Beside the two rows, as tall as both: the home keeps its height.
    grid->addWidget(m_editor, 0, 2, 2, 1);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
}

void StatsGrid::setCounts(int analyses, int buttonLayouts, int productions, int playbooks)
{
    m_analyses->setValue(analyses);
    m_buttonLayouts->setValue(buttonLayouts);
    m_productions->setValue(productions);
    m_playbooks->setValue(playbooks);
}

// --- Active analysis ---------------------------------------------------------------------------

ActiveAnalysisCard::ActiveAnalysisCard(const QString& videoFilename, std::function<void()> onResume,
                                       QWidget* parent)
    : ModalCardFrame(12, parent)
{
    setObjectName(QStringLiteral("activeAnalysisCard"));
    setBackground(uiColorWithOpacity(uiColor(UiColor::accent), 0.10));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("app.analisis.en.curso")),
                                      uiFont(UiTextStyle::headline), uiColor(UiColor::primary)));
    layout->addWidget(makeStyledLabel(videoFilename, uiFont(UiTextStyle::subheadline),
                                      uiColor(UiColor::primary)));
    layout->addWidget(makeStyledLabel(
        localizedAppString(QStringLiteral("app.sesion.abierta.en.memoria.continuar.recarga.el.a")),
        uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), true));
    m_resume = makeButton(QStringLiteral("app.continuar.analisis"), UiButtonLook::prominent, this);
    m_resume->setObjectName(QStringLiteral("resumeAnalysisButton"));
    QObject::connect(m_resume, &QPushButton::clicked, this, [onResume] {
        if (onResume)
            onResume();
    });
    layout->addWidget(m_resume, 0, Qt::AlignLeft);
}

// --- Items
// ----------------------------------------------------------------------------------------

HomeItemCard::HomeItemCard(const Item& item, Look look, std::function<void()> onOpen,
                           std::function<void()> onEdit, std::function<void()> onDelete,
                           QWidget* parent)
    : ModalCardFrame(12, parent), m_name(item.name)
{
    setObjectName(QStringLiteral("homeItemCard"));
    setBackground(look == Look::card ? uiColorWithOpacity(uiColor(UiColor::secondary), 0.10)
                                     : QColor(Qt::transparent));
    const bool isCard = look == Look::card;

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    auto* name = new NameLabel(item.name, Qt::ElideMiddle, this);
    name->setObjectName(QStringLiteral("homeItemName"));
    name->setFont(uiFont(UiTextStyle::subheadline));
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    nameRow->addWidget(name, 0);
    if (item.isChalkvaneImport) {
        m_badge = new ChalkvaneOriginBadge(this);
        nameRow->addWidget(m_badge);
    }
    nameRow->addStretch(1);
    auto* date = makeStyledLabel(homeDateText(item.date),
                                 uiFont(isCard ? UiTextStyle::footnote : UiTextStyle::caption),
                                 uiColor(UiColor::secondary));
    date->setObjectName(QStringLiteral("homeItemDate"));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    m_open =
        makeButton(QStringLiteral("app.abrir"),
                   item.prominentOpen ? UiButtonLook::prominent : UiButtonLook::bordered, this);
    m_edit = makeButton(QStringLiteral("app.editar"), UiButtonLook::bordered, this);
    m_delete = makeButton(QStringLiteral("app.eliminar"), UiButtonLook::borderedDestructive, this);
    m_open->setObjectName(QStringLiteral("homeItemOpen"));
    m_edit->setObjectName(QStringLiteral("homeItemEdit"));
    m_delete->setObjectName(QStringLiteral("homeItemDelete"));
    m_open->setEnabled(item.canOpen);
    const auto wire = [this](QPushButton* button, std::function<void()> action) {
        connect(button, &QPushButton::clicked, this, [action] {
            if (action)
                action();
        });
    };
    wire(m_open, std::move(onOpen));
    wire(m_edit, std::move(onEdit));
    wire(m_delete, std::move(onDelete));
    buttons->addWidget(m_open);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_delete);

    if (isCard) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        layout->setSpacing(6);
        layout->addLayout(nameRow);
        layout->addWidget(date);
        buttons->addStretch(1);
        layout->addLayout(buttons);
        return;
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addLayout(nameRow);
    texts->addWidget(date);
    layout->addLayout(texts, 1);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

void HomeItemCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_onCardClick)
        m_onCardClick();
    ModalCardFrame::mouseReleaseEvent(event);
}
