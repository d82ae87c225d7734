#include "settings/OverlayStyleEditorForm.h"

#include "model/HexColor.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "settings/SettingsCards.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Each card gets half the 380-point column, less the row's spacing and the box's padding.
constexpr int kSwatchSide = 28;
constexpr int kSwatchSpacing = 8;
constexpr int kCardContentWidth = (380 - 12) / 2 - 2 * 12;

} // namespace

const QList<OverlayColorChoice>& overlayFontColors()
{
    static const QList<OverlayColorChoice> colors = {
        {"app.color.blanco", "#FFFFFF"}, {"app.color.amarillo", "#FFFF00"},
        {"app.color.naranja", "#FFA500"}, {"app.color.rojo", "#FF0000"},
        {"app.color.verde", "#00FF00"},   {"app.color.azul", "#0080FF"},
    };
    return colors;
}

const QList<OverlayColorChoice>& overlayBackgroundColors()
{
    static const QList<OverlayColorChoice> colors = {
        {"app.color.negro", "#000000"},
        {"app.color.gris.oscuro", "#333333"},
        {"app.color.rojo.oscuro", "#8B0000"},
        {"app.color.azul.oscuro", "#00008B"},
    };
    return colors;
}

OverlayColorSwatch::OverlayColorSwatch(bool rounded, const QString& hex, QWidget* parent)
    : QAbstractButton(parent), m_rounded(rounded), m_hex(hex)
{
    setFixedSize(kSwatchSide, kSwatchSide);
    setCursor(Qt::PointingHandCursor);
}

void OverlayColorSwatch::setSelectedSwatch(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void OverlayColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = m_rounded ? 6 : box.width() / 2;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, colorFromHex(m_hex));
    // A faint edge, so that a swatch of the card's own colour still shows.
    painter.setPen(QPen(uiColorWithOpacity(uiColor(UiColor::secondary), 0.3), 1));
    painter.drawPath(shape);
    if (m_selected) {
        painter.setPen(QPen(uiColor(UiColor::accent), 2));
        painter.drawPath(shape);
    }
}

