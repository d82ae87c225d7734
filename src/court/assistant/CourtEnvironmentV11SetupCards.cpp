// The step cards of the rough-cut assistant.
#include "court/assistant/CourtEnvironmentV11SetupView.h"

#include "court/assistant/IARoughCutWidgets.h"
#include "court/regions/CourtEnvironmentROIEditorView.h"
#include "platform/Localization.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString stepTitle(IASetupWizardStep step)
{
    QString title;
    switch (step) {
    case IASetupWizardStep::zone:
        title = QStringLiteral("court.zona.de.pista");
        break;
    case IASetupWizardStep::volume:
        title = QStringLiteral("court.cantidad.de.cortes");
        break;
    case IASetupWizardStep::generate:
        title = QStringLiteral("court.generar");
        break;
    }
    return isLocalizationKey(title) ? localizedAppString(title) : title;
}

QString stepName(IASetupWizardStep step)
{
    return QString::number(int(step));
}

// The card frame of every step: 12 of padding on a rounded control-background fill.
QFrame* sectionCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("roughCutCard"));
    QColor border = uiColor(UiColor::primary);
    border.setAlphaF(0.08f);
    card->setStyleSheet(QStringLiteral("QFrame#roughCutCard { background: %1; border: 1px solid "
                                       "rgba(%2, %3, %4, %5); border-radius: 12px; }")
                            .arg(uiColor(UiColor::controlBackground).name())
                            .arg(border.red())
                            .arg(border.green())
                            .arg(border.blue())
                            .arg(border.alphaF()));
    return card;
}

QLabel* styled(const QString& text, UiTextStyle style, UiColor colour, QWidget* parent,
               bool bold = false)
{
    auto* label = new QLabel(text, parent);
    uiApplyTextStyle(label, style, bold);
    uiApplyTextColor(label, uiColor(colour));
    label->setWordWrap(true);
    return label;
}

} // namespace

QWidget* CourtEnvironmentV11SetupView::makeDoneCard(IASetupWizardStep step, const QString& summary)
{
    QFrame* card = sectionCard(nullptr);
    card->setObjectName(QStringLiteral("roughCutCard"));
    card->setProperty("step", stepName(step));
    card->setProperty("done", true);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(10);
    auto* check = new QLabel(card);
    check->setPixmap(uiSymbolPixmap(QStringLiteral("checkmark.circle.fill"), 18,
                                    QColor(0x34, 0xC7, 0x59), devicePixelRatioF()));
    row->addWidget(check);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(
        styled(stepTitle(step), UiTextStyle::subheadline, UiColor::primary, card, true));
    QLabel* summaryLabel = styled(summary, UiTextStyle::caption, UiColor::secondary, card);
    summaryLabel->setObjectName(QStringLiteral("roughCutStepSummary"));
    summaryLabel->setMaximumHeight(summaryLabel->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(summaryLabel);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    auto* edit = new QPushButton(localizedAppString(QStringLiteral("app.editar")), card);
    edit->setObjectName(QStringLiteral("roughCutEditStep") + stepName(step));
    applyButtonLook(edit, UiButtonLook::bordered);
    uiApplyTextStyle(edit, UiTextStyle::caption);
    connect(edit, &QPushButton::clicked, this, [this, step] { editStep(step); });
    row->addWidget(edit);
    return card;
}

QWidget* CourtEnvironmentV11SetupView::makeOpenCard(IASetupWizardStep step, QWidget* body,
                                                    int spacing)
{
    QFrame* card = sectionCard(nullptr);
    card->setProperty("step", stepName(step));
    card->setProperty("done", false);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* badge = new QLabel(stepName(step), card);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(22, 22);
    badge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 11px; "
                                        "font-weight: bold; border: none;")
                             .arg(uiColor(UiColor::accent).name()));
    badge->setFont(uiFont(UiTextStyle::caption));
    heading->addWidget(badge);
    heading->addWidget(
        styled(stepTitle(step), UiTextStyle::subheadline, UiColor::primary, card, true), 1);
    column->addLayout(heading);
    body->setParent(card);
    if (body->layout())
        body->layout()->setSpacing(spacing);
    column->addWidget(body);
    return card;
}

