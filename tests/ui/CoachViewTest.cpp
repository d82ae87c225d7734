#include "support/CoachView.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

// The checks behind the picture tests must see the faults they are for, and nothing else.
TEST(CoachView, SeesCutTextsAndControlsOverOthers)
{
    QWidget window;
    window.resize(400, 300);
    const QString longText = QString::fromUtf8("Toca la pista para registrar la posición");
    auto* whole = new QLabel(QStringLiteral("Inicio"), &window);
    whole->setGeometry(10, 10, 120, 30);
    auto* cut = new QLabel(longText, &window);
    cut->setGeometry(10, 50, 60, 20);
    auto* wrapped = new QLabel(longText, &window);
    wrapped->setWordWrap(true);
    wrapped->setGeometry(10, 80, 120, 80);
    auto* button = new QPushButton(QStringLiteral("Borrar"), &window);
    button->setGeometry(200, 10, 100, 30);
    auto* over = new QPushButton(QStringLiteral("Ok"), &window);
    over->setGeometry(260, 20, 60, 30);
    auto* narrow = new QPushButton(QStringLiteral("Guardar y cerrar"), &window);
    narrow->setGeometry(200, 200, 30, 30);
    window.show();
    QApplication::processEvents();

    const QStringList cutTexts = CoachView::cutTexts(window);
    ASSERT_EQ(cutTexts.size(), 2) << cutTexts.join(u'\n').toStdString();
    EXPECT_TRUE(cutTexts[0].startsWith(QStringLiteral("label \"Toca la pista")))
        << cutTexts[0].toStdString();
    EXPECT_TRUE(cutTexts[1].startsWith(QStringLiteral("button \"Guardar y cerrar\"")));
    const QStringList overlaps = CoachView::overlappingControls(window);
    ASSERT_EQ(overlaps.size(), 1) << overlaps.join(u'\n').toStdString();
    EXPECT_TRUE(overlaps[0].startsWith(QStringLiteral("button \"Borrar\" and button \"Ok\"")));
    EXPECT_EQ(CoachView::shownTexts(window),
              (QStringList{"Inicio", longText, longText, "Borrar", "Ok", "Guardar y cerrar"}));

    // What a scroll area hides, and a hidden control, are not seen.
    cut->hide();
    narrow->hide();
    over->move(260, 250);
    QScrollArea area(&window);
    area.setGeometry(0, 170, 150, 60);
    auto* content = new QWidget;
    content->resize(150, 400);
    (new QPushButton(QStringLiteral("Arriba"), content))->setGeometry(0, 0, 100, 30);
    (new QPushButton(QStringLiteral("Abajo"), content))->setGeometry(0, 200, 100, 30);
    (new QLabel(QStringLiteral("Abajo también"), content))->setGeometry(0, 210, 100, 30);
    area.setWidget(content);
    area.show();
    QApplication::processEvents();
    EXPECT_TRUE(CoachView::cutTexts(window).isEmpty())
        << CoachView::cutTexts(window).join(u'\n').toStdString();
    EXPECT_TRUE(CoachView::overlappingControls(window).isEmpty())
        << CoachView::overlappingControls(window).join(u'\n').toStdString();
}

