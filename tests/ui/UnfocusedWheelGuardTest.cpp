#include "ui/UnfocusedWheelGuard.h"

#include "support/WheelInput.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDial>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct ValueControlCase {
    const char* name;
    std::function<QWidget*(QWidget* parent)> make;
    std::function<QVariant(const QWidget*)> value;
};

QComboBox* comboBox(QWidget* parent, bool editable)
{
    auto* combo = new QComboBox(parent);
    combo->addItems({"uno", "dos", "tres", "cuatro", "cinco"});
    combo->setEditable(editable);
    combo->setCurrentIndex(2);
    return combo;
}

template <typename Spin> Spin* spinBox(QWidget* parent)
{
    auto* spin = new Spin(parent);
    spin->setRange(0, 100);
    spin->setValue(16);
    return spin;
}

template <typename Slider> Slider* slider(QWidget* parent)
{
    auto* slider = new Slider(parent);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, 100);
    slider->setValue(50);
    return slider;
}

const ValueControlCase kValueControls[] = {
    {"a combo box", [](QWidget* parent) { return comboBox(parent, false); },
     [](const QWidget* w) { return QVariant(static_cast<const QComboBox*>(w)->currentIndex()); }},
    {"an editable combo box", [](QWidget* parent) { return comboBox(parent, true); },
     [](const QWidget* w) { return QVariant(static_cast<const QComboBox*>(w)->currentIndex()); }},
    {"a spin box", [](QWidget* parent) { return spinBox<QSpinBox>(parent); },
     [](const QWidget* w) { return QVariant(static_cast<const QSpinBox*>(w)->value()); }},
    {"a double spin box", [](QWidget* parent) { return spinBox<QDoubleSpinBox>(parent); },
     [](const QWidget* w) { return QVariant(static_cast<const QDoubleSpinBox*>(w)->value()); }},
    {"a date and time field",
     [](QWidget* parent) {
         return new QDateTimeEdit(QDateTime(QDate(2024, 3, 15), QTime(18, 30)), parent);
     },
     [](const QWidget* w) { return QVariant(static_cast<const QDateTimeEdit*>(w)->dateTime()); }},
    {"a slider", [](QWidget* parent) { return slider<QSlider>(parent); },
     [](const QWidget* w) { return QVariant(static_cast<const QSlider*>(w)->value()); }},
    {"a dial", [](QWidget* parent) { return slider<QDial>(parent); },
     [](const QWidget* w) { return QVariant(static_cast<const QDial*>(w)->value()); }},
};

// A short pane of many controls of one kind, as a long properties column, under a text field
// that holds the keyboard focus.
class PaneWindow {
public:
    explicit PaneWindow(const ValueControlCase& kind) : m_window(std::make_unique<QWidget>())
    {
        auto* layout = new QVBoxLayout(m_window.get());
        m_field = new QLineEdit(m_window.get());
        layout->addWidget(m_field);
        m_pane = new QScrollArea(m_window.get());
        m_pane->setFixedHeight(160);
        m_pane->setWidgetResizable(true);
        auto* content = new QWidget(m_pane);
        auto* column = new QVBoxLayout(content);
        // Controls edge to edge: every notch lands on one.
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (int index = 0; index < 30; ++index) {
            QWidget* control = kind.make(content);
            control->setObjectName(QStringLiteral("control%1").arg(index));
            column->addWidget(control);
            m_controls.append(control);
        }
        m_pane->setWidget(content);
        layout->addWidget(m_pane);
        m_window->resize(320, 240);
        m_window->show();
        m_window->activateWindow();
        m_field->setFocus();
    }

    bool ready() const
    {
        return QTest::qWaitForWindowActive(m_window.get()) &&
               QTest::qWaitFor([this] { return m_field->hasFocus(); });
    }
    QWidget* window() const { return m_window.get(); }
    QScrollArea* pane() const { return m_pane; }
    QScrollBar* bar() const { return m_pane->verticalScrollBar(); }
    QLineEdit* field() const { return m_field; }
    const QWidgetList& controls() const { return m_controls; }
    QWidget* controlHolding(const QWidget* child) const
    {
        for (QWidget* control : m_controls) {
            if (control == child || control->isAncestorOf(child))
                return control;
        }
        return nullptr;
    }

private:
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_field = nullptr;
    QScrollArea* m_pane = nullptr;
    QWidgetList m_controls;
};

