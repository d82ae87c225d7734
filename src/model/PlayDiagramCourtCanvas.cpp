#include "model/PlayDiagramCourtCanvas.h"

#include <QPainter>

BasketballCourtPictureSpec PlayDiagramCourtCanvas::courtPicture(PlayDiagramCourtStyle style)
{
    const QString name = style == PlayDiagramCourtStyle::lineArt
                             ? QStringLiteral("PistaQuillmereLineArt")
                             : QStringLiteral("BasketballHalfCourt");
    return BasketballCourtPicture::specForImageName(name).value_or(BasketballCourtPictureSpec{});
}

const PlayStep& PlayDiagramCourtCanvas::effectiveStep() const
{
    return animationFrame ? animationFrame->strokeSourceStep : step;
}

const QList<PlayPlayer>& PlayDiagramCourtCanvas::effectivePlayers() const
{
    return animationFrame ? animationFrame->players : step.players;
}

void PlayDiagramCourtCanvas::paint(QPainter& painter, QSizeF space) const
{
    const PlayDiagramCourtSquare square = PlayDiagramCourtSquare::inSpace(space);
    if (!(square.side > 0))
        return;
    BasketballCourtPicture::draw(painter,
                                 QRectF(square.offX, square.offY, square.side, square.side),
                                 courtPicture(courtStyle));
    drawStep(painter, space, square);
}

QImage PlayDiagramCourtCanvas::render(QSize size) const
{
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QSizeF(size));
    painter.end();
    return image;
}

PlayDiagramTokenSizing PlayDiagramCourtCanvas::tokenSizing(double side, double lineWidth) const
{
    return PlayDiagramTokenSizing{side, lineWidth, typography.fontSize, compactScale};
}

PlayPassEndpoints PlayDiagramCourtCanvas::passDrawEndpoints(const PlayPass& pass, double side,
                                                            double lineWidth) const
{
    return playDiagramPassDrawEndpoints(effectiveStep(), pass, tokenSizing(side, lineWidth));
}

QPointF PlayDiagramCourtCanvas::strokeStartClearOfToken(const std::optional<QUuid>& playerId,
                                                        QPointF start, QPointF end, double side,
                                                        double lineWidth) const
{
    return playDiagramStrokeStartClearOfToken(effectiveStep(), playerId, start, end,
                                              tokenSizing(side, lineWidth));
}

bool PlayDiagramCourtCanvas::strokeShowsEndMarker(const PlayDiagramStrokeLink& link) const
{
    return playDiagramStrokeShowsEndMarker(effectiveStep(), link, pendingChainFrom);
}

QString PlayDiagramCourtCanvas::shownLabel(const QString& label) const
{
    return localizedLabel ? localizedLabel(label) : label;
}
