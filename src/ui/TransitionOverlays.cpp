#include "ui/TransitionOverlays.h"

#include "ui/ModalStates.h"
#include "ui/UiWidgets.h"

#include "platform/Localization.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

QuillmereTransitionLoadingOverlay::QuillmereTransitionLoadingOverlay(
    const QString& title, const std::optional<QString>& subtitle, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("transitionLoadingOverlay"));
    setAttribute(Qt::WA_NoMousePropagation);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_card = new ModalLoadingCard(title, subtitle, this);
    layout->addWidget(m_card, 0, Qt::AlignCenter);
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    raise();
    show();
}

QPushButton* QuillmereTransitionLoadingOverlay::addCancelButton(std::function<void()> onCancel)
{
    auto* button = new QPushButton(localizedAppString(QStringLiteral("app.cancelar")), m_card);
    button->setObjectName(QStringLiteral("transitionLoadingCancel"));
    applyButtonLook(button, UiButtonLook::bordered);
    connect(button, &QPushButton::clicked, this, [onCancel = std::move(onCancel)] { onCancel(); });
    if (auto* column = qobject_cast<QVBoxLayout*>(m_card->layout()))
        column->addWidget(button, 0, Qt::AlignHCenter);
    button->show();
    return button;
}

bool QuillmereTransitionLoadingOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise(); // content added later must not cover the dimming
    }
    return QWidget::eventFilter(watched, event);
}

void QuillmereTransitionLoadingOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 64)); // black at 0.25
}

void QuillmereTransitionLoadingOverlay::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void QuillmereTransitionLoadingOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void QuillmereTransitionLoadingOverlay::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void QuillmereTransitionLoadingOverlay::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void QuillmereTransitionLoadingOverlay::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

VideoTapPlayPauseOverlay::VideoTapPlayPauseOverlay(std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_action(std::move(action))
{
    setObjectName(QStringLiteral("videoTapPlayPauseOverlay"));
    setAttribute(Qt::WA_NoMousePropagation);
    setAttribute(Qt::WA_NoSystemBackground);
}

void VideoTapPlayPauseOverlay::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void VideoTapPlayPauseOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool tapped = m_pressed && event->button() == Qt::LeftButton &&
                        rect().contains(event->position().toPoint());
    m_pressed = false;
    // Whether the tap counts is decided when it happens; nothing is queued while disabled.
    if (tapped && m_enabled && m_action)
        m_action();
}

void VideoTapPlayPauseOverlay::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second click of a double click is a tap of its own.
    mousePressEvent(event);
}
