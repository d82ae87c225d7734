#include "export/FreezeFrameObjectProperties.h"

#include "export/FreezeFrameColorRow.h"
#include "export/FreezeFrameEditorContext.h"
#include "export/FreezeFrameEditorModel.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Sliders hold whole steps: opacity in 0.05, text size in 2, box sides in 5.
constexpr double kOpacityStep = 0.05;
constexpr double kFontSizeStep = 2.0;
constexpr double kSideStep = 5.0;
constexpr double kMinimumSide = 10.0;
const QString kAbsentBackgroundWell = QStringLiteral("#99000000");

QSlider* makeSlider(QWidget* parent, const QString& name, int minimum, int maximum)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(minimum, maximum);
    return slider;
}

void setSliderValue(QSlider* slider, double value, double step)
{
    const QSignalBlocker blocker(slider);
    slider->setValue(int(std::lround(value / step)));
}

int integerPart(double value)
{
    return std::isfinite(value) ? int(value) : 0;
}

} // namespace

FreezeFrameObjectInspector::FreezeFrameObjectInspector(FreezeFrameEditorModel& model,
                                                       const FreezeFrameObject& object,
                                                       QWidget* parent)
    : QWidget(parent), m_model(model), m_id(object.id), m_type(object.type)
{
    setObjectName(QStringLiteral("freezeFrameObjectInspector"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* title =
        new QLabel(localizedAppString(QStringLiteral("editor.propiedades.del.objeto")), this);
    uiApplyTextStyle(title, UiTextStyle::headline);
    layout->addWidget(title);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    if (object.type == FreezeFrameObjectType::text)
        buildTextRows(object);
    else
        buildStrokeRows(object);

    layout->addSpacing(8);
    m_delete = new QPushButton(localizedAppString(QStringLiteral("editor.eliminar.objeto")), this);
    m_delete->setObjectName(QStringLiteral("inspectorDelete"));
    applyButtonLook(m_delete, UiButtonLook::borderedDestructive);
    m_delete->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_delete, &QPushButton::clicked, this, [this] { m_model.deleteSelectedObject(); });
    layout->addWidget(m_delete);
    refresh(object);
}

QLabel* FreezeFrameObjectInspector::addRowLabel(const QString& text)
{
    auto* label = new QLabel(text, this);
    uiApplyTextStyle(label, UiTextStyle::subheadline);
    uiApplyTextColor(label, uiColor(UiColor::secondary, palette()));
    layout()->addWidget(label);
    return label;
}

void FreezeFrameObjectInspector::addOpacityRows()
{
    m_opacityLabel = addRowLabel(QString());
    m_opacity = makeSlider(this, QStringLiteral("inspectorOpacity"), 2, 20);
    connect(m_opacity, &QSlider::valueChanged, this,
            [this](int value) { m_model.updateOpacity(m_id, value * kOpacityStep); });
    layout()->addWidget(m_opacity);
}

void FreezeFrameObjectInspector::buildTextRows(const FreezeFrameObject&)
{
    addRowLabel(localizedAppString(QStringLiteral("editor.fuente")));
    m_font = new QComboBox(this);
    m_font->setObjectName(QStringLiteral("inspectorFont"));
    m_font->setAccessibleName(localizedAppString(QStringLiteral("editor.fuente")));
    m_font->addItems(freezeFrameEditorFontNames());
    connect(m_font, &QComboBox::activated, this, [this](int index) {
        m_model.updateFontName(m_id, freezeFrameEditorFontNames().value(index));
    });
    layout()->addWidget(m_font);

    addRowLabel(localizedAppString(QStringLiteral("editor.color.del.texto")));
    m_colorRow = new FreezeFrameColorRow(
        20, [this](const QString& hex) { m_model.applyColor(hex, m_id); }, this);
    layout()->addWidget(m_colorRow);

    addOpacityRows();

    m_fontSizeLabel = addRowLabel(QString());
    m_fontSize = makeSlider(this, QStringLiteral("inspectorFontSize"), 6, 36);
    connect(m_fontSize, &QSlider::valueChanged, this, [this](int value) {
        m_model.updateTextStyle(m_id, value * kFontSizeStep, std::nullopt);
    });
    layout()->addWidget(m_fontSize);

    m_background =
        new QCheckBox(localizedAppString(QStringLiteral("editor.fondo.detras.del.texto")), this);
    m_background->setObjectName(QStringLiteral("inspectorBackground"));
    connect(m_background, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing)
            m_model.updateTextStyle(m_id, std::nullopt, on);
    });
    layout()->addWidget(m_background);

    m_backgroundRows = new QWidget(this);
    auto* rows = new QVBoxLayout(m_backgroundRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    auto* colorLabel =
        new QLabel(localizedAppString(QStringLiteral("editor.color.de.fondo")), m_backgroundRows);
    uiApplyTextStyle(colorLabel, UiTextStyle::subheadline);
    uiApplyTextColor(colorLabel, uiColor(UiColor::secondary, palette()));
    rows->addWidget(colorLabel);
    m_backgroundColorRow = new FreezeFrameColorRow(
        20, [this](const QString& hex) { m_model.updateTextBackgroundColor(m_id, hex); },
        m_backgroundRows);
    rows->addWidget(m_backgroundColorRow);
    m_backgroundOpacityLabel = new QLabel(m_backgroundRows);
    uiApplyTextStyle(m_backgroundOpacityLabel, UiTextStyle::subheadline);
    uiApplyTextColor(m_backgroundOpacityLabel, uiColor(UiColor::secondary, palette()));
    rows->addWidget(m_backgroundOpacityLabel);
    m_backgroundOpacity =
        makeSlider(m_backgroundRows, QStringLiteral("inspectorBackgroundOpacity"), 2, 20);
    connect(m_backgroundOpacity, &QSlider::valueChanged, this, [this](int value) {
        m_model.updateTextBackgroundOpacity(m_id, value * kOpacityStep);
    });
    rows->addWidget(m_backgroundOpacity);
    layout()->addWidget(m_backgroundRows);
}

