#include "export/ExportProgressModal.h"

#include "platform/Localization.h"
#include "ui/BrandingViews.h"
#include "ui/ModalCards.h"
#include "ui/ModalStates.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

bool containsAny(const QString& text, std::initializer_list<const char*> fragments)
{
    for (const char* fragment : fragments) {
        if (text.contains(QString::fromUtf8(fragment), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

constexpr int kSheetWidth = 420;

const QString kCancelledKey = QStringLiteral("production.exportacion.cancelada");
const QString kErrorsKey = QStringLiteral("production.exportacion.con.errores");
const QString kCompletedKey = QStringLiteral("production.exportacion.completada");

} // namespace

QString exportProgressResultTitleKey(const QString& statusMessage,
                                     std::optional<ExportRunOutcome> outcome)
{
    if (outcome) {
        switch (*outcome) {
        case ExportRunOutcome::completed:
            return kCompletedKey;
        case ExportRunOutcome::cancelled:
            return kCancelledKey;
        case ExportRunOutcome::partial:
        case ExportRunOutcome::nothingExported:
        case ExportRunOutcome::failed:
            return kErrorsKey;
        }
    }
    if (containsAny(statusMessage, {"cancelad", "cancelled", "canceled"}))
        return kCancelledKey;
    if (containsAny(statusMessage, {"error", "no se pudo", "no se guardó", "could not"}))
        return kErrorsKey;
    return kCompletedKey;
}

QString exportProgressDisplayMessage(const QString& statusMessage)
{
    QString text = statusMessage;
    for (const char* decoration :
         {"🔵 [OPCIÓN D] ", "✅ ", "❌ ", "⚠️ ", "🔇 ", "[DEBUG] ", "[OPCIÓN D] "})
        text.remove(QString::fromUtf8(decoration));
    if (text.contains(QStringLiteral("overlays")) || text.contains(QStringLiteral("Overlays"))) {
        text.remove(QStringLiteral(" con overlays"));
        text.remove(QStringLiteral("Overlays aplicados"));
    }
    if (text.contains(QStringLiteral("DEBUG")) || text.contains(QStringLiteral("debug"))) {
        const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
        if (lineEnd >= 0)
            text.truncate(lineEnd);
    }
    return text.trimmed();
}

bool exportProgressRevealDisabled(const QString& statusMessage,
                                  std::optional<ExportRunOutcome> outcome)
{
    if (outcome) {
        return *outcome == ExportRunOutcome::cancelled ||
               *outcome == ExportRunOutcome::nothingExported ||
               *outcome == ExportRunOutcome::failed;
    }
    return containsAny(statusMessage, {"error", "no se pudo exportar ningún", "no clip could",
                                       "cancelad", "canceled"});
}

QString exportProgressPercentText(double progress)
{
    if (!std::isfinite(progress))
        progress = 0;
    const double percent = std::clamp(progress, 0.0, 1.0) * 100;
    return QStringLiteral("%1%").arg(qint64(std::trunc(percent)));
}

ExportProgressModal::ExportProgressModal(const ExportProgressFields& fields, QWidget* parent)
    : ModalSheet(parent), m_fields(fields)
{
    setObjectName(QStringLiteral("exportProgressModal"));
    // One width for both layouts, so a wrapped message measures its height at the width it gets.
    auto* body = new QWidget(this);
    body->setFixedWidth(kSheetWidth);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(24);
    QFont headlineFont = uiFont(UiTextStyle::title3);
    headlineFont.setWeight(QFont::Bold);
    m_headline = makeStyledLabel(QString(), headlineFont, uiColor(UiColor::primary), true, body);
    m_headline->setObjectName(QStringLiteral("exportProgressHeadline"));
    m_headline->setAlignment(Qt::AlignCenter);
    column->addWidget(m_headline);

    // The two layouts stand in the column and only one is shown: a hidden one takes no room, so
    // the sheet is as tall as the layout it shows.
    m_running = buildRunning();
    m_result = buildResult();
    column->addWidget(m_running);
    column->addWidget(m_result);

    m_cancel = new QPushButton(localizedAppString(QStringLiteral("production.cancelar.exportacion")));
    m_cancel->setObjectName(QStringLiteral("exportProgressCancel"));
    applyButtonLook(m_cancel, UiButtonLook::bordered);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_fields.canCancel && m_fields.onCancel)
            m_fields.onCancel();
    });
    auto* cancelRow = new QWidget;
    auto* cancelLayout = new QHBoxLayout(cancelRow);
    cancelLayout->setContentsMargins(0, 0, 0, 0);
    cancelLayout->addStretch(1);
    cancelLayout->addWidget(m_cancel);
    cancelLayout->addStretch(1);
    m_cancelRow = cancelRow;
    column->addWidget(cancelRow);

    auto* resultRow = new QWidget;
    auto* resultLayout = new QHBoxLayout(resultRow);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    resultLayout->setSpacing(12);
    m_ok = new QPushButton(localizedAppString(QStringLiteral("app.ok")));
    m_ok->setObjectName(QStringLiteral("exportProgressOk"));
    applyButtonLook(m_ok, UiButtonLook::prominent);
    m_reveal = new QPushButton(localizedAppString(QStringLiteral("production.ver.en.finder")));
    m_reveal->setObjectName(QStringLiteral("exportProgressReveal"));
    applyButtonLook(m_reveal, UiButtonLook::bordered);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (m_fields.onDismiss)
            m_fields.onDismiss();
    });
    connect(m_reveal, &QPushButton::clicked, this, [this] {
        // Both callbacks may end the presenter, and this sheet with it.
        const auto onReveal = m_fields.onReveal;
        const auto onDismiss = m_fields.onDismiss;
        if (onReveal)
            onReveal();
        if (onDismiss)
            onDismiss();
    });
    resultLayout->addStretch(1);
    resultLayout->addWidget(m_ok);
    resultLayout->addWidget(m_reveal);
    resultLayout->addStretch(1);
    m_resultRow = resultRow;
    column->addWidget(resultRow);

    layout()->addWidget(body);
    refresh();
}

