#pragma once

// Small builders for steps in tests: ids are made from a short number so that failures read.

#include "model/JsonCoding.h"
#include "model/PlayStep.h"
#include "support/QtPrinting.h"

#include <gtest/gtest.h>

inline QUuid testId(int n)
{
    return QUuid(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

inline PlayPlayer testPlayer(int n, double x, double y, bool hasBall = false)
{
    PlayPlayer player;
    player.id = testId(n);
    player.label = QString::number(n);
    player.normX = x;
    player.normY = y;
    player.hasBall = hasBall;
    return player;
}

template <class Stroke>
Stroke testStroke(int n, std::optional<int> player, QPointF from, QPointF to,
                  std::optional<PlayDiagramStrokeLink> continuesFrom = std::nullopt)
{
    Stroke stroke;
    stroke.id = testId(n);
    if (player)
        stroke.playerId = testId(*player);
    stroke.continuesFrom = continuesFrom;
    stroke.fromNormX = from.x();
    stroke.fromNormY = from.y();
    stroke.toNormX = to.x();
    stroke.toNormY = to.y();
    return stroke;
}

inline PlayPass testPass(int n, std::optional<int> from, std::optional<int> to,
                         QPointF stored0 = {}, QPointF stored1 = {})
{
    PlayPass pass;
    pass.id = testId(n);
    if (from)
        pass.fromPlayerId = testId(*from);
    if (to)
        pass.toPlayerId = testId(*to);
    pass.fromNormX = stored0.x();
    pass.fromNormY = stored0.y();
    pass.toNormX = stored1.x();
    pass.toNormY = stored1.y();
    return pass;
}

inline Json parsedJson(const char* text)
{
    return Json::parse(text);
}

inline void expectPoint(const std::optional<QPointF>& actual, QPointF expected,
                        const char* what = "")
{
    ASSERT_TRUE(actual.has_value()) << what;
    EXPECT_NEAR(actual->x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual->y(), expected.y(), 1e-9) << what;
}
