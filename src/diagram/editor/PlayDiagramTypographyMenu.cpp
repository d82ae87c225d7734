#include "diagram/editor/PlayDiagramTypographyMenu.h"

#include "diagram/editor/PlayDiagramEditorTools.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

PlayDiagramTypographyMenu::PlayDiagramTypographyMenu(PlayDiagramEditorState& editor,
                                                     UiBinding<bool> showAllPlayerCircles,
                                                     QWidget* parent)
    : QWidget(parent), m_editor(editor), m_showAllPlayerCircles(std::move(showAllPlayerCircles))
{
    setObjectName(QStringLiteral("typographyMenu"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("typographyTitle"));
    m_title->setFont(uiSystemFont(uiTextStylePixelSize(UiTextStyle::caption), UiFontWeight::semibold));

    m_sizeLabel = new QLabel(this);
    m_sizeLabel->setObjectName(QStringLiteral("typographySizeLabel"));
    m_sizeLabel->setFont(uiFont(UiTextStyle::caption2));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("typographySizeSlider"));
    m_slider->setRange(int(typographySliderMinimum), int(typographySliderMaximum));
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setAccessibleName(localizedAppString(QStringLiteral("diagram.tamano.fmt")));
    connect(m_slider, &QSlider::valueChanged, this, &PlayDiagramTypographyMenu::sliderValueChanged);
    connect(m_slider, &QSlider::sliderReleased, this, &PlayDiagramTypographyMenu::sliderReleased);

    m_weight = new QComboBox(this);
    m_weight->setObjectName(QStringLiteral("typographyWeightPicker"));
    m_weight->setFont(uiFont(UiTextStyle::caption));
    for (PlayDiagramFontWeight weight : allPlayDiagramFontWeights())
        m_weight->addItem(localizedAppString(titleKey(weight)), int(weight));
    connect(m_weight, &QComboBox::activated, this, [this](int index) {
        if (applyTypographyToSelection(m_editor, std::nullopt,
                                       PlayDiagramFontWeight(m_weight->itemData(index).toInt()),
                                       std::nullopt))
            emit edited();
        refresh();
    });

    m_design = new QComboBox(this);
    m_design->setObjectName(QStringLiteral("typographyDesignPicker"));
    m_design->setFont(uiFont(UiTextStyle::caption));
    for (PlayDiagramFontDesign design : allPlayDiagramFontDesigns())
        m_design->addItem(localizedAppString(titleKey(design)), int(design));
    connect(m_design, &QComboBox::activated, this, [this](int index) {
        if (applyTypographyToSelection(m_editor, std::nullopt, std::nullopt,
                                       PlayDiagramFontDesign(m_design->itemData(index).toInt())))
            emit edited();
        refresh();
    });

    m_circles = new QCheckBox(localizedAppString(QStringLiteral("diagram.circulos.en.todos")), this);
    m_circles->setObjectName(QStringLiteral("typographyCirclesToggle"));
    m_circles->setFont(uiFont(UiTextStyle::caption2));
    connect(m_circles, &QCheckBox::toggled, this, [this](bool on) {
        m_showAllPlayerCircles.write(on);
        emit edited();
    });

    auto* sizeStack = new QVBoxLayout;
    sizeStack->setSpacing(8);
    sizeStack->addWidget(m_sizeLabel);
    sizeStack->addWidget(m_slider);
    auto* pickers = new QFormLayout;
    pickers->setContentsMargins(0, 0, 0, 0);
    auto* weightLabel = new QLabel(localizedAppString(QStringLiteral("diagram.peso")), this);
    weightLabel->setFont(uiFont(UiTextStyle::caption));
    auto* designLabel = new QLabel(localizedAppString(QStringLiteral("diagram.estilo")), this);
    designLabel->setFont(uiFont(UiTextStyle::caption));
    pickers->addRow(weightLabel, m_weight);
    pickers->addRow(designLabel, m_design);
    m_weight->setAccessibleName(weightLabel->text());
    m_design->setAccessibleName(designLabel->text());

    auto* controls = new QVBoxLayout;
    controls->setSpacing(12);
    controls->setContentsMargins(14, 14, 14, 14);
    controls->addLayout(sizeStack);
    controls->addLayout(pickers);
    controls->addWidget(m_circles);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_title);
    layout->addLayout(controls);
    setFixedWidth(220 + 28);

    refreshDisplayedSize();
}

void PlayDiagramTypographyMenu::refreshDisplayedSize()
{
    m_displayedSize = selectionTypography(m_editor).fontSize;
    showDisplayedSize();
    refresh();
}

void PlayDiagramTypographyMenu::showDisplayedSize()
{
    // Halves away from zero; a size the slider cannot reach shows the slider at its end.
    const double size = std::isfinite(m_displayedSize) ? m_displayedSize : 0.0;
    m_sizeLabel->setText(localizedAppFormat(QStringLiteral("diagram.tamano.fmt"),
                                            {qint64(std::llround(size))}));
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(int(std::llround(
        std::clamp(size, typographySliderMinimum, typographySliderMaximum))));
}

void PlayDiagramTypographyMenu::refresh()
{
    m_title->setText(localizedAppString(typographyTitleKey(m_editor)));
    setToolTip(localizedAppString(typographyHelpKey(m_editor)));
    const PlayDiagramTypographySettings shown = selectionTypography(m_editor);
    {
        const QSignalBlocker weightBlocker(m_weight);
        m_weight->setCurrentIndex(m_weight->findData(int(shown.fontWeight)));
        const QSignalBlocker designBlocker(m_design);
        m_design->setCurrentIndex(m_design->findData(int(shown.fontDesign)));
    }
    const QSignalBlocker circlesBlocker(m_circles);
    m_circles->setChecked(m_showAllPlayerCircles.value());
}

void PlayDiagramTypographyMenu::sliderValueChanged(int value)
{
    m_displayedSize = value;
    showDisplayedSize();
    // A value outside a drag (a click on the track, a key) is one edit of its own.
    PlayDiagramTypographyWrite write = PlayDiagramTypographyWrite::single;
    if (m_slider->isSliderDown()) {
        write = m_dragRecorded ? PlayDiagramTypographyWrite::dragContinued
                               : PlayDiagramTypographyWrite::dragFirst;
        m_dragRecorded = true;
    }
    if (applyTypographyToSelection(m_editor, double(value), std::nullopt, std::nullopt, write)) {
        m_dragWrote = m_dragWrote || write != PlayDiagramTypographyWrite::single;
        emit edited();
    }
}

void PlayDiagramTypographyMenu::sliderReleased()
{
    const bool wrote = m_dragWrote;
    m_dragRecorded = false;
    m_dragWrote = false;
    if (!wrote)
        return;
    m_editor.touchPlay();
    emit edited();
}
