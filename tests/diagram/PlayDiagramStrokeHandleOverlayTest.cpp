#include "diagram/editor/PlayDiagramStrokeHandleOverlay.h"

#include "platform/Localization.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// The canvas under the overlay counts the presses that reach it.
class CountingCanvas : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

} // namespace

TEST(PlayDiagramStrokeHandleOverlay, HandlesTakePressesInTheirSquareOnly)
{
    CountingCanvas canvas;
    canvas.resize(200, 200);
    PlayDiagramStrokeHandleOverlay overlay(&canvas);
    PlayDiagramStrokeHandleAnchors anchors;
    anchors.start = QPointF(50, 50);
    anchors.end = QPointF(150, 50);
    overlay.setAnchors(anchors);
    QList<QString> events;
    overlay.onDragBegan = [&] { events.append(QStringLiteral("began")); };
    overlay.onDragChanged = [&](PlayDiagramStrokeHandleKind kind, QPointF at) {
        events.append(QStringLiteral("%1@%2").arg(int(kind)).arg(at.x()));
    };
    overlay.onDragEnded = [&] { events.append(QStringLiteral("ended")); };
    canvas.show();

    EXPECT_EQ(overlay.handleAt({55, 50}), PlayDiagramStrokeHandleKind::start);
    EXPECT_FALSE(overlay.handleAt({58, 50})); // inside the 22-point square, outside the handle
    EXPECT_EQ(overlay.handleRect(PlayDiagramStrokeHandleKind::end), QRectF(144.5, 44.5, 11, 11));

    // The drag starts at the press: the press is its first change.
    QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(150, 50));
    QMouseEvent move(QEvent::MouseMove, QPointF(160, 60), QPointF(160, 60), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&overlay, &move);
    QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(160, 60));
    EXPECT_EQ(events, (QList<QString>{QStringLiteral("began"), QStringLiteral("1@150"),
                                      QStringLiteral("began"), QStringLiteral("1@160"),
                                      QStringLiteral("ended")}));
    EXPECT_EQ(canvas.presses, 0);

    // A press and release without movement is a change and an end.
    events.clear();
    QTest::mouseClick(&overlay, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(events, (QList<QString>{QStringLiteral("began"), QStringLiteral("0@50"),
                                      QStringLiteral("ended")}));

    // A press beside the handles reaches the canvas.
    events.clear();
    QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(58, 50));
    EXPECT_EQ(canvas.presses, 1);
    EXPECT_TRUE(events.isEmpty());

    // Overlapping handles: the later kind lies on top.
    anchors.mid = QPointF(52, 50);
    overlay.setAnchors(anchors);
    EXPECT_EQ(overlay.handleAt({51, 50}), PlayDiagramStrokeHandleKind::mid);
    // The overlay follows the canvas's size.
    canvas.resize(300, 250);
    EXPECT_EQ(overlay.size(), QSize(300, 250));
}

TEST(PlayDiagramStrokeHandleOverlay, TooltipNamesTheHandleUnderThePointer)
{
    QWidget canvas;
    canvas.resize(200, 200);
    PlayDiagramStrokeHandleOverlay overlay(&canvas);
    PlayDiagramStrokeHandleAnchors anchors;
    anchors.start = QPointF(40, 40);
    anchors.mid = QPointF(100, 60);
    anchors.bar = QPointF(160, 100);
    overlay.setAnchors(anchors);
    canvas.show();

    const auto tooltipAt = [&](QPoint point) {
        QHelpEvent help(QEvent::ToolTip, point, overlay.mapToGlobal(point));
        QCoreApplication::sendEvent(&overlay, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tooltipAt({40, 40}), localizedAppString(QStringLiteral("diagram.origen.de.la.flecha")));
    EXPECT_EQ(tooltipAt({100, 60}), localizedAppString(QStringLiteral("diagram.curvatura.del.trazo")));
    EXPECT_EQ(tooltipAt({160, 100}),
              localizedAppString(QStringLiteral("diagram.orientacion.barra.bloqueo")));
    // Beside the handles the overlay leaves the tooltip to the canvas.
    QHelpEvent beside(QEvent::ToolTip, QPoint(120, 120), overlay.mapToGlobal(QPoint(120, 120)));
    QCoreApplication::sendEvent(&overlay, &beside);
    EXPECT_FALSE(beside.isAccepted());
}