QWidget* CourtEnvironmentV11SetupView::zoneStepBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(styled(localizedAppString(QStringLiteral(
                                 "court.indica.donde.esta.la.pista.en.la.imagen.las.cana")),
                             UiTextStyle::footnote, UiColor::secondary, body));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* define =
        new QPushButton(localizedAppString(QStringLiteral("court.definir.en.el.video")), body);
    define->setObjectName(QStringLiteral("roughCutDefineZone"));
    applyButtonLook(define, UiButtonLook::prominent);
    define->setEnabled(m_store && m_store->player());
    connect(define, &QPushButton::clicked, this,
            &CourtEnvironmentV11SetupView::startInlineZoneEditing);
    row->addWidget(define);
    const bool marked = !m_draft.paintStrokes.isEmpty() ||
                        std::any_of(m_draft.safeRegions.begin(), m_draft.safeRegions.end(),
                                    [](const auto& region) { return region.role.has_value(); });
    if (marked) {
        QLabel* summary = styled(zoneSummaryText(), UiTextStyle::caption, UiColor::secondary, body);
        summary->setObjectName(QStringLiteral("roughCutZoneSummary"));
        row->addWidget(summary, 1);
    }
    row->addStretch(marked ? 0 : 1);
    column->addLayout(row);
    if (!marked) {
        QLabel* hint =
            styled(localizedAppString(QStringLiteral("court.aun.no.has.marcado.la.zona")),
                   UiTextStyle::caption, UiColor::tertiary, body);
        hint->setObjectName(QStringLiteral("roughCutNothingMarked"));
        column->addWidget(hint);
    }
    return body;
}

QWidget* CourtEnvironmentV11SetupView::volumeStepBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(styled(localizedAppString(QStringLiteral(
                                 "court.elige.cuantos.cambios.de.imagen.quieres.detectar")),
                             UiTextStyle::footnote, UiColor::secondary, body));
    auto* picker = new QWidget(body);
    picker->setObjectName(QStringLiteral("roughCutVolume"));
    picker->setAccessibleName(localizedAppString(QStringLiteral("court.cantidad.de.cortes")));
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* group = new QButtonGroup(picker);
    for (const IARoughCutVolumePreset preset :
         {IARoughCutVolumePreset::few, IARoughCutVolumePreset::normal,
          IARoughCutVolumePreset::many}) {
        auto* button = new QToolButton(picker);
        button->setObjectName(QStringLiteral("roughCutVolume") + QString::number(int(preset)));
        button->setText(localizedAppString(labelKeyOf(preset)));
        button->setCheckable(true);
        button->setChecked(preset == m_preset);
        button->setEnabled(!m_isScanning);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(button, int(preset));
        row->addWidget(button);
    }
    // Queued: the cards are rebuilt by the change, the clicked button among them.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        QMetaObject::invokeMethod(
            this, [this, id] { setRoughCutVolumePreset(IARoughCutVolumePreset(id)); },
            Qt::QueuedConnection);
    });
    column->addWidget(picker);
    return body;
}

QWidget* CourtEnvironmentV11SetupView::generateStepBody()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(styled(localizedAppString(QStringLiteral(
                                 "court.la.ia.recorre.el.partido.y.crea.cortes.de.2.a.30")),
                             UiTextStyle::footnote, UiColor::secondary, body));
    if (m_status) {
        QLabel* status = styled(*m_status, UiTextStyle::caption, UiColor::secondary, body);
        status->setObjectName(QStringLiteral("roughCutStatus"));
        column->addWidget(status);
    }
    auto* generate =
        new QPushButton(localizedAppString(QStringLiteral("court.generar.cortes")), body);
    generate->setObjectName(QStringLiteral("roughCutGenerate"));
    generate->setIcon(uiSymbolIcon(QStringLiteral("scissors")));
    applyButtonLook(generate, UiButtonLook::prominent);
    const OptionalMedia media = m_store ? m_store->currentMedia() : OptionalMedia();
    generate->setEnabled(!m_isScanning && hasUsableZone() && media && media->videoPath);
    connect(generate, &QPushButton::clicked, this,
            &CourtEnvironmentV11SetupView::startRoughCutGeneration);
    column->addWidget(generate, 0, Qt::AlignLeft);
    return body;
}

void CourtEnvironmentV11SetupView::rebuildSteps()
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("roughCutStepList"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    if (m_completedStep >= 1 && m_openStep != IASetupWizardStep::zone)
        column->addWidget(makeDoneCard(IASetupWizardStep::zone, zoneSummaryText()));
    if (m_openStep == IASetupWizardStep::zone)
        column->addWidget(makeOpenCard(IASetupWizardStep::zone, zoneStepBody(), 10));
    if (m_completedStep >= 2 && m_openStep != IASetupWizardStep::volume)
        column->addWidget(
            makeDoneCard(IASetupWizardStep::volume, localizedAppString(labelKeyOf(m_preset))));
    if (m_openStep == IASetupWizardStep::volume)
        column->addWidget(makeOpenCard(IASetupWizardStep::volume, volumeStepBody(), 10));
    if (m_completedStep >= 2)
        column->addWidget(makeOpenCard(IASetupWizardStep::generate, generateStepBody(), 12));
    column->addStretch(1);
    // The old cards go later: one of their buttons may be the caller.
    if (QWidget* old = m_steps->takeWidget())
        old->deleteLater();
    m_steps->setWidget(list);
}
