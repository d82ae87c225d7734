#include "production/PaneFade.h"

#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace {

const char* const kPictureName = "paneFadePicture";
const char* const kAnimationName = "paneFade";

// Ends the pane's running fade and takes away a leaving picture of it.
void endFades(QWidget& pane)
{
    if (auto* running = pane.findChild<QVariantAnimation*>(QLatin1String(kAnimationName),
                                                           Qt::FindDirectChildrenOnly))
        running->stop();
    if (QWidget* parent = pane.parentWidget()) {
        for (QLabel* picture : parent->findChildren<QLabel*>(QLatin1String(kPictureName),
                                                             Qt::FindDirectChildrenOnly)) {
            if (picture->property("paneFadeOf").value<QObject*>() == &pane)
                picture->deleteLater();
        }
    }
}

void runFade(QWidget& target, QObject& owner, QGraphicsOpacityEffect* effect, double from,
             double to, std::function<void()> onFinished)
{
    auto* fade = new QVariantAnimation(&owner);
    fade->setObjectName(QLatin1String(kAnimationName));
    fade->setDuration(kPaneFadeMs);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    fade->setStartValue(from);
    fade->setEndValue(to);
    QObject::connect(fade, &QVariantAnimation::valueChanged, effect,
                     [effect](const QVariant& value) { effect->setOpacity(value.toDouble()); });
    QObject::connect(fade, &QVariantAnimation::finished, &target, std::move(onFinished));
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

void fadePaneIn(QWidget& pane)
{
    endFades(pane);
    auto* effect = new QGraphicsOpacityEffect(&pane);
    effect->setOpacity(0);
    pane.setGraphicsEffect(effect);
    QPointer<QWidget> guarded(&pane);
    // The effect draws the pane off screen at every frame: it goes once the pane is opaque.
    runFade(pane, pane, effect, 0.0, 1.0, [guarded, effect] {
        if (guarded && guarded->graphicsEffect() == effect)
            guarded->setGraphicsEffect(nullptr);
    });
}

void fadePaneOut(QWidget& pane)
{
    QWidget* parent = pane.parentWidget();
    if (!parent || pane.isHidden())
        return;
    endFades(pane);
    pane.setGraphicsEffect(nullptr);
    auto* picture = new QLabel(parent);
    picture->setObjectName(QLatin1String(kPictureName));
    picture->setProperty("paneFadeOf", QVariant::fromValue<QObject*>(&pane));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setPixmap(pane.grab());
    picture->setGeometry(pane.geometry());
    auto* effect = new QGraphicsOpacityEffect(picture);
    effect->setOpacity(1);
    picture->setGraphicsEffect(effect);
    picture->show();
    picture->raise();
    runFade(*picture, *picture, effect, 1.0, 0.0, [picture] { picture->deleteLater(); });
}