// A preview of fixed height over a timeline of a minimum height, in a column too short for both:
// the check names the pair, and none of what lies over another on purpose.
TEST(CoachView, SeesSectionsALayoutLaysOverEachOther)
{
    QWidget window;
    window.resize(400, 600);
    auto* screen = new QWidget(&window);
    screen->setGeometry(0, 0, 400, 250);
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* preview = new QWidget(screen);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setFixedHeight(200);
    column->addWidget(preview);
    // Controls placed by hand over the preview.
    (new QPushButton(QStringLiteral("Reproducir"), preview))->setGeometry(10, 150, 100, 30);
    auto* row = new QHBoxLayout;
    auto* timeline = new QWidget(screen);
    timeline->setObjectName(QStringLiteral("timeline"));
    timeline->setMinimumHeight(150);
    row->addWidget(timeline);
    row->addWidget(new QLabel(QStringLiteral("Zoom"), screen));
    column->addLayout(row, 1);
    // A page over another in a stack, and a badge sharing a grid cell with its picture.
    auto* cards = new QWidget(&window);
    cards->setGeometry(0, 300, 400, 200);
    auto* grid = new QGridLayout(cards);
    auto* stacked = new QWidget(cards);
    auto* stack = new QStackedLayout(stacked);
    stack->setStackingMode(QStackedLayout::StackAll);
    stack->addWidget(new QLabel(QStringLiteral("Arriba"), stacked));
    stack->addWidget(new QLabel(QStringLiteral("Abajo"), stacked));
    grid->addWidget(stacked, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Foto"), cards), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nuevo"), cards), 0, 1, Qt::AlignTop);
    window.show();
    QApplication::processEvents();

    const QStringList laidOver = CoachView::sectionsLaidOver(window);
    ASSERT_EQ(laidOver.size(), 1) << laidOver.join(u'\n').toStdString();
    EXPECT_TRUE(laidOver[0].startsWith(QStringLiteral(
        "in QWidget: preview at 0,0 400x200 and timeline+QLabel \"Zoom\" at 0,125 400x150")))
        << laidOver[0].toStdString();

    // With room for both, nothing; nor when the preview is hidden.
    screen->resize(400, 360);
    QApplication::processEvents();
    EXPECT_TRUE(CoachView::sectionsLaidOver(window).isEmpty())
        << CoachView::sectionsLaidOver(window).join(u'\n').toStdString();
    screen->resize(400, 250);
    preview->hide();
    QApplication::processEvents();
    EXPECT_TRUE(CoachView::sectionsLaidOver(window).isEmpty())
        << CoachView::sectionsLaidOver(window).join(u'\n').toStdString();
}

namespace {

QPushButton* fixedButton(const QString& name, QWidget* parent, int width = 60)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(width, 30);
    return button;
}

// A transport row centred in a bar, and a mute button sharing the row's grid cell at its right
// end, as a bar lays a button over its row.
void transportWithMuteOver(QWidget& window, int width)
{
    window.resize(width, 60);
    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(0, 0, 8, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addStretch(1);
    for (const char* name : {"previous", "play", "next"})
        row->addWidget(fixedButton(QString::fromLatin1(name), &window));
    row->addStretch(1);
    grid->addLayout(row, 0, 0);
    grid->addWidget(fixedButton(QStringLiteral("mute"), &window, 30), 0, 0, Qt::AlignRight);
}

// A window built by `build`, and what the faults of a check start with, in order; none when the
// window is right.
struct CheckCase {
    const char* what;
    std::function<void(QWidget&)> build;
    QStringList faults;
};

void expectFaults(const QList<CheckCase>& cases,
                  const std::function<QStringList(const QWidget&)>& check)
{
    for (const CheckCase& each : cases) {
        SCOPED_TRACE(each.what);
        QWidget window;
        each.build(window);
        window.show();
        QApplication::processEvents();
        const QStringList faults = check(window);
        ASSERT_EQ(faults.size(), each.faults.size()) << faults.join(u'\n').toStdString();
        for (qsizetype i = 0; i < faults.size(); ++i)
            EXPECT_TRUE(faults[i].startsWith(each.faults[i])) << faults[i].toStdString();
    }
}

} // namespace

