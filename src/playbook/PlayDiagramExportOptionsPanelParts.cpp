#include "playbook/PlayDiagramExportOptionsPanelParts.h"

#include "diagram/playback/PlayDiagramPlaybackController.h"
#include "diagram/playback/PlayDiagramSpeedLabel.h"
#include "export/ExportOptions.h"
#include "platform/Localization.h"
#include "playbook/PlayDiagramExportOptionsPanelTexts.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

QVBoxLayout* column(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

PlayDiagramExportDisclosure::PlayDiagramExportDisclosure(const QString& title, Look look,
                                                         int contentSpacing, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = column(this, 0);
    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(8);
    m_toggle = new QToolButton(header);
    m_toggle->setObjectName(QStringLiteral("disclosureToggle"));
    m_toggle->setAutoRaise(true);
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setText(localizedIfKey(title));
    m_toggle->setAccessibleName(localizedIfKey(title));
    QFont font = uiFont(look == Look::section ? UiTextStyle::caption : UiTextStyle::subheadline);
    font.setWeight(QFont::DemiBold);
    m_toggle->setFont(font);
    if (look == Look::section)
        uiApplyTextColor(m_toggle, uiColor(UiColor::secondary));
    connect(m_toggle, &QToolButton::clicked, this, [this] {
        setExpanded(!m_expanded);
        emit expandedChanged(m_expanded);
    });
    headerRow->addWidget(m_toggle, 0, Qt::AlignBaseline);
    if (look == Look::section) {
        m_summary = new ElidedLabel(QString(), Qt::ElideRight, header);
        m_summary->setObjectName(QStringLiteral("disclosureSummary"));
        m_summary->setFont(uiFont(UiTextStyle::caption));
        m_summary->setTextColor(uiColor(UiColor::tertiary));
        headerRow->addWidget(m_summary, 1, Qt::AlignBaseline);
    }
    // Keeps the title at the leading edge while the summary is hidden.
    headerRow->addStretch(0);
    layout->addWidget(header);
    m_content = new QWidget(this);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 6, 0, 0);
    m_contentLayout->setSpacing(contentSpacing);
    layout->addWidget(m_content);
    showState();
}

void PlayDiagramExportDisclosure::setExpanded(bool expanded)
{
    m_expanded = expanded;
    showState();
}

void PlayDiagramExportDisclosure::setSummary(const QString& summary)
{
    if (m_summary)
        m_summary->setText(summary);
}

QString PlayDiagramExportDisclosure::summary() const
{
    return m_summary ? m_summary->text() : QString();
}

bool PlayDiagramExportDisclosure::isSummaryShown() const
{
    return m_summary && !m_summary->isHidden();
}

void PlayDiagramExportDisclosure::showState()
{
    m_toggle->setAccessibleDescription(localizedAppString(
        m_expanded ? QStringLiteral("diagram.desplegado") : QStringLiteral("diagram.plegado")));
    m_toggle->setArrowType(m_expanded ? Qt::DownArrow : Qt::RightArrow);
    m_content->setVisible(m_expanded);
    if (m_summary)
        m_summary->setVisible(!m_expanded);
}

PlayDiagramExportFormatCard::PlayDiagramExportFormatCard(PlayDiagramExportFormat format,
                                                         std::function<void()> action,
                                                         QWidget* parent)
    : ModalCardFrame(10, parent), m_format(format), m_action(std::move(action))
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(exportFormatTitle(format));
    setAccessibleDescription(exportFormatSubtitle(format));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    m_mark = new UiSymbolView(QStringLiteral("circle"), uiColor(UiColor::secondary), 16, 20, this);
    row->addWidget(m_mark);
    m_symbol = new UiSymbolView(symbolName(format), uiColor(UiColor::secondary),
                                uiTextStylePixelSize(UiTextStyle::body), 20, this);
    row->addWidget(m_symbol);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    m_title = makeStyledLabel(exportFormatTitle(format), uiFont(UiTextStyle::subheadline),
                              uiColor(UiColor::primary), false, this);
    texts->addWidget(m_title);
    texts->addWidget(makeStyledLabel(exportFormatSubtitle(format), uiFont(UiTextStyle::caption),
                                     uiColor(UiColor::secondary), true, this));
    row->addLayout(texts, 1);
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    setState(false, false);
}

