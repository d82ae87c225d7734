#include "court/regions/CourtEnvironmentROIEditorView.h"
#include "court/regions/CourtRegionCanvas.h"
#include "court/regions/CourtRegionRows.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "support/QtPrinting.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Model = CourtRegionEditorModel;

// The host's two lists, with the number of writes each got.
struct Host {
    QList<CourtEnvironmentPaintStrokeV11> strokes;
    QList<CourtEnvironmentSafeRegionV11> regions;
    int strokeWrites = 0;
    int regionWrites = 0;
    int closes = 0;
    int finishes = 0;

    CourtRegionEditorInputs inputs(bool embedded, double aspect = 16.0 / 9.0)
    {
        CourtRegionEditorInputs in;
        in.paintStrokes = [this] { return strokes; };
        in.setPaintStrokes = [this](const auto& value) {
            strokes = value;
            ++strokeWrites;
        };
        in.safeRegions = [this] { return regions; };
        in.setSafeRegions = [this](const auto& value) {
            regions = value;
            ++regionWrites;
        };
        in.aspectRatio = aspect;
        in.embeddedInAssistant = embedded;
        in.onClose = [this] { ++closes; };
        in.onFinish = [this] { ++finishes; };
        return in;
    }
};

void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::KeyboardModifiers modifiers = {})
{
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

void drag(QWidget* widget, QPointF from, QPointF to, Qt::KeyboardModifiers modifiers = {})
{
    send(widget, QEvent::MouseButtonPress, from, modifiers);
    for (int step = 1; step <= 4; ++step)
        send(widget, QEvent::MouseMove, from + (to - from) * step / 4.0, modifiers);
    send(widget, QEvent::MouseButtonRelease, to, modifiers);
}

class EditorFixture : public ::testing::Test {
protected:
    void show(bool embedded, double aspect = 16.0 / 9.0)
    {
        editor = std::make_unique<CourtEnvironmentROIEditorView>(host.inputs(embedded, aspect));
        editor->resize(800, 760);
        editor->show();
        QApplication::processEvents();
    }
    Model& model() { return editor->model(); }
    QWidget* canvas() { return editor->canvas(); }
    QPointF viewOf(double nx, double ny)
    {
        const QRectF f = model().frameRect(canvas()->size());
        return {f.x() + f.width() * nx, f.y() + f.height() * ny};
    }
    void tap(double nx, double ny, Qt::KeyboardModifiers modifiers = {})
    {
        send(canvas(), QEvent::MouseButtonPress, viewOf(nx, ny), modifiers);
        send(canvas(), QEvent::MouseButtonRelease, viewOf(nx, ny), modifiers);
    }
    void clickRow(int row, CourtRegionRowsView::Button button)
    {
        CourtRegionRowsView* rows = editor->rows();
        const QRect rect = rows->buttonRect(row, button);
        ASSERT_FALSE(rect.isEmpty());
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rect.center());
    }
    template <typename T> T* child(const char* name)
    {
        return editor->findChild<T*>(QString::fromUtf8(name));
    }

    Host host;
    std::unique_ptr<CourtEnvironmentROIEditorView> editor;
};