// Controls of one parent laid over each other are seen however they were placed; what lies over
// a picture, a hidden control and the pages of a stack are not.
TEST(CoachView, SeesSiblingControlsLaidOverEachOther)
{
    expectFaults(
        {
            {"a row with room for its buttons",
             [](QWidget& window) {
                 window.resize(400, 60);
                 auto* row = new QHBoxLayout(&window);
                 for (const char* name : {"a", "b", "c"})
                     row->addWidget(fixedButton(QString::fromLatin1(name), &window));
             },
             {}},
            {"a button sharing the cell of a row too narrow for both",
             [](QWidget& window) { transportWithMuteOver(window, 250); },
             {"in QWidget: next at 167,15 60x30 and mute at 212,15 30x30 overlap in 15 x 30 px"}},
            {"the same bar wide enough",
             [](QWidget& window) { transportWithMuteOver(window, 400); },
             {}},
            {"two buttons placed by hand over each other",
             [](QWidget& window) {
                 window.resize(400, 100);
                 fixedButton(QStringLiteral("left"), &window)->move(10, 10);
                 fixedButton(QStringLiteral("right"), &window)->move(40, 20);
                 // Apart from both, and hidden over both.
                 fixedButton(QStringLiteral("far"), &window)->move(300, 10);
                 auto* hidden = fixedButton(QStringLiteral("hidden"), &window);
                 hidden->move(20, 10);
                 hidden->hide();
             },
             {"in QWidget: left at 10,10 60x30 and right at 40,20 60x30 overlap in 30 x 20 px"}},
            {"a button over a picture",
             [](QWidget& window) {
                 window.resize(400, 200);
                 auto* picture = new QLabel(&window);
                 picture->setGeometry(0, 0, 400, 200);
                 QPixmap pixmap(400, 200);
                 pixmap.fill(Qt::darkGreen);
                 picture->setPixmap(pixmap);
                 fixedButton(QStringLiteral("play"), &window)->move(170, 80);
             },
             {}},
            {"the pages of a stack shown all at once",
             [](QWidget& window) {
                 window.resize(200, 60);
                 auto* stack = new QStackedLayout(&window);
                 stack->setStackingMode(QStackedLayout::StackAll);
                 stack->addWidget(new QLabel(QStringLiteral("Arriba"), &window));
                 stack->addWidget(new QLabel(QStringLiteral("Abajo"), &window));
             },
             {}},
        },
        CoachView::siblingControlsLaidOver);
}

namespace {

// A scroll area of 300 x 200 over a content of `content`.
QScrollArea* scrollAreaOver(QWidget& window, QSize content, Qt::ScrollBarPolicy across,
                            Qt::ScrollBarPolicy down, bool resizable = false)
{
    window.resize(300, 200);
    auto* area = new QScrollArea(&window);
    area->setObjectName(QStringLiteral("area"));
    area->setFrameShape(QFrame::NoFrame);
    area->setGeometry(0, 0, 300, 200);
    area->setHorizontalScrollBarPolicy(across);
    area->setVerticalScrollBarPolicy(down);
    area->setWidgetResizable(resizable);
    auto* inside = new QWidget;
    if (resizable)
        inside->setMinimumSize(content);
    else
        inside->resize(content);
    area->setWidget(inside);
    return area;
}

constexpr auto off = Qt::ScrollBarAlwaysOff;
constexpr auto asNeeded = Qt::ScrollBarAsNeeded;

} // namespace