class UnfocusedWheelGuardTest : public ::testing::TestWithParam<ValueControlCase> {
protected:
    void SetUp() override { installUnfocusedWheelGuard(); }
};

void PrintTo(const ValueControlCase& kind, std::ostream* out)
{
    *out << kind.name;
}

std::string caseName(const ::testing::TestParamInfo<ValueControlCase>& info)
{
    std::string name;
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

} // namespace

// Held still over a column of controls, the wheel scrolls the pane notch after notch: it passes
// over one control after another and changes none, and none takes the focus from the field.
TEST_P(UnfocusedWheelGuardTest, AnUnfocusedWheelScrollsThePaneAndChangesNothing)
{
    const ValueControlCase& kind = GetParam();
    PaneWindow pane(kind);
    ASSERT_TRUE(pane.ready());
    QList<QVariant> before;
    for (const QWidget* control : pane.controls())
        before.append(kind.value(control));

    QWidget* viewport = pane.pane()->viewport();
    int scrolled = pane.bar()->value();
    for (int notch = 0; notch < 4; ++notch) {
        const QWidgetList under = turnWheelOver(viewport);
        ASSERT_NE(pane.controlHolding(under.first()), nullptr)
            << "notch " << notch << " met no control but "
            << qPrintable(under.first()->objectName());
        EXPECT_GT(pane.bar()->value(), scrolled) << "notch " << notch;
        scrolled = pane.bar()->value();
    }
    for (int index = 0; index < pane.controls().size(); ++index)
        EXPECT_EQ(kind.value(pane.controls().at(index)), before.at(index)) << "control " << index;
    EXPECT_TRUE(pane.field()->hasFocus());
}

// Reached by Tab, the control takes the wheel as Qt has it: the value changes, the pane stays.
TEST_P(UnfocusedWheelGuardTest, AFocusedControlTakesTheWheel)
{
    const ValueControlCase& kind = GetParam();
    PaneWindow pane(kind);
    ASSERT_TRUE(pane.ready());
    QWidget* first = pane.controls().first();
    for (int tab = 0; tab < 4 && !first->hasFocus(); ++tab)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_TRUE(first->hasFocus());
    const QVariant before = kind.value(first);

    const QWidgetList under = turnWheelOver(first);
    ASSERT_EQ(pane.controlHolding(under.first()), first);
    EXPECT_NE(kind.value(first), before);
    EXPECT_EQ(pane.bar()->value(), 0);
    EXPECT_TRUE(first->hasFocus());
}

// A click gives the focus still, and then the wheel changes the value.
TEST_P(UnfocusedWheelGuardTest, AClickedControlTakesTheWheel)
{
    const ValueControlCase& kind = GetParam();
    PaneWindow pane(kind);
    ASSERT_TRUE(pane.ready());
    QWidget* first = pane.controls().first();
    QTest::mouseClick(first, Qt::LeftButton, Qt::NoModifier, QPoint(4, first->height() / 2));
    // A combo box's list opens on the click; Escape closes it and leaves the box focused.
    if (QWidget* popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([first] { return first->hasFocus(); }));
    const QVariant before = kind.value(first);

    turnWheelOver(first);
    EXPECT_NE(kind.value(first), before);
}

// With no pane to scroll, an unfocused wheel still changes nothing.
TEST_P(UnfocusedWheelGuardTest, AnUnfocusedControlInNoPaneKeepsItsValue)
{
    const ValueControlCase& kind = GetParam();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    QWidget* control = kind.make(&window);
    layout->addWidget(control);
    window.show();
    window.activateWindow();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const QVariant before = kind.value(control);

    turnWheelOver(control, -3);
    EXPECT_EQ(kind.value(control), before);
    EXPECT_TRUE(field->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(ValueControls, UnfocusedWheelGuardTest,
                         ::testing::ValuesIn(kValueControls), caseName);

// The pane's own scroll bar is what the wheel scrolls it with: a wheel over it scrolls.
TEST(UnfocusedWheelGuard, TheWheelOverAPanesScrollBarScrollsIt)
{
    installUnfocusedWheelGuard();
    PaneWindow pane(kValueControls[0]);
    ASSERT_TRUE(pane.ready());
    turnWheelOver(pane.bar(), -2);
    EXPECT_GT(pane.bar()->value(), 0);
}
