#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "marking/MarkingButtonPanel.h"
#include "marking/MarkingViewModel.h"
#include "marking/MarkingWorkspaceSession.h"
#include "state/AppState.h"
#include "ui/NameOrdering.h"

#include <QLocale>

#include <algorithm>

namespace {

// The shortest decimal that reads back exactly, always with a fractional part ("2.0", "0.5").
QString leadText(double seconds)
{
    QString text = QString::number(seconds, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n'))
        text += QStringLiteral(".0");
    return text;
}

QString shortId(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper().left(8);
}

} // namespace

void MarkingButtonPanel::log(const QString& event, const QString& detail) const
{
    m_viewModel.debugLog(event, detail);
}

MarkingButtonPanel::Capture MarkingButtonPanel::readTime() const
{
    Capture capture;
    capture.readySeconds = m_session.currentPlaybackSecondsIfReady(m_store);
    const auto& player = m_store.player();
    capture.hasPlayer = player != nullptr;
    if (capture.readySeconds)
        capture.timeText = QString::asprintf("%.2fs", *capture.readySeconds);
    else if (player)
        capture.timeText = QString::asprintf("%.2fs", player->currentTimeSeconds());
    else
        capture.timeText = QStringLiteral("sin tiempo (player nil?)");
    return capture;
}

// --- Master -----------------------------------------------------------------------------------

void MarkingButtonPanel::masterTapHandler()
{
    const QString placement = placementName(m_inputs.placement);
    if (m_session.isButtonPanelEditingMode()) {
        log(QStringLiteral("toque MAESTRO BLOQUEADO"),
            QStringLiteral("modo edición botonera activo placement=") + placement);
        return;
    }
    if (isRowTaggingMode()) {
        log(QStringLiteral("toque MAESTRO IGNORADO"), QStringLiteral("modo etiquetar fila"));
        return;
    }
    const Capture capture = readTime();
    log(QStringLiteral("toque MAESTRO"),
        QStringLiteral("placement=") + placement + QStringLiteral(" tiempo=") + capture.timeText);
    m_session.captureMarkTime(m_viewModel, m_store, std::nullopt, false);
    if (!capture.readySeconds) {
        if (capture.hasPlayer)
            log(QStringLiteral("toque MAESTRO PENDIENTE"),
                QStringLiteral("vídeo aún preparándose; tiempo al estar listo"));
        else
            log(QStringLiteral("toque MAESTRO SIN TIEMPO"),
                QStringLiteral("player no disponible; marca puede quedar sin inicio"));
    }
    m_viewModel.handleMasterTap();
}

// --- Category ---------------------------------------------------------------------------------

void MarkingButtonPanel::categoryTapHandler(const QString& title, double pre, double post)
{
    const QString quoted = QStringLiteral("«") + title + QStringLiteral("»");
    if (m_session.isButtonPanelEditingMode()) {
        log(QStringLiteral("toque CATEGORÍA BLOQUEADO"),
            QStringLiteral("modo edición botonera activo ") + quoted);
        return;
    }
    if (isRowTaggingMode()) {
        if (const auto markId = resolvedCurationTargetMarkId()) {
            const auto& categories = m_store.categories();
            const auto found = std::find_if(categories.cbegin(), categories.cend(),
                                            [&](const Category& c) { return c.name == title; });
            if (found != categories.cend()) {
                log(QStringLiteral("toque CATEGORÍA curación"),
                    quoted + QStringLiteral(" → marca ") + shortId(*markId));
                m_store.curateMark(*markId, found->id, {});
                return;
            }
        }
    }
    const Capture capture = readTime();
    log(QStringLiteral("toque CATEGORÍA"),
        quoted + QStringLiteral(" pre=") + leadText(pre) + QStringLiteral("s post=") +
            leadText(post) + QStringLiteral("s placement=") + placementName(m_inputs.placement) +
            QStringLiteral(" tiempo=") + capture.timeText);
    m_session.captureMarkTime(m_viewModel, m_store, MarkingViewModel::MarkLead{pre, post}, true);
    if (!capture.readySeconds) {
        if (capture.hasPlayer)
            log(QStringLiteral("toque CATEGORÍA PENDIENTE"),
                quoted + QStringLiteral(" vídeo aún preparándose"));
        else
            log(QStringLiteral("toque CATEGORÍA SIN TIEMPO"),
                quoted + QStringLiteral(" player no disponible"));
    }
    m_viewModel.handleCategoryTap(title, pre, post);
}

// --- Descriptor -------------------------------------------------------------------------------

void MarkingButtonPanel::descriptorTapHandler(const QString& title)
{
    if (isRowTaggingMode()) {
        const std::optional<QUuid> markId = resolvedCurationTargetMarkId();
        const std::optional<Mark> mark = markId ? m_store.markWithId(*markId) : std::nullopt;
        const auto& descriptors = m_store.descriptors();
        const auto found = std::find_if(descriptors.cbegin(), descriptors.cend(),
                                        [&](const Descriptor& d) { return d.name == title; });
        if (mark && found != descriptors.cend()) {
            QList<QUuid> ids = mark->descriptorIds;
            if (ids.contains(found->id))
                ids.removeOne(found->id);
            else
                ids.append(found->id);
            QHash<QUuid, QString> names;
            for (const Descriptor& descriptor : descriptors) {
                if (!names.contains(descriptor.id))
                    names.insert(descriptor.id, descriptor.name);
            }
            // In the file browser's order of the names; a vanished descriptor as "".
            std::stable_sort(ids.begin(), ids.end(), [&names](const QUuid& a, const QUuid& b) {
                return localizedStandardLessThan(names.value(a), names.value(b));
            });
            m_store.curateMark(mark->id, mark->categoryId, ids);
            return;
        }
    }
    if (m_inputs.placement == MarkingButtonPanelPlacement::curationSidebar &&
        m_inputs.curationTargetMarkId)
        return;
    if (m_session.isButtonPanelEditingMode())
        return;
    m_session.captureMarkTime(m_viewModel, m_store, std::nullopt, true);
    m_viewModel.handleDescriptorToggle(title);
}

// --- Pickers ----------------------------------------------------------------------------------

void MarkingButtonPanel::handleSystemButton(const ButtonDefinition& button)
{
    if (m_session.isButtonPanelEditingMode() || isRowTaggingMode())
        return;
    if (m_viewModel.stage() == MarkingViewModel::Stage::idle) {
        m_viewModel.showMarkingFlowBanner(MarkingViewModel::bannerMarkStartFirst,
                                          MarkingViewModel::bannerSeconds);
        return;
    }
    openSystemPicker(button.markPreSeconds, button.markPostSeconds);
}

void MarkingButtonPanel::openSystemPicker(double pre, double post)
{
    m_session.pauseForPicker(m_store);
    m_session.setSystemPickerContext(
        ButtonPanelSystemPickerContext{QUuid::createUuid(), pre, post});
}

void MarkingButtonPanel::handlePlayerButton(const ButtonDefinition&)
{
    if (m_session.isButtonPanelEditingMode() || isRowTaggingMode())
        return;
    if (m_viewModel.currentCategory()) {
        m_session.setPlayerPickerContext(ButtonPanelPlayerPickerContext{QUuid::createUuid()});
        return;
    }
    m_viewModel.showMarkingFlowBanner(MarkingViewModel::bannerChooseSystemFirst,
                                      MarkingViewModel::bannerSeconds);
}

void MarkingButtonPanel::openSystemsFromFooter()
{
    if (m_session.isButtonPanelEditingMode() || isRowTaggingMode())
        return;
    const QList<ButtonDefinition>& buttons = m_layoutModel.buttons();
    const auto isSystem = [](const ButtonDefinition& b) {
        return b.type == ButtonType::systemPicker;
    };
    auto chosen = std::find_if(buttons.cbegin(), buttons.cend(), [&](const ButtonDefinition& b) {
        return isSystem(b) && b.isEnabled;
    });
    if (chosen == buttons.cend())
        chosen = std::find_if(buttons.cbegin(), buttons.cend(), isSystem);
    if (chosen == buttons.cend())
        openSystemPicker(0.0, 0.0);
    else
        openSystemPicker(chosen->markPreSeconds, chosen->markPostSeconds);
}

void MarkingButtonPanel::openPlayersFromFooter()
{
    if (m_session.isButtonPanelEditingMode() || isRowTaggingMode())
        return;
    m_session.setPlayerPickerContext(ButtonPanelPlayerPickerContext{QUuid::createUuid()});
}