void FreezeFrameObjectInspector::buildStrokeRows(const FreezeFrameObject& object)
{
    addRowLabel(localizedAppString(QStringLiteral("editor.color.del.trazo")));
    m_colorRow = new FreezeFrameColorRow(
        18, [this](const QString& hex) { m_model.applyColor(hex, m_id); }, this);
    layout()->addWidget(m_colorRow);

    m_strokeWidthLabel = addRowLabel(QString());
    m_strokeWidth = makeSlider(this, QStringLiteral("inspectorStrokeWidth"), 1, 12);
    connect(m_strokeWidth, &QSlider::valueChanged, this,
            [this](int value) { m_model.updateStrokeWidth(m_id, value); });
    layout()->addWidget(m_strokeWidth);

    addOpacityRows();

    if (object.type != FreezeFrameObjectType::line) {
        m_fill = new QCheckBox(localizedAppString(QStringLiteral("editor.relleno.fondo")), this);
        m_fill->setObjectName(QStringLiteral("inspectorFill"));
        connect(m_fill, &QCheckBox::toggled, this, [this](bool on) {
            if (m_refreshing)
                return;
            m_model.updateFillColor(m_id, on ? std::optional<QString>(m_model.selectedColorHex())
                                             : std::nullopt);
        });
        layout()->addWidget(m_fill);
        m_fillRows = new QWidget(this);
        auto* rows = new QVBoxLayout(m_fillRows);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(10);
        auto* label =
            new QLabel(localizedAppString(QStringLiteral("editor.color.de.relleno")), m_fillRows);
        uiApplyTextStyle(label, UiTextStyle::subheadline);
        uiApplyTextColor(label, uiColor(UiColor::secondary, palette()));
        rows->addWidget(label);
        m_fillColorRow = new FreezeFrameColorRow(
            18, [this](const QString& hex) { m_model.updateFillColor(m_id, hex); }, m_fillRows);
        rows->addWidget(m_fillColorRow);
        layout()->addWidget(m_fillRows);
    }

    if (object.type == FreezeFrameObjectType::circle ||
        object.type == FreezeFrameObjectType::rectangle) {
        addRowLabel(localizedAppString(QStringLiteral("editor.ancho.alto")));
        auto* sizeRow = new QWidget(this);
        auto* row = new QHBoxLayout(sizeRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        m_width = makeSlider(sizeRow, QStringLiteral("inspectorWidth"), 2, 160);
        m_height = makeSlider(sizeRow, QStringLiteral("inspectorHeight"), 2, 120);
        row->addWidget(m_width);
        row->addWidget(m_height);
        auto currentSize = [this] {
            const auto selected = m_model.selectedObject();
            return selected ? m_model.liveSize(*selected) : QSizeF();
        };
        connect(m_width, &QSlider::valueChanged, this, [this, currentSize](int value) {
            m_model.updateSize(m_id, QSizeF(std::max(value * kSideStep, kMinimumSide),
                                            currentSize().height()));
        });
        connect(m_height, &QSlider::valueChanged, this, [this, currentSize](int value) {
            m_model.updateSize(m_id, QSizeF(currentSize().width(),
                                            std::max(value * kSideStep, kMinimumSide)));
        });
        layout()->addWidget(sizeRow);
    }
}

void FreezeFrameObjectInspector::refresh(const FreezeFrameObject& object)
{
    m_refreshing = true;
    const double opacity = object.opacity.value_or(1.0);
    m_opacityLabel->setText(localizedAppFormat(QStringLiteral("editor.opacidad.fmt"),
                                               {integerPart(opacity * 100)}));
    setSliderValue(m_opacity, opacity, kOpacityStep);
    if (m_colorRow)
        m_colorRow->setColor(object.colorHex, object.colorHex);
    if (m_font) {
        const QSignalBlocker blocker(m_font);
        const QString name = object.fontName.value_or(QStringLiteral("System"));
        const int index = freezeFrameEditorFontNames().indexOf(name);
        if (index >= 0) {
            m_font->setCurrentIndex(index);
        } else {
            // A font of another file: shown as it is stored.
            if (m_font->findText(name) < 0)
                m_font->addItem(name);
            m_font->setCurrentText(name);
        }
    }
    if (m_fontSize) {
        const double size = object.fontSize.value_or(24.0);
        m_fontSizeLabel->setText(
            localizedAppFormat(QStringLiteral("editor.tamano.fmt"), {integerPart(size)}));
        setSliderValue(m_fontSize, size, kFontSizeStep);
        const bool background = object.textHasBackground.value_or(false);
        m_background->setChecked(background);
        m_backgroundRows->setVisible(background);
        m_backgroundColorRow->setColor(object.textBackgroundColorHex,
                                       object.textBackgroundColorHex.value_or(
                                           kAbsentBackgroundWell));
        const double backgroundOpacity = object.textBackgroundOpacity.value_or(1.0);
        m_backgroundOpacityLabel->setText(localizedAppFormat(
            QStringLiteral("editor.opacidad.fondo.fmt"), {integerPart(backgroundOpacity * 100)}));
        setSliderValue(m_backgroundOpacity, backgroundOpacity, kOpacityStep);
    }
    if (m_strokeWidth) {
        const double width = object.strokeWidth.value_or(2.0);
        m_strokeWidthLabel->setText(
            localizedAppFormat(QStringLiteral("editor.grosor.fmt"), {integerPart(width)}));
        setSliderValue(m_strokeWidth, width, 1.0);
    }
    if (m_fill) {
        m_fill->setChecked(object.fillColorHex.has_value());
        m_fillRows->setVisible(object.fillColorHex.has_value());
        m_fillColorRow->setColor(object.fillColorHex,
                                 object.fillColorHex.value_or(object.colorHex));
    }
    if (m_width) {
        const QSizeF size = m_model.liveSize(object);
        setSliderValue(m_width, std::abs(size.width()), kSideStep);
        setSliderValue(m_height, std::abs(size.height()), kSideStep);
    }
    m_refreshing = false;
}