QString PlayDiagramExportFormatCard::symbolName(PlayDiagramExportFormat format)
{
    switch (format) {
    case PlayDiagramExportFormat::pdf:
        return QStringLiteral("doc.richtext");
    case PlayDiagramExportFormat::animatedDiagram:
        return QStringLiteral("play.rectangle.on.rectangle");
    case PlayDiagramExportFormat::animatedPlusVideo:
        return QStringLiteral("rectangle.inset.filled.and.person.filled");
    case PlayDiagramExportFormat::linkedVideo:
        break;
    }
    return QStringLiteral("film.stack");
}

void PlayDiagramExportFormatCard::setState(bool isSelected, bool isDisabled)
{
    m_selected = isSelected;
    m_disabled = isDisabled;
    const QColor accent = uiColor(UiColor::accent);
    const QColor secondary = uiColor(UiColor::secondary);
    m_mark->setSymbol(isSelected ? QStringLiteral("checkmark.circle.fill")
                                 : QStringLiteral("circle"));
    m_mark->setColor(isSelected ? accent : secondary);
    m_symbol->setColor(isSelected && !isDisabled ? accent : secondary);
    uiApplyTextColor(m_title, isDisabled ? secondary : uiColor(UiColor::primary));
    setBackground(isSelected ? uiColorWithOpacity(accent, 0.10)
                             : uiColor(UiColor::controlBackground));
    setOutline(isSelected ? uiColorWithOpacity(accent, 0.20) : QColor(Qt::transparent));
    setEnabled(!isDisabled);
    static_cast<QGraphicsOpacityEffect*>(graphicsEffect())->setOpacity(opacity());
}

void PlayDiagramExportFormatCard::press()
{
    if (!m_disabled && m_action)
        m_action();
}

void PlayDiagramExportFormatCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        press();
}

void PlayDiagramExportFormatCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter)
        press();
    else
        ModalCardFrame::keyPressEvent(event);
}

PlayDiagramExportSpeedRow::PlayDiagramExportSpeedRow(std::function<void(double)> onChoose,
                                                     QWidget* parent)
    : QWidget(parent), m_onChoose(std::move(onChoose))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const QString gauge = QStringLiteral("gauge.with.dots.needle.33percent");
    if (uiHasSymbol(gauge))
        row->addWidget(new UiSymbolView(gauge, uiColor(UiColor::primary), 14, 0, this));
    row->addWidget(makeStyledLabel(localizedAppString("diagram.velocidad"),
                                   uiFont(UiTextStyle::subheadline), uiColor(UiColor::primary),
                                   false, this));
    row->addStretch(1);
    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("exportSpeedMenu"));
    m_button->setPopupMode(QToolButton::InstantPopup);
    m_button->setToolTip(localizedAppString("diagram.velocidad.de.reproduccion"));
    m_button->setAccessibleName(localizedAppString("diagram.velocidad.de.reproduccion"));
    m_button->setFont(uiFont(UiTextStyle::caption, true));
    m_button->setMinimumWidth(28 + 16);
    m_button->setStyleSheet(
        QStringLiteral("QToolButton { padding: 4px 8px; border: none; border-radius: 6px;"
                       " background: %1; } QToolButton::menu-indicator { image: none; }")
            .arg(uiColorWithOpacity(uiColor(UiColor::secondary), 0.12).name(QColor::HexArgb)));
    m_menu = new QMenu(m_button);
    for (const double option : PlayDiagramPlaybackController::speedOptions()) {
        QAction* action = m_menu->addAction(playDiagramSpeedLabel(option));
        action->setCheckable(true);
        action->setData(option);
        connect(action, &QAction::triggered, this, [this, option] {
            if (m_onChoose)
                m_onChoose(option);
        });
    }
    m_button->setMenu(m_menu);
    row->addWidget(m_button);
}

void PlayDiagramExportSpeedRow::setSpeed(double speed)
{
    m_button->setText(playDiagramSpeedLabel(speed));
    for (QAction* action : m_menu->actions())
        action->setChecked(std::abs(speed - action->data().toDouble()) < 0.001);
}