TEST(CourtRegionFrame, VideoFrameRect)
{
    struct Row {
        QSizeF container;
        double aspect;
        QRectF frame;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QRectF wide(55.6, 0, 888.9, 500);
    const Row rows[] = {
        {{1000, 500}, 16.0 / 9.0, wide},
        {{1000, 500}, 4.0, wide},
        {{1000, 500}, 0.25, wide},
        {{1000, 500}, 0, wide},
        {{1000, 500}, nan, wide},
        {{1000, 500}, 2.0, {0, 0, 1000, 500}},
        {{1000, 500}, 3.99, {0, (500 - 1000 / 3.99) / 2, 1000, 1000 / 3.99}},
        {{1000, 500}, 0.26, {435, 0, 130, 500}},
        {{0, 500}, 2.0, {0, 0, 1, 1}},
        {{1000, 0}, 2.0, {0, 0, 1, 1}},
    };
    for (const Row& row : rows) {
        const QRectF f = Model::videoFrameRect(row.container, row.aspect);
        EXPECT_NEAR(f.x(), row.frame.x(), 0.05) << row.aspect;
        EXPECT_NEAR(f.y(), row.frame.y(), 0.2) << row.aspect;
        EXPECT_NEAR(f.width(), row.frame.width(), 0.05) << row.aspect;
        EXPECT_NEAR(f.height(), row.frame.height(), 0.05) << row.aspect;
    }
}

TEST_F(EditorFixture, TracingLimitsAndTheirTexts)
{
    show(true);
    QLabel* count = child<QLabel>("courtPointCount");
    QLabel* warning = child<QLabel>("courtPointWarning");
    QLabel* limit = child<QLabel>("courtPointLimit");
    for (int i = 0; i < 21; ++i)
        tap(0.02 + 0.04 * i, i % 2 ? 0.2 : 0.3);
    EXPECT_EQ(model().livePolygonPoints().size(), 21);
    EXPECT_TRUE(count->isVisible());
    EXPECT_FALSE(warning->isVisible());
    for (int points = 22; points <= 24; ++points) {
        tap(0.9, 0.2 + 0.1 * (points - 21));
        EXPECT_EQ(model().livePolygonPoints().size(), points);
        EXPECT_EQ(warning->isVisible(), points < 24) << points;
        EXPECT_EQ(limit->isVisible(), points == 24) << points;
        EXPECT_TRUE(count->text().contains(QString::number(points)));
    }
    EXPECT_TRUE(warning->text().contains("24"));
    tap(0.5, 0.9); // a 25th
    EXPECT_EQ(model().livePolygonPoints().size(), 24);
    child<QPushButton>("courtUndoPoint")->click();
    EXPECT_TRUE(warning->isVisible());
    EXPECT_FALSE(limit->isVisible());

    // A point 0.003 from the last one is ignored; a drag of 8 points is no tap.
    const QPointF last = model().livePolygonPoints().last();
    model().appendLivePoint(last + QPointF(0.003, 0), false);
    EXPECT_EQ(model().livePolygonPoints().size(), 23);
    drag(canvas(), viewOf(0.5, 0.5), viewOf(0.5, 0.5) + QPointF(8, 0));
    EXPECT_EQ(model().livePolygonPoints().size(), 23);
    // A tap left of the picture lands on its edge.
    child<QPushButton>("courtCancelStroke")->click();
    tap(0.5, 0.5);
    send(canvas(), QEvent::MouseButtonPress, viewOf(0, 0.5) - QPointF(5, 0));
    send(canvas(), QEvent::MouseButtonRelease, viewOf(0, 0.5) - QPointF(5, 0));
    EXPECT_EQ(model().livePolygonPoints().last().x(), 0.0);
}

TEST_F(EditorFixture, ShiftProjectsOntoTheFirstTwoPoints)
{
    show(true);
    tap(0.3, 0.4, Qt::ShiftModifier); // one point: unprojected
    EXPECT_NEAR(model().livePolygonPoints()[0].y(), 0.4, 1e-6);
    tap(0.5, 0.4);
    tap(0.9, 0.9);
    tap(0.7, 0.6, Qt::ShiftModifier);
    EXPECT_NEAR(model().livePolygonPoints().last().x(), 0.7, 1e-3);
    EXPECT_NEAR(model().livePolygonPoints().last().y(), 0.4, 1e-3);

    EXPECT_EQ(Model::projectOntoGuideLine({0.8, 0.1}, {0.9, 0.2}, {1, 1}), QPointF(1, 0.65));
    EXPECT_EQ(Model::projectOntoGuideLine({0.5, 0.5}, {0.5, 0.5}, {0.1, 0.2}), QPointF(0.1, 0.2));

    // Closing turns the points into a zone of the active third.
    child<QToolButton>("courtRegionHalf2")->click();
    EXPECT_TRUE(model().livePolygonPoints().isEmpty()); // a third change drops the points
    tap(0.1, 0.1);
    tap(0.2, 0.1);
    EXPECT_FALSE(child<QPushButton>("courtCloseZone")->isEnabled());
    tap(0.2, 0.2);
    child<QPushButton>("courtCloseZone")->click();
    ASSERT_EQ(host.strokes.size(), 1);
    EXPECT_EQ(host.strokes[0].half, CourtPaintScreenHalf::right);
    EXPECT_EQ(host.strokes[0].pointsNorm.size(), 3);
}

TEST_F(EditorFixture, VertexDragsPinAtTheEdges)
{
    host.strokes = {
        {QUuid::createUuid(), CourtPaintScreenHalf::left, {{0.5, 0.5}, {0.6, 0.5}, {0.6, 0.6}}}};
    show(true);
    child<QToolButton>("courtRegionHalf1")->click(); // centre third active
    clickRow(0, CourtRegionRowsView::Button::adjust);
    // The left zone shows with its handles although the centre third is active.
    ASSERT_EQ(model().visiblePaintStrokes().size(), 1);
    ASSERT_TRUE(CourtRegionCanvas::handleAt(model(), viewOf(0.5, 0.5), canvas()->size()));
    tap(0.2, 0.2); // taps add nothing while adjusting
    EXPECT_TRUE(model().livePolygonPoints().isEmpty());

    drag(canvas(), viewOf(0.5, 0.5), viewOf(0.5, 0.5) + QPointF(2000, -2000));
    EXPECT_EQ(host.strokes[0].pointsNorm[0], (CGPointCodable{1, 0}));
    EXPECT_FALSE(model().vertexDragOrigin());
    // The next drag starts from the vertex's new place.
    drag(canvas(), viewOf(1, 0), viewOf(1, 0) + QPointF(-4000, 0));
    EXPECT_EQ(host.strokes[0].pointsNorm[0], (CGPointCodable{0, 0}));

    EXPECT_EQ(editor->rows()->model()->index(0, 0).data().toString(),
              localizedAppFormat("court.stripe.puntos.fmt",
                                 {Model::screenHalfLabel(CourtPaintScreenHalf::left), 3}));
    clickRow(0, CourtRegionRowsView::Button::adjust); // done
    EXPECT_FALSE(model().editingStrokeId());
    clickRow(0, CourtRegionRowsView::Button::adjust);
    EXPECT_TRUE(model().editingStrokeId());
    clickRow(0, CourtRegionRowsView::Button::remove);
    EXPECT_TRUE(host.strokes.isEmpty());
    EXPECT_FALSE(model().editingStrokeId());
}

TEST_F(EditorFixture, HoopFraming)
{
    const CourtEnvironmentSafeRegionV11 roleless{QUuid::createUuid(), {0.1, 0.1, 0.1, 0.1}, {}};
    const CourtEnvironmentSafeRegionV11 right{
        QUuid::createUuid(), {0.7, 0.1, 0.1, 0.1}, CourtSafeRegionRole::rightHoop};
    host.regions = {roleless, right};
    show(true);
    child<QToolButton>("courtRegionTab1")->click();
    EXPECT_FALSE(child<QPushButton>("courtClearHoops")->isEnabled() == false);
    const int writes = host.regionWrites;
    drag(canvas(), viewOf(0.3, 0.3), viewOf(0.3, 0.3) + QPointF(20, 200));             // 20 wide
    drag(canvas(), viewOf(0, 0.5) - QPointF(10, 0), viewOf(0, 0.5) + QPointF(20, 30)); // half out
    EXPECT_EQ(host.regionWrites, writes);
    EXPECT_FALSE(model().rectDragStart());

    for (int round = 0; round < 2; ++round)
        drag(canvas(), viewOf(0.2, 0.2), viewOf(0.2, 0.2) + QPointF(60 + round * 10, 60));
    ASSERT_EQ(host.regions.size(), 3);
    EXPECT_EQ(host.regions[0], roleless);
    EXPECT_EQ(host.regions[1], right);
    EXPECT_EQ(host.regions[2].role, CourtSafeRegionRole::leftHoop);
    EXPECT_NEAR(host.regions[2].rect.originX, 0.2, 1e-3);
    EXPECT_LE(host.regions[2].rect.originX + host.regions[2].rect.width, 1.0);

    // Rows: the zone rows, then the hoop rows; removing the right hoop's row removes it.
    ASSERT_EQ(editor->rows()->model()->rowCount(), 2);
    clickRow(0, CourtRegionRowsView::Button::remove);
    EXPECT_EQ(host.regions.size(), 2);
    EXPECT_EQ(host.regions[1].role, CourtSafeRegionRole::leftHoop);
    child<QPushButton>("courtClearHoops")->click();
    EXPECT_EQ(host.regions, QList{roleless});
    EXPECT_FALSE(child<QPushButton>("courtClearHoops")->isEnabled());
    // A tab change resets the transient state.
    child<QToolButton>("courtRegionTab0")->click();
    tap(0.5, 0.5);
    child<QToolButton>("courtRegionTab1")->click();
    EXPECT_TRUE(model().livePolygonPoints().isEmpty());
}

// The summary counts zones and hoops in the interface language, one of each in the singular.
TEST_F(EditorFixture, SummaryCountsZonesAndHoopsInEachLanguage)
{
    const struct {
        const char* language;
        int zones;
        int hoops;
        const char* summary;
    } rows[] = {
        {"english", 1, 1, "1 zone · 1 hoop"},      {"english", 2, 0, "2 zones · 0 hoops"},
        {"english", 0, 2, "0 zones · 2 hoops"},    {"spanish", 1, 1, "1 zona · 1 canasta"},
        {"spanish", 2, 2, "2 zonas · 2 canastas"},
    };
    const CourtSafeRegionRole roles[] = {CourtSafeRegionRole::leftHoop,
                                         CourtSafeRegionRole::rightHoop};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.summary);
        UserDefaults::standard().setString(kLanguagePreferenceKey,
                                           QString::fromLatin1(row.language));
        host.strokes.clear();
        host.regions.clear();
        for (int i = 0; i < row.zones; ++i)
            host.strokes.append({QUuid::createUuid(),
                                 CourtPaintScreenHalf::left,
                                 {{0.1, 0.1}, {0.3, 0.1}, {0.2, 0.3}}});
        for (int i = 0; i < row.hoops; ++i)
            host.regions.append({QUuid::createUuid(), {0.1 + 0.5 * i, 0.1, 0.1, 0.1}, roles[i]});
        show(true);
        EXPECT_EQ(child<QLabel>("courtRegionSummary")->text(), QString::fromUtf8(row.summary));
    }
    UserDefaults::standard().remove(kLanguagePreferenceKey);
}

