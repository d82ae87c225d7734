#include "export/FreezeFrameEditorSidePanel.h"

#include "export/FreezeFrameColorRow.h"
#include "export/FreezeFrameEditorModel.h"
#include "export/FreezeFrameObjectProperties.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"
#include "ui/UiSymbols.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QFrame* sunkenDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* headline(const QString& key, QWidget* parent)
{
    auto* label = new QLabel(localizedAppString(key), parent);
    uiApplyTextStyle(label, UiTextStyle::headline);
    return label;
}

} // namespace

QString freezeFrameDurationText(double seconds)
{
    return localizedDecimal(seconds, 1) + QStringLiteral(" s");
}

FreezeFrameEditorSidePanel::FreezeFrameEditorSidePanel(FreezeFrameEditorModel& model,
                                                       QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("freezeFrameEditorSidePanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(16);
    if (m_model.presentation() == FreezeFrameEditorPresentation::embedded) {
        layout->addWidget(makeDurationSection());
        layout->addWidget(sunkenDivider(this));
    }
    layout->addWidget(makeToolSection());
    layout->addWidget(makeColorSection());
    layout->addWidget(sunkenDivider(this));
    m_bottom = new QVBoxLayout;
    m_bottom->setSpacing(10);
    layout->addLayout(m_bottom);
    layout->addStretch();
    connect(&m_model, &FreezeFrameEditorModel::changed, this,
            &FreezeFrameEditorSidePanel::refresh);
    refresh();
}

QWidget* FreezeFrameEditorSidePanel::makeDurationSection()
{
    auto* section = new QWidget(this);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* title = new QLabel(localizedAppString(QStringLiteral("editor.duracion.pausa")), section);
    QFont font = uiFont(UiTextStyle::subheadline);
    font.setWeight(QFont::Medium);
    title->setFont(font);
    layout->addWidget(title);
    auto* row = new QHBoxLayout;
    m_durationSlider = new QSlider(Qt::Horizontal, section);
    m_durationSlider->setObjectName(QStringLiteral("panelDurationSlider"));
    m_durationSlider->setRange(int(FreezeFrameEditorModel::kMinDurationSec * 2),
                               int(FreezeFrameEditorModel::kMaxDurationSec * 2));
    connect(m_durationSlider, &QSlider::valueChanged, this,
            [this](int halfSeconds) { m_model.setDurationSeconds(halfSeconds / 2.0); });
    row->addWidget(m_durationSlider);
    m_durationValue = new QLabel(section);
    m_durationValue->setFont(uiFont(UiTextStyle::caption, true));
    m_durationValue->setMinimumWidth(36);
    row->addWidget(m_durationValue);
    layout->addLayout(row);
    return section;
}

QWidget* FreezeFrameEditorSidePanel::makeToolSection()
{
    auto* section = new QWidget(this);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(headline(QStringLiteral("editor.herramientas"), section));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const QList<FreezeFrameTool> tools = allFreezeFrameTools();
    for (qsizetype i = 0; i < tools.size(); ++i) {
        const FreezeFrameTool tool = tools[i];
        auto* button = new QToolButton(section);
        button->setObjectName(QStringLiteral("tool_") + rawValue(tool));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setMinimumSize(10, 32);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setIconSize(QSize(18, 18));
        const QString help = localizedAppString(helpKey(tool));
        button->setToolTip(help);
        button->setAccessibleName(help);
        if (!uiHasSymbol(paletteSymbol(tool)))
            button->setText(help);
        connect(button, &QToolButton::clicked, this, [this, tool] { m_model.chooseTool(tool); });
        m_toolButtons.insert(tool, button);
        grid->addWidget(button, int(i / 3), int(i % 3));
    }
    layout->addLayout(grid);
    return section;
}

QWidget* FreezeFrameEditorSidePanel::makeColorSection()
{
    m_colorSection = new QWidget(this);
    auto* layout = new QVBoxLayout(m_colorSection);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(sunkenDivider(m_colorSection));
    layout->addWidget(headline(QStringLiteral("editor.color"), m_colorSection));
    m_colorRow = new FreezeFrameColorRow(
        22, [this](const QString& hex) { m_model.pickColor(hex); }, m_colorSection);
    layout->addWidget(m_colorRow);
    return m_colorSection;
}

void FreezeFrameEditorSidePanel::refresh()
{
    if (m_durationSlider) {
        const QSignalBlocker blocker(m_durationSlider);
        m_durationSlider->setValue(int(std::lround(m_model.durationSeconds() * 2)));
        m_durationValue->setText(freezeFrameDurationText(m_model.durationSeconds()));
    }
    for (auto it = m_toolButtons.cbegin(); it != m_toolButtons.cend(); ++it) {
        const bool chosen = it.key() == m_model.selectedTool();
        const QColor color = chosen ? uiColor(UiColor::accent, palette())
                                    : uiColor(UiColor::primary, palette());
        it.value()->setIcon(QIcon(uiSymbolPixmap(paletteSymbol(it.key()), 18, color,
                                                 devicePixelRatioF())));
        it.value()->setProperty("chosen", chosen);
    }
    const auto selected = m_model.selectedObject();
    m_colorSection->setVisible(m_model.presentation() ==
                                   FreezeFrameEditorPresentation::standalone ||
                               !m_model.selectedObjectId());
    m_colorRow->setColor(m_model.selectedColorHex(), m_model.selectedColorHex());

    if (selected && m_inspector && m_inspector->objectId() == selected->id &&
        m_inspector->objectType() == selected->type) {
        m_inspector->refresh(*selected);
        return;
    }
    if (m_inspector) {
        m_inspector->hide();
        m_inspector->deleteLater();
        m_inspector = nullptr;
    }
    if (selected) {
        if (m_hint)
            m_hint->hide();
        m_inspector = new FreezeFrameObjectInspector(m_model, *selected, this);
        m_bottom->addWidget(m_inspector);
        return;
    }
    if (!m_hint) {
        m_hint = new QLabel(this);
        m_hint->setObjectName(QStringLiteral("freezeFrameEditorHint"));
        m_hint->setWordWrap(true);
        uiApplyTextStyle(m_hint, UiTextStyle::caption);
        uiApplyTextColor(m_hint, uiColor(UiColor::secondary, palette()));
        m_bottom->addWidget(m_hint);
    }
    m_hint->setText(localizedAppString(m_model.selectedTool() == FreezeFrameTool::select
                                           ? QStringLiteral("editor.toca.objeto.hint")
                                           : QStringLiteral("editor.selecciona.objeto.hint")));
    m_hint->show();
}