PlayDiagramVideoFormatSection::PlayDiagramVideoFormatSection(
    std::function<void(PlayDiagramVideoExportSettings)> onChange, QWidget* parent)
    : QWidget(parent), m_onChange(std::move(onChange))
{
    auto* layout = column(this, 8);
    layout->addWidget(makeStyledLabel(localizedAppString("diagram.formato.de.video"),
                                      uiFont(UiTextStyle::subheadline), uiColor(UiColor::primary),
                                      false, this));
    const auto pickerRow = [&](const char* key, QComboBox* picker) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* label = new QLabel(localizedAppString(key), this);
        label->setBuddy(picker);
        picker->setAccessibleName(localizedAppString(key));
        row->addWidget(label);
        row->addWidget(picker, 1);
        layout->addLayout(row);
    };
    m_resolution = new QComboBox(this);
    m_resolution->setObjectName(QStringLiteral("exportResolutionPicker"));
    for (ExportResolution value : allExportResolutions())
        m_resolution->addItem(playDiagramExportResolutionLabel(value), int(value));
    pickerRow("diagram.resolucion", m_resolution);
    m_bitrate = new QComboBox(this);
    m_bitrate->setObjectName(QStringLiteral("exportBitratePicker"));
    for (ExportBitrate value : allExportBitrates())
        m_bitrate->addItem(exportBitrateTitle(value), int(value));
    pickerRow("app.bitrate", m_bitrate);
    m_mute = new QCheckBox(localizedAppString("app.exportar.sin.audio.mute"), this);
    m_mute->setObjectName(QStringLiteral("exportMuteToggle"));
    layout->addWidget(m_mute);
    connect(m_resolution, &QComboBox::currentIndexChanged, this, [this] { report(); });
    connect(m_bitrate, &QComboBox::currentIndexChanged, this, [this] { report(); });
    connect(m_mute, &QCheckBox::toggled, this, [this] { report(); });
}

void PlayDiagramVideoFormatSection::setSettings(const PlayDiagramVideoExportSettings& settings)
{
    const QSignalBlocker blockResolution(m_resolution);
    const QSignalBlocker blockBitrate(m_bitrate);
    const QSignalBlocker blockMute(m_mute);
    m_resolution->setCurrentIndex(m_resolution->findData(int(settings.resolution)));
    m_bitrate->setCurrentIndex(m_bitrate->findData(int(settings.bitrate)));
    m_mute->setChecked(settings.mute);
}

void PlayDiagramVideoFormatSection::report()
{
    if (!m_onChange)
        return;
    PlayDiagramVideoExportSettings settings;
    settings.resolution = ExportResolution(m_resolution->currentData().toInt());
    settings.bitrate = ExportBitrate(m_bitrate->currentData().toInt());
    settings.mute = m_mute->isChecked();
    m_onChange(settings);
}

QString playDiagramExportResolutionLabel(ExportResolution resolution)
{
    switch (resolution) {
    case ExportResolution::original:
        return QStringLiteral("1080\u00D71080");
    case ExportResolution::fullHD:
        return QStringLiteral("1920\u00D71080");
    case ExportResolution::hd:
        return QStringLiteral("1280\u00D7720");
    case ExportResolution::sd:
        break;
    }
    return QStringLiteral("720\u00D7576");
}

ModalCardFrame* makeExportOptionsCard(QVBoxLayout** rows, QWidget* parent)
{
    auto* card = new ModalCardFrame(10, parent);
    *rows = new QVBoxLayout(card);
    (*rows)->setContentsMargins(12, 12, 12, 12);
    (*rows)->setSpacing(12);
    return card;
}

QLabel* makeExportOptionsHeading(const QString& key, QWidget* parent)
{
    QFont font = uiFont(UiTextStyle::caption);
    font.setWeight(QFont::DemiBold);
    return makeStyledLabel(localizedIfKey(key), font, uiColor(UiColor::secondary), false, parent);
}

QWidget* makePlayDiagramExportNote(QLabel** label, QWidget* parent)
{
    auto* note = new ModalCardFrame(10, parent);
    note->setBackground(uiColorWithOpacity(uiSystemOrange(), 0.08));
    auto* layout = new QVBoxLayout(note);
    layout->setContentsMargins(12, 12, 12, 12);
    *label = makeStyledLabel(QString(), uiFont(UiTextStyle::caption), uiSystemOrange(), true, note);
    layout->addWidget(*label);
    return note;
}
