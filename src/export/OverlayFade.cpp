#include "export/OverlayFade.h"

#include <QEasingCurve>
#include <QVariantAnimation>

void startOverlayFade(QVariantAnimation& animation, double fromOpacity, bool in)
{
    animation.stop();
    animation.setStartValue(fromOpacity);
    animation.setEndValue(in ? 1.0 : 0.0);
    animation.setDuration(in ? kOverlayFadeInMs : kOverlayFadeOutMs);
    animation.setEasingCurve(in ? QEasingCurve::InQuad : QEasingCurve::OutQuad);
    animation.start();
}