TEST_F(EditorFixture, FooterOfBothModes)
{
    host.strokes = {
        {QUuid::createUuid(), CourtPaintScreenHalf::left, {{0.1, 0.1}, {0.3, 0.1}, {0.3, 0.3}}}};
    const auto shown = host.strokes;
    show(false);
    tap(0.5, 0.5);
    tap(0.6, 0.5);
    tap(0.6, 0.6);
    child<QPushButton>("courtCloseZone")->click();
    EXPECT_EQ(host.strokes.size(), 2);
    // Cancel puts back the lists as they were shown.
    child<QPushButton>("courtRegionCancel")->click();
    EXPECT_EQ(host.strokes, shown);
    EXPECT_EQ(host.closes, 1);

    show(false);
    tap(0.5, 0.5);
    tap(0.6, 0.5);
    tap(0.6, 0.6);
    child<QPushButton>("courtCloseZone")->click();
    tap(0.7, 0.7);
    child<QPushButton>("courtRegionDone")->click();
    EXPECT_EQ(host.strokes.size(), 2); // done keeps; the unclosed point is dropped
    EXPECT_EQ(host.closes, 2);
    EXPECT_EQ(child<QPushButton>("courtRegionDone")->text(), localizedAppString("court.hecho"));

    show(true);
    EXPECT_FALSE(child<QPushButton>("courtRegionCancel"));
    EXPECT_EQ(child<QPushButton>("courtRegionDone")->text(), localizedAppString("app.listo"));
    child<QPushButton>("courtRegionDone")->click();
    EXPECT_EQ(host.finishes, 1);
}

TEST_F(EditorFixture, StoredNonsenseAndAZeroCanvas)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QList<CGPointCodable> many(100000, CGPointCodable{0.5, 0.5});
    host.strokes = {{QUuid::createUuid(), CourtPaintScreenHalf::left, {{nan, 2}}},
                    {QUuid::createUuid(), CourtPaintScreenHalf::left, many}};
    for (int i = 0; i < 10000; ++i)
        host.regions.append(
            {QUuid::createUuid(), {nan, -1, -5, 1e300}, CourtSafeRegionRole::leftHoop});
    show(true, nan);
    canvas()->resize(0, 0);
    tap(0.5, 0.5);
    canvas()->grab();
    child<QToolButton>("courtRegionTab1")->click();
    canvas()->resize(400, 300);
    canvas()->grab();
    EXPECT_EQ(host.strokeWrites, 0);
}

} // namespace
