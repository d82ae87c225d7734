#include "buttonpanel/MultiSelectionPropertiesSidebar.h"

#include "buttonpanel/ButtonPropertyControls.h"
#include "buttonpanel/ButtonPropertyTextRules.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/HexColorWell.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QWidget* row(const QList<QWidget*>& parts, int labelWidth, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    if (labelWidth > 0)
        parts.first()->setFixedWidth(labelWidth);
    for (QWidget* part : parts)
        layout->addWidget(part);
    layout->addStretch();
    return box;
}

QWidget* column(const QList<QWidget*>& parts, int spacing, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* part : parts)
        layout->addWidget(part);
    return box;
}

template <class T> void writeBinding(const ButtonPanelValueBinding<T>& binding, const T& value)
{
    if (binding.set)
        binding.set(value);
}

template <class T> T readBinding(const ButtonPanelValueBinding<T>& binding, const T& fallback)
{
    return binding.get ? binding.get() : fallback;
}

} // namespace

MultiSelectionInspectorSidebar::MultiSelectionInspectorSidebar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("multiSelectionInspectorSidebar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout();
    m_header = makeStyledLabel(QString(), uiFont(UiTextStyle::headline), uiColor(UiColor::primary),
                               false, this);
    header->addWidget(m_header);
    header->addStretch();
    m_close = inspectorCloseButton(QStringLiteral("marking.dejar.de.seleccionar"), this);
    m_close->setObjectName(QStringLiteral("inspectorCloseButton"));
    connect(m_close, &QToolButton::clicked, this, [this] {
        commitPendingEdits();
        if (m_inputs.onDismiss)
            m_inputs.onDismiss();
    });
    header->addWidget(m_close);
    layout->addLayout(header);

    layout->addWidget(
        makeStyledLabel(localizedAppString(QStringLiteral(
                            "marking.tipo.forma.color.fuente.y.tamano.ancho.alto.se.apl")),
                        uiFont(UiTextStyle::caption), uiColor(UiColor::secondary), true, this));

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(buildControls());
    // The column paints the background; the scroll area shows it through.
    scroll->viewport()->setAutoFillBackground(false);
    scroll->widget()->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);

    m_delete = inspectorDeleteButton(QStringLiteral("marking.eliminar.seleccion"), this);
    m_delete->setObjectName(QStringLiteral("inspectorDeleteButton"));
    m_delete->setToolTip(localizedAppString(QStringLiteral("marking.ayuda.eliminar.seleccion")));
    connect(m_delete, &QPushButton::clicked, this, [this] {
        if (m_inputs.onDelete)
            m_inputs.onDelete();
    });
    layout->addWidget(column({m_delete}, 8, this));
}