// Content past the view is seen where no bar reaches it; a bar that reaches it, or content fitted
// to the view, is right.
TEST(CoachView, SeesContentAScrollAreaCannotReach)
{
    expectFaults(
        {
            {"a tall content with its bar as needed",
             [](QWidget& window) {
                 scrollAreaOver(window, {280, 600}, off, asNeeded);
             },
             {}},
            {"a tall content with its bar off",
             [](QWidget& window) {
                 scrollAreaOver(window, {300, 600}, asNeeded, off);
             },
             {"scroll area area: 400 px of its content lie below its view of 300 x 200, its bar "
              "kept "
              "off"}},
            {"a wide content with its bar off",
             [](QWidget& window) {
                 scrollAreaOver(window, {500, 200}, off, asNeeded);
             },
             {"scroll area area: 200 px of its content lie beside its view of 300 x 200, its bar "
              "kept off"}},
            {"a fitted content too wide for its minimum",
             [](QWidget& window) {
                 scrollAreaOver(window, {360, 100}, off, asNeeded, true);
             },
             {"scroll area area: 60 px of its content lie beside its view"}},
            {"a fitted content within the view, both bars off",
             [](QWidget& window) {
                 scrollAreaOver(window, {200, 100}, off, off, true);
             },
             {}},
            {"a bar whose range stops short of the content",
             [](QWidget& window) {
                 QScrollArea* area = scrollAreaOver(window, {280, 600}, off, asNeeded);
                 window.show();
                 QApplication::processEvents();
                 area->verticalScrollBar()->setRange(0, 100);
             },
             {"scroll area area: 300 px of its content lie below its view of 286 x 200, its bar "
              "reaching 100"}},
            {"a list longer than its view with its bar off",
             [](QWidget& window) {
                 window.resize(200, 100);
                 auto* list = new QListWidget(&window);
                 list->setObjectName(QStringLiteral("list"));
                 list->setGeometry(0, 0, 200, 100);
                 list->setVerticalScrollBarPolicy(off);
                 for (int i = 0; i < 40; ++i)
                     list->addItem(QStringLiteral("Ataque %1").arg(i));
             },
             {"scroll area list: "}},
            {"a text of three lines in a field of two with its bar off",
             [](QWidget& window) {
                 window.resize(200, 100);
                 auto* notes = new QPlainTextEdit(&window);
                 notes->setObjectName(QStringLiteral("notes"));
                 notes->setVerticalScrollBarPolicy(off);
                 notes->setPlainText(QStringLiteral("Bloqueo\nCorte\nPase"));
                 const int twoLines = notes->fontMetrics().lineSpacing() * 2 +
                                      2 * int(notes->document()->documentMargin()) +
                                      2 * notes->frameWidth();
                 notes->setGeometry(0, 0, 200, twoLines);
             },
             {"scroll area notes \"Bloqueo Corte Pase\": "}},
            {"a list longer than its view with its bar as needed",
             [](QWidget& window) {
                 window.resize(200, 100);
                 auto* list = new QListWidget(&window);
                 list->setGeometry(0, 0, 200, 100);
                 for (int i = 0; i < 40; ++i)
                     list->addItem(QStringLiteral("Ataque %1").arg(i));
             },
             {}},
        },
        CoachView::unreachableContents);
}

namespace {

// A bar of `size` placed by hand in the window, its controls in a row.
QHBoxLayout* barOf(QWidget& window, QSize size)
{
    window.resize(400, 200);
    auto* bar = new QWidget(&window);
    bar->setGeometry(QRect(QPoint(0, 0), size));
    return new QHBoxLayout(bar);
}

QPushButton* namedButton(const QString& name, const QString& text)
{
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    return button;
}

} // namespace