QWidget* ExportProgressModal::buildRunning()
{
    auto* page = new QWidget;
    auto* stack = new QVBoxLayout(page);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    auto* logo = new QuillmereLogoView(72, page);
    stack->addWidget(logo, 0, Qt::AlignHCenter);
    m_spinner = new BusySpinner(24 * 1.2, page);
    m_spinner->setObjectName(QStringLiteral("exportProgressSpinner"));
    stack->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_barBox = new QWidget(page);
    auto* barColumn = new QVBoxLayout(m_barBox);
    barColumn->setContentsMargins(0, 0, 0, 0);
    barColumn->setSpacing(8);
    m_bar = new QProgressBar(m_barBox);
    m_bar->setObjectName(QStringLiteral("exportProgressBar"));
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    barColumn->addWidget(m_bar);
    m_percent = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                uiColor(UiColor::secondary), false, m_barBox);
    m_percent->setObjectName(QStringLiteral("exportProgressPercent"));
    m_percent->setAlignment(Qt::AlignCenter);
    barColumn->addWidget(m_percent);
    stack->addWidget(m_barBox);
    auto* hint = makeStyledLabel(
        localizedAppString(QStringLiteral("production.puede.tardar.varios.minutos.no.cierres.la.aplica")),
        uiFont(UiTextStyle::caption), uiColor(UiColor::tertiary), true, page);
    hint->setAlignment(Qt::AlignCenter);
    stack->addWidget(hint);
    return page;
}

QWidget* ExportProgressModal::buildResult()
{
    auto* box = new ModalCardFrame(12);
    box->setBackground(uiColorWithOpacity(uiColor(UiColor::secondary), 0.08));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 12, 12, 12);
    m_message = makeStyledLabel(QString(), uiFont(UiTextStyle::subheadline),
                                uiColor(UiColor::secondary), true, box);
    m_message->setObjectName(QStringLiteral("exportProgressMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setFixedWidth(kSheetWidth - 2 * 32 - 2 * 12);
    layout->addWidget(m_message);
    return box;
}

void ExportProgressModal::setFields(const ExportProgressFields& fields)
{
    m_fields = fields;
    refresh();
}

bool ExportProgressModal::showsSpinner() const
{
    return m_fields.inProgress && !m_fields.progress;
}

void ExportProgressModal::refresh()
{
    const bool running = m_fields.inProgress;
    m_headline->setText(running ? m_fields.modeTitle
                                : localizedAppString(exportProgressResultTitleKey(
                                      m_fields.statusMessage, m_fields.outcome)));
    // The window is titled as its headline, not only by the application's name.
    if (!m_headline->text().isEmpty())
        setWindowTitle(m_headline->text());
    m_running->setVisible(running);
    m_result->setVisible(!running);
    m_cancelRow->setVisible(running);
    m_resultRow->setVisible(!running);
    m_spinner->setVisible(showsSpinner());
    m_barBox->setVisible(running && m_fields.progress.has_value());
    if (m_fields.progress) {
        const double value = std::isfinite(*m_fields.progress) ? *m_fields.progress : 0;
        m_bar->setValue(int(std::lround(std::clamp(value, 0.0, 1.0) * 1000)));
        m_percent->setText(exportProgressPercentText(value));
    }
    m_cancel->setEnabled(m_fields.canCancel);
    m_message->setText(exportProgressDisplayMessage(m_fields.statusMessage));
    // The sheet's height follows the wrapped message (a long folder name takes two lines).
    m_message->setMinimumHeight(m_message->heightForWidth(m_message->width()));
    m_reveal->setEnabled(!exportProgressRevealDisabled(m_fields.statusMessage, m_fields.outcome));
    // Return presses Ok once the run has ended, never Cancel while it runs.
    m_ok->setDefault(!running);
    // The sheet takes its new height at once, not a turn of the event loop later.
    layout()->activate();
    if (!running && !m_ok->hasFocus())
        m_ok->setFocus(Qt::OtherFocusReason);
}

void ExportProgressModal::cancelFromKeyboard()
{
    // While the run goes on the sheet stays: Cancel is the way to stop, and a sheet gone would
    // leave no way to cancel.
    if (m_fields.inProgress)
        return;
    if (m_fields.onDismiss)
        m_fields.onDismiss();
}