QWidget* MultiSelectionInspectorSidebar::buildControls()
{
    auto* content = new QWidget();
    auto* controls = new QVBoxLayout(content);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(12);

    m_type = new QComboBox(content);
    m_type->setObjectName(QStringLiteral("inspectorTypePicker"));
    m_type->setAccessibleName(localizedAppString(QStringLiteral("marking.tipo")));
    m_type->addItem(localizedAppString(QStringLiteral("marking.categoria")),
                    int(ButtonType::category));
    m_type->addItem(localizedAppString(QStringLiteral("marking.descriptor")),
                    int(ButtonType::descriptor));
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        writeBinding(m_inputs.categoryOrDescriptor, ButtonType(m_type->itemData(index).toInt()));
    });
    controls->addWidget(
        column({inspectorCaption(QStringLiteral("marking.tipo"), content), m_type}, 4, content));

    m_court = new QCheckBox(
        localizedAppString(QStringLiteral("marking.pedir.coordenada.en.pista.descriptores")),
        content);
    m_court->setObjectName(QStringLiteral("inspectorCourtToggle"));
    m_court->setFont(uiFont(UiTextStyle::subheadline));
    connect(m_court, &QCheckBox::clicked, this,
            [this](bool on) { writeBinding(m_inputs.requestsCourtCoordinates, on); });
    controls->addWidget(m_court);

    m_shape = ::shapePicker(content);
    m_shape->setObjectName(QStringLiteral("inspectorShapePicker"));
    connect(m_shape, &QComboBox::activated, this,
            [this](int index) { writeBinding(m_inputs.shape, shapeAt(m_shape, index)); });
    controls->addWidget(
        column({inspectorCaption(QStringLiteral("marking.forma"), content), m_shape}, 4, content));

    m_background = new HexColorWellView(QStringLiteral("#FFFFFF"), content);
    m_background->setObjectName(QStringLiteral("inspectorBackgroundWell"));
    connect(m_background, &HexColorWellView::colorHexChanged, this,
            [this](const QString& hex) { writeBinding(m_inputs.backgroundHex, hex); });
    controls->addWidget(row(
        {new QLabel(localizedAppString(QStringLiteral("marking.color.de.fondo"))), m_background},
        140, content));
    m_foreground = new HexColorWellView(QStringLiteral("#FFFFFF"), content);
    m_foreground->setObjectName(QStringLiteral("inspectorForegroundWell"));
    connect(m_foreground, &HexColorWellView::colorHexChanged, this,
            [this](const QString& hex) { writeBinding(m_inputs.foregroundHex, hex); });
    controls->addWidget(row(
        {new QLabel(localizedAppString(QStringLiteral("marking.color.de.texto"))), m_foreground},
        140, content));

    m_fontField = new CommitLineEdit(content);
    m_fontField->setObjectName(QStringLiteral("inspectorFontField"));
    m_fontField->setFixedWidth(48);
    m_fontField->setAlignment(Qt::AlignRight);
    connect(m_fontField, &CommitLineEdit::committed, this, [this](const QString& text) {
        if (const auto value = wholeNumberFromText(text))
            writeBinding(m_inputs.fontSize, double(std::clamp<qint64>(*value, 8, 96)));
        else
            refresh();
    });
    m_fontSlider = new QSlider(Qt::Horizontal, content);
    m_fontSlider->setObjectName(QStringLiteral("inspectorFontSlider"));
    m_fontSlider->setRange(8, 96);
    connect(m_fontSlider, &QSlider::valueChanged, this, [this](int value) {
        if (!m_refreshing)
            writeBinding(m_inputs.fontSize, std::clamp(double(value), 8.0, 96.0));
    });
    auto* fontLabel = new QLabel(localizedAppString(QStringLiteral("marking.fuente.pt")));
    m_fontField->setAccessibleName(fontLabel->text());
    m_fontSlider->setAccessibleName(fontLabel->text());
    fontLabel->setFont(uiFont(UiTextStyle::subheadline));
    auto* fontRow = new QWidget(content);
    auto* fontLayout = new QHBoxLayout(fontRow);
    fontLayout->setContentsMargins(0, 0, 0, 0);
    fontLayout->addWidget(fontLabel);
    fontLayout->addStretch();
    fontLayout->addWidget(m_fontField);
    controls->addWidget(column({fontRow, m_fontSlider}, 6, content));

    m_width = new CommitLineEdit(content);
    m_width->setObjectName(QStringLiteral("inspectorWidthField"));
    m_width->setAccessibleName(localizedAppString(QStringLiteral("marking.ancho")));
    m_height = new CommitLineEdit(content);
    m_height->setObjectName(QStringLiteral("inspectorHeightField"));
    m_height->setAccessibleName(localizedAppString(QStringLiteral("marking.alto")));
    for (CommitLineEdit* field : {m_width, m_height}) {
        field->setFixedWidth(56);
        field->setAlignment(Qt::AlignRight);
    }
    // No clamp here: the model keeps width and height within their limits.
    connect(m_width, &CommitLineEdit::committed, this, [this](const QString& text) {
        if (const auto value = wholeNumberFromText(text))
            writeBinding(m_inputs.selectionWidth, double(*value));
        else
            refresh();
    });
    connect(m_height, &CommitLineEdit::committed, this, [this](const QString& text) {
        if (const auto value = wholeNumberFromText(text))
            writeBinding(m_inputs.selectionHeight, double(*value));
        else
            refresh();
    });
    QWidget* size =
        column({inspectorCaption(QStringLiteral("marking.tamano.pt"), content),
                row({new QLabel(localizedAppString(QStringLiteral("marking.ancho"))), m_width}, 52,
                    content),
                row({new QLabel(localizedAppString(QStringLiteral("marking.alto"))), m_height}, 52,
                    content)},
               6, content);
    size->setToolTip(localizedAppString(
        QStringLiteral("marking.mismo.ancho.y.alto.para.todos.los.seleccionados.")));
    controls->addWidget(size);
    controls->addStretch();
    return content;
}

void MultiSelectionInspectorSidebar::setInputs(MultiSelectionInspectorInputs inputs)
{
    m_inputs = std::move(inputs);
    refresh();
}

void MultiSelectionInspectorSidebar::commitPendingEdits()
{
    for (CommitLineEdit* field : {m_fontField, m_width, m_height})
        field->commitIfEdited();
}

void MultiSelectionInspectorSidebar::refresh()
{
    m_refreshing = true;
    m_header->setText(
        localizedAppFormat(QStringLiteral("marking.seleccion.n.fmt"), {m_inputs.selectionCount}));
    {
        const QSignalBlocker blocker(m_type);
        const ButtonType type = readBinding(m_inputs.categoryOrDescriptor, ButtonType::category);
        m_type->setCurrentIndex(m_type->findData(int(type)));
    }
    m_court->setChecked(readBinding(m_inputs.requestsCourtCoordinates, false));
    m_court->setEnabled(m_inputs.hasDescriptorSelection);
    m_court->setToolTip(localizedAppString(
        m_inputs.hasDescriptorSelection
            ? QStringLiteral("marking.ayuda.coordenada.multiseleccion.activa")
            : QStringLiteral("marking.ayuda.coordenada.multiseleccion.inactiva")));
    showShape(m_shape, readBinding(m_inputs.shape, ButtonShape::roundedRect));
    m_background->setColorHex(readBinding(m_inputs.backgroundHex, QStringLiteral("#FFFFFF")));
    m_foreground->setColorHex(readBinding(m_inputs.foregroundHex, QStringLiteral("#FFFFFF")));
    const double font = readBinding(m_inputs.fontSize, 16.0);
    m_fontField->showValue(wholeNumberText(font));
    {
        const QSignalBlocker blocker(m_fontSlider);
        m_fontSlider->setValue(int(std::lround(std::clamp(font, 8.0, 96.0))));
    }
    m_width->showValue(wholeNumberText(readBinding(m_inputs.selectionWidth, 80.0)));
    m_height->showValue(wholeNumberText(readBinding(m_inputs.selectionHeight, 36.0)));
    m_refreshing = false;
}
