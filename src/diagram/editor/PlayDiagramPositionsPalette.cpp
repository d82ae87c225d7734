#include "diagram/editor/PlayDiagramPositionsPalette.h"

#include "diagram/editor/PlayDiagramEditorTools.h"
#include "model/PlayDiagramFonts.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

PlayDiagramPlacementButton::PlayDiagramPlacementButton(const QString& label, QWidget* parent)
    : QToolButton(parent), m_label(label)
{
    setObjectName(QStringLiteral("placement_") + label);
    setFixedSize(32, 32);
    setCursor(Qt::PointingHandCursor);
    setToolTip(localizedAppFormat(QStringLiteral("Colocar jugador %@ (puede repetirse)"), {label}));
    setAccessibleName(toolTip());
}

void PlayDiagramPlacementButton::setArmed(bool armed)
{
    if (armed == m_armed)
        return;
    m_armed = armed;
    update();
}

void PlayDiagramPlacementButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    painter.setBrush(m_armed ? uiColorWithOpacity(uiColor(UiColor::accent, palette()), 0.25)
                             : QColor(Qt::white));
    painter.setPen(QPen(uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.35), 1.5));
    painter.drawEllipse(circle);
    QFont face = playDiagramFont(13, PlayDiagramFontWeight::bold, PlayDiagramFontDesign::rounded, 1.0);
    face.setPixelSize(13);
    painter.setFont(face);
    // The face is always drawn on white, so the text stays dark in a dark theme too.
    painter.setPen(QColor(Qt::black));
    const QString text = isLocalizationKey(m_label) ? localizedAppString(m_label) : m_label;
    painter.drawText(rect(), Qt::AlignCenter, text);
}

PlayDiagramPositionsPalette::PlayDiagramPositionsPalette(PlayDiagramEditorState& editor,
                                                         QWidget* parent)
    : QWidget(parent), m_editor(editor)
{
    setObjectName(QStringLiteral("positionsPalette"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    const QColor secondary = uiColor(UiColor::secondary, palette());
    auto* title = new QLabel(localizedAppString(QStringLiteral("diagram.posiciones")), this);
    title->setFont(uiSystemFont(uiTextStylePixelSize(UiTextStyle::caption), UiFontWeight::semibold));
    uiApplyTextColor(title, secondary);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    const auto addButtons = [&](const QStringList& labels) {
        for (const QString& label : labels) {
            auto* button = new PlayDiagramPlacementButton(label, this);
            connect(button, &QToolButton::clicked, this, [this, label] {
                armPlayerPlacement(m_editor, label);
                refresh();
                emit edited();
            });
            m_buttons.append(button);
            layout->addWidget(button, 0, Qt::AlignHCenter);
        }
    };
    addButtons(ownPlacementLabels());

    m_formation = new QToolButton(this);
    m_formation->setObjectName(QStringLiteral("baseFormationButton"));
    m_formation->setText(localizedAppString(QStringLiteral("5×")));
    QFont face =
        playDiagramFont(12, PlayDiagramFontWeight::bold, PlayDiagramFontDesign::rounded, 1.0);
    face.setPixelSize(12);
    m_formation->setFont(face);
    m_formation->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_formation->setToolTip(
        localizedAppString(QStringLiteral("diagram.colocar.jugadores.1.5.en.formacion.base")));
    m_formation->setAccessibleName(m_formation->toolTip());
    connect(m_formation, &QToolButton::clicked, this, [this] {
        m_editor.placeBaseFormation();
        emit edited();
    });
    layout->addSpacing(4);
    layout->addWidget(m_formation);
    layout->addSpacing(4);

    auto* rival = new QLabel(localizedAppString(QStringLiteral("diagram.rival")), this);
    rival->setFont(uiFont(UiTextStyle::caption2));
    uiApplyTextColor(rival, secondary);
    rival->setAlignment(Qt::AlignCenter);
    layout->addWidget(rival);
    addButtons(opponentPlacementLabels());

    m_hint = new QLabel(this);
    m_hint->setObjectName(QStringLiteral("placementHint"));
    m_hint->setFont(uiFont(UiTextStyle::caption2));
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignCenter);
    uiApplyTextColor(m_hint, uiColor(UiColor::accent, palette()));
    layout->addWidget(m_hint);
    layout->addStretch(1);
    refresh();
}

void PlayDiagramPositionsPalette::refresh()
{
    const std::optional<QString>& pending = m_editor.pendingPlayerLabel;
    for (PlayDiagramPlacementButton* button : m_buttons)
        button->setArmed(pending && *pending == button->label());
    m_hint->setVisible(pending.has_value());
    m_hint->setText(pending ? localizedAppFormat(QStringLiteral("diagram.un.clic.fmt"), {*pending})
                            : QString());
}

PlayDiagramPlacementButton*
PlayDiagramPositionsPalette::placementButton(const QString& label) const
{
    for (PlayDiagramPlacementButton* button : m_buttons) {
        if (button->label() == label)
            return button;
    }
    return nullptr;
}
