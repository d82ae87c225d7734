#include "marking/BasketballCourtCoordinatePicker.h"

#include "model/BasketballCourtCoordinates.h"
#include "model/BasketballCourtPicture.h"
#include "platform/Localization.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int cardMaxWidth = 560;
constexpr int cardMaxHeight = 520;

BasketballCourtPictureSpec halfCourt()
{
    return BasketballCourtPicture::specForImageName(QStringLiteral("BasketballHalfCourt"))
        .value_or(BasketballCourtPictureSpec{});
}

} // namespace

BasketballCourtPickerCard::BasketballCourtPickerCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("courtPickerCard"));
    setMaximumSize(cardMaxWidth, cardMaxHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::CrossCursor);
}

QSize BasketballCourtPickerCard::sizeHint() const
{
    return {cardMaxWidth, cardMaxHeight};
}

QRectF BasketballCourtPickerCard::squareRect() const
{
    const int side = std::min(width(), height());
    return QRect((width() - side) / 2, (height() - side) / 2, side, side);
}

void BasketballCourtPickerCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(card, 8, 8);
    painter.fillPath(outline, uiColor(UiColor::windowBackground, palette()));
    painter.save();
    painter.setClipPath(outline);
    BasketballCourtPicture::draw(painter, squareRect(), halfCourt());
    painter.restore();
    painter.setPen(QPen(uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.15), 1.0));
    painter.drawPath(outline);
}

void BasketballCourtPickerCard::mousePressEvent(QMouseEvent* event)
{
    m_pressedOnSquare =
        event->button() == Qt::LeftButton && squareRect().contains(event->position());
    event->accept();
}

void BasketballCourtPickerCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressedOnSquare || event->button() != Qt::LeftButton)
        return;
    m_pressedOnSquare = false;
    const QRectF square = squareRect();
    const QPointF at = event->position() - square.topLeft();
    const QPointF point = normalizedCourtPoint(at.x(), at.y(), square.width());
    if (onPick)
        onPick(point.x(), point.y());
}

BasketballCourtCoordinatePicker::BasketballCourtCoordinatePicker(
    std::function<void(double x, double y)> onPick, std::function<void()> onSkip, QWidget* parent)
    : QWidget(parent), m_onSkip(std::move(onSkip))
{
    setObjectName(QStringLiteral("courtCoordinatePicker"));
    setMinimumSize(480, 440);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(18);

    QFont titleFont = uiFont(UiTextStyle::title2);
    titleFont.setWeight(QFont::DemiBold);
    auto* title = makeStyledLabel(localizedAppString(QStringLiteral("court.ubicacion.en.pista")),
                                  titleFont, uiColor(UiColor::primary, palette()), false, this);
    title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    auto* instruction = makeStyledLabel(
        localizedAppString(
            QStringLiteral("court.toca.la.media.pista.para.registrar.la.posicion.l")),
        uiFont(UiTextStyle::subheadline), uiColor(UiColor::secondary, palette()), true, this);
    instruction->setAlignment(Qt::AlignHCenter);
    // Across the whole width: a wrapped label given its own width in the row is measured for one
    // width and laid out at another, and its last line was cut.
    layout->addWidget(instruction);

    m_card = new BasketballCourtPickerCard(this);
    m_card->onPick = std::move(onPick);
    layout->addWidget(m_card, 1, Qt::AlignHCenter);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    m_skip = new QPushButton(localizedAppString(QStringLiteral("Omitir")), this);
    m_skip->setObjectName(QStringLiteral("courtPickerSkip"));
    applyButtonLook(m_skip, UiButtonLook::bordered);
    connect(m_skip, &QPushButton::clicked, this, &BasketballCourtCoordinatePicker::skip);
    row->addWidget(m_skip);
    row->addStretch(1);
    layout->addLayout(row);
}

void BasketballCourtCoordinatePicker::skip()
{
    if (m_onSkip)
        m_onSkip();
}

void BasketballCourtCoordinatePicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        skip();
        return;
    }
    QWidget::keyPressEvent(event);
}

BasketballCourtCoordinatePickerSheet::BasketballCourtCoordinatePickerSheet(
    std::function<void(double x, double y)> onPick, std::function<void()> onSkip, QWidget* parent)
    : ModalSheet(parent)
{
    setObjectName(QStringLiteral("courtCoordinatePickerSheet"));
    auto* body = new ModalSheetLayout(560 + 48, std::nullopt, this);
    m_picker = new BasketballCourtCoordinatePicker(std::move(onPick), std::move(onSkip), body);
    m_picker->layout()->setContentsMargins(0, 0, 0, 0); // the sheet gives the margin
    body->addContent(m_picker, 1);
    setSheetLayout(body);
}

void BasketballCourtCoordinatePickerSheet::cancelFromKeyboard()
{
    m_picker->skip();
}