OverlayStyleEditorForm::OverlayStyleEditorForm(
    const OverlayStyleSettings& settings, std::function<void(const OverlayStyleSettings&)> write,
    QWidget* parent)
    : QWidget(parent), m_settings(settings), m_write(std::move(write))
{
    setObjectName(QStringLiteral("overlayStyleEditorForm"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(16);
    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    auto* second = new QHBoxLayout;
    second->setSpacing(12);
    body->addLayout(first);
    body->addLayout(second);
    body->addStretch(1);

    QVBoxLayout* box = nullptr;
    QWidget* show = makeSettingsTitledBox("app.mostrar.en.overlay", &box, 8, this);
    addToggle(box, "app.categoria", QStringLiteral("overlayIncludeCategory"),
              &OverlayStyleSettings::includeCategory);
    addToggle(box, "app.descriptores", QStringLiteral("overlayIncludeDescriptors"),
              &OverlayStyleSettings::includeDescriptors);
    addToggle(box, "app.notas", QStringLiteral("overlayIncludeNotes"),
              &OverlayStyleSettings::includeNotes);
    box->addStretch(1);
    // The two cards of a row share its width equally, whatever their contents ask.
    show->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    first->addWidget(show, 1);

    QWidget* position = makeSettingsTitledBox("app.posicion.y.tamano", &box, 10, this);
    addSlider(
        box, "app.tamano.de.texto", QStringLiteral("overlayTextSize"), 10, 36,
        [](const OverlayStyleSettings& s) { return int(std::lround(s.textSize)); },
        [](OverlayStyleSettings& s, int value) { s.textSize = value; });
    m_sliders.last().header = [](const OverlayStyleSettings& s) {
        return textSizeHeader(s.textSize);
    };
    addSlider(
        box, "app.posicion.horizontal", QStringLiteral("overlayHorizontalPosition"), 0, 100,
        [](const OverlayStyleSettings& s) { return int(std::lround(s.horizontalPosition)); },
        [](OverlayStyleSettings& s, int value) { s.horizontalPosition = value; });
    m_sliders.last().header = [](const OverlayStyleSettings& s) {
        return percentHeader(s.horizontalPosition);
    };
    addSlider(
        box, "app.posicion.vertical", QStringLiteral("overlayVerticalPosition"), 0, 100,
        [](const OverlayStyleSettings& s) { return int(std::lround(s.verticalPosition)); },
        [](OverlayStyleSettings& s, int value) { s.verticalPosition = value; });
    m_sliders.last().header = [](const OverlayStyleSettings& s) {
        return percentHeader(s.verticalPosition);
    };
    position->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    first->addWidget(position, 1);

    QWidget* font = makeSettingsTitledBox("app.color.de.fuente", &box, 8, this);
    box->addWidget(makeSwatchGrid(overlayFontColors(), false, &OverlayStyleSettings::fontColorHex,
                                  m_fontSwatches));
    box->addStretch(1);
    font->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    second->addWidget(font, 1, Qt::AlignTop);

    QWidget* background = makeSettingsTitledBox("app.fondo", &box, 10, this);
    addToggle(box, "app.incluir.fondo", QStringLiteral("overlayIncludeBackground"),
              &OverlayStyleSettings::includeBackground);
    m_backgroundDetails = new QWidget(background);
    m_backgroundDetails->setObjectName(QStringLiteral("overlayBackgroundDetails"));
    auto* details = new QVBoxLayout(m_backgroundDetails);
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(10);
    addSlider(
        details, "app.opacidad.del.fondo", QStringLiteral("overlayBackgroundOpacity"), 2, 20,
        [](const OverlayStyleSettings& s) { return opacityPosition(s.backgroundOpacity); },
        [](OverlayStyleSettings& s, int value) {
            s.backgroundOpacity = opacityFromPosition(value);
        });
    m_sliders.last().header = [](const OverlayStyleSettings& s) {
        return percentHeader(s.backgroundOpacity * 100);
    };
    details->addWidget(makeSwatchGrid(overlayBackgroundColors(), true,
                                      &OverlayStyleSettings::backgroundColorHex,
                                      m_backgroundSwatches));
    box->addWidget(m_backgroundDetails);
    background->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    second->addWidget(background, 1, Qt::AlignTop);
    showSettings();
}

int OverlayStyleEditorForm::opacityPosition(double opacity)
{
    return int(std::lround(opacity * 20));
}

double OverlayStyleEditorForm::opacityFromPosition(int position)
{
    // 5 % steps written as whole percents, so that 14 steps read back as exactly 0.7.
    return position * 5 / 100.0;
}

QString OverlayStyleEditorForm::textSizeHeader(double textSize)
{
    return localizedAppFormat(QStringLiteral("app.overlay.texto.ref.format"), {textSize});
}

QString OverlayStyleEditorForm::percentHeader(double percent)
{
    return formatLocalized(QStringLiteral("%.0f%%"), {percent});
}

QCheckBox* OverlayStyleEditorForm::addToggle(QLayout* layout, const char* key,
                                             const QString& name,
                                             bool OverlayStyleSettings::*field)
{
    auto* toggle = new QCheckBox(settingsText(key), this);
    toggle->setObjectName(name);
    toggle->setFont(uiFont(UiTextStyle::subheadline));
    connect(toggle, &QCheckBox::toggled, this,
            [this, field](bool on) { change([&](OverlayStyleSettings& s) { s.*field = on; }); });
    layout->addWidget(toggle);
    m_toggles.append({toggle, field});
    return toggle;
}

QWidget* OverlayStyleEditorForm::addSlider(
    QLayout* layout, const char* key, const QString& name, int minimum, int maximum,
    std::function<int(const OverlayStyleSettings&)> position,
    std::function<void(OverlayStyleSettings&, int)> store)
{
    auto* row = new QWidget(this);
    auto* rowLayout = new QVBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->addWidget(makeStyledLabel(settingsText(key), uiFont(UiTextStyle::subheadline),
                                      uiColor(UiColor::primary), false, row));
    header->addStretch(1);
    auto* value = makeStyledLabel(QString(), uiFont(UiTextStyle::caption, true),
                                  uiColor(UiColor::secondary), false, row);
    value->setObjectName(name + QStringLiteral("Value"));
    header->addWidget(value);
    rowLayout->addLayout(header);
    auto* slider = new QSlider(Qt::Horizontal, row);
    slider->setObjectName(name);
    slider->setRange(minimum, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setAccessibleName(settingsText(key));
    connect(slider, &QSlider::valueChanged, this, [this, store](int moved) {
        change([&](OverlayStyleSettings& s) { store(s, moved); });
    });
    rowLayout->addWidget(slider);
    layout->addWidget(row);
    m_sliders.append({slider, value, std::move(position), {}});
    return row;
}

QWidget* OverlayStyleEditorForm::makeSwatchGrid(const QList<OverlayColorChoice>& choices,
                                                bool rounded,
                                                QString OverlayStyleSettings::*field,
                                                QList<OverlayColorSwatch*>& swatches)
{
    auto* grid = new QWidget(this);
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(kSwatchSpacing);
    layout->setVerticalSpacing(8);
    const int columns = std::max(1, (kCardContentWidth + kSwatchSpacing) /
                                        (kSwatchSide + kSwatchSpacing));
    for (int i = 0; i < choices.size(); ++i) {
        const OverlayColorChoice& choice = choices[i];
        auto* swatch = new OverlayColorSwatch(rounded, choice.hex, grid);
        swatch->setObjectName(QStringLiteral("swatch") + QString(choice.hex).remove(u'#'));
        swatch->setToolTip(localizedAppString(choice.nameKey));
        swatch->setAccessibleName(swatch->toolTip());
        const QString hex = choice.hex;
        connect(swatch, &QAbstractButton::clicked, this, [this, field, hex] {
            change([&](OverlayStyleSettings& s) { s.*field = hex; });
        });
        layout->addWidget(swatch, i / columns, i % columns);
        swatches << swatch;
    }
    layout->setColumnStretch(columns, 1);
    return grid;
}

void OverlayStyleEditorForm::change(const std::function<void(OverlayStyleSettings&)>& edit)
{
    OverlayStyleSettings next = m_settings;
    edit(next);
    m_settings = next;
    showSettings();
    if (m_write)
        m_write(next);
}

void OverlayStyleEditorForm::setSettings(const OverlayStyleSettings& settings)
{
    m_settings = settings;
    showSettings();
}

void OverlayStyleEditorForm::showSettings()
{
    for (const auto& [toggle, field] : m_toggles) {
        const QSignalBlocker blocker(toggle);
        toggle->setChecked(m_settings.*field);
    }
    for (const SliderRow& row : m_sliders) {
        const QSignalBlocker blocker(row.slider);
        row.slider->setValue(row.position(m_settings));
        row.value->setText(row.header(m_settings));
    }
    for (OverlayColorSwatch* swatch : m_fontSwatches)
        swatch->setSelectedSwatch(swatch->hex() == m_settings.fontColorHex);
    for (OverlayColorSwatch* swatch : m_backgroundSwatches)
        swatch->setSelectedSwatch(swatch->hex() == m_settings.backgroundColorHex);
    m_backgroundDetails->setVisible(m_settings.includeBackground);
}

QCheckBox* OverlayStyleEditorForm::toggle(const QString& objectName) const
{
    return findChild<QCheckBox*>(objectName);
}

QSlider* OverlayStyleEditorForm::slider(const QString& objectName) const
{
    return findChild<QSlider*>(objectName);
}

QLabel* OverlayStyleEditorForm::sliderValue(const QString& objectName) const
{
    return findChild<QLabel*>(objectName + QStringLiteral("Value"));
}