// What a layout gives less than it needs is seen; what a hand or a hidden page sets is not.
TEST(CoachView, SeesControlsALayoutSqueezes)
{
    expectFaults(
        {
            {"a bar with room for its controls",
             [](QWidget& window) {
                 QHBoxLayout* row = barOf(window, {400, 60});
                 row->addWidget(namedButton(QStringLiteral("save"), QStringLiteral("Guardar")));
                 row->addWidget(new QLineEdit(QStringLiteral("Cuernos")));
                 row->addWidget(new QLabel(QStringLiteral("Jugada")));
             },
             {}},
            {"a bar too narrow for its button",
             [](QWidget& window) {
                 barOf(window, {50, 60})
                     ->addWidget(
                         namedButton(QStringLiteral("save"), QStringLiteral("Guardar y cerrar")));
             },
             {"button save \"Guardar y cerrar\" needs "}},
            {"a bar too low for its field and its label",
             [](QWidget& window) {
                 QHBoxLayout* row = barOf(window, {400, 8});
                 row->setContentsMargins(0, 0, 0, 0);
                 auto* field = new QLineEdit(QStringLiteral("Cuernos"));
                 field->setObjectName(QStringLiteral("name"));
                 row->addWidget(field);
                 row->addWidget(new QLabel(QStringLiteral("Jugada")));
             },
             {"field name \"Cuernos\" needs ", "label QLabel \"Jugada\" needs "}},
            {"a button placed by hand, a hidden one, one left no room and a low text editor",
             [](QWidget& window) {
                 QHBoxLayout* row = barOf(window, {50, 60});
                 QPushButton* placed =
                     namedButton(QStringLiteral("placed"), QStringLiteral("Guardar y cerrar"));
                 placed->setParent(&window);
                 placed->setGeometry(0, 100, 30, 10);
                 QPushButton* hidden =
                     namedButton(QStringLiteral("hidden"), QStringLiteral("Guardar y cerrar"));
                 row->addWidget(hidden);
                 hidden->hide();
                 barOf(window, {0, 60})
                     ->addWidget(namedButton(QStringLiteral("none"), QStringLiteral("Cerrar")));
                 QHBoxLayout* notes = barOf(window, {400, 30});
                 notes->setContentsMargins(0, 0, 0, 0);
                 notes->addWidget(new QPlainTextEdit(QStringLiteral("Notas")));
             },
             {}},
        },
        CoachView::controlsSqueezed);
}

namespace {

// A row of `size` at the window's top, a button of 100 x 24 px placed in it at `at`.
QPushButton* buttonInRow(QWidget& window, QSize size, QPoint at)
{
    window.resize(400, 200);
    auto* row = new QWidget(&window);
    row->setObjectName(QStringLiteral("row"));
    row->setGeometry(QRect(QPoint(0, 0), size));
    QPushButton* button = namedButton(QStringLiteral("next"), QStringLiteral("Siguiente"));
    button->setParent(row);
    button->setGeometry(QRect(at, QSize(100, 24)));
    return button;
}

} // namespace

// A control that what holds it shows in part is seen, the holder named; what a scroll area's
// view leaves to scroll to, a section collapsed to nothing and a hidden control are not.
TEST(CoachView, SeesControlsWhatHoldsThemShowsInPart)
{
    expectFaults(
        {
            {"a button inside its row",
             [](QWidget& window) {
                 buttonInRow(window, {400, 24}, {0, 0});
             },
             {}},
            {"a button lower than its row, a pixel of rounding",
             [](QWidget& window) {
                 buttonInRow(window, {400, 24}, {0, 1});
             },
             {}},
            {"a button laid out lower than its row",
             [](QWidget& window) {
                 buttonInRow(window, {400, 24}, {0, 7});
             },
             {"button next \"Siguiente\" at 0,7 100x24 shows 100 x 17 px of its 100 x 24 in row "
              "at 0,0 400x24"}},
            {"a button past the window's end",
             [](QWidget& window) {
                 buttonInRow(window, {500, 300}, {350, 190});
             },
             {"button next \"Siguiente\" at 350,190 100x24 shows 50 x 10 px of its 100 x 24 in "
              "QWidget at 0,0 400x200"}},
            {"a button in a section collapsed to nothing, and a hidden one",
             [](QWidget& window) {
                 buttonInRow(window, {0, 24}, {0, 0});
                 buttonInRow(window, {400, 10}, {0, 0})->hide();
             },
             {}},
            {"a button past a scroll area's view",
             [](QWidget& window) {
                 QScrollArea* area = scrollAreaOver(window, {280, 600}, off, asNeeded);
                 auto* button = namedButton(QStringLiteral("next"), QStringLiteral("Siguiente"));
                 button->setParent(area->widget());
                 button->setGeometry(0, 190, 100, 24);
             },
             {}},
        },
        CoachView::controlsCutOff);
}
