#include "export/DetailedEditModal.h"

#include "export/AnnotationTextInputSheet.h"
#include "export/DetailedEditFreezeAnnotationLayer.h"
#include "export/DetailedEditTimelineBar.h"
#include "export/DetailedEditVideoOverlay.h"
#include "export/TransportButtons.h"
#include "marking/MarkingViewerPanel.h"
#include "model/FreezeFrameNormalization.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"
#include "ui/KeyEventInfo.h"
#include "ui/TransitionOverlays.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"
#include "ui/WindowDecorations.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kTimelineBackground = QColor::fromRgbF(0.08f, 0.08f, 0.08f);

QFrame* divider(QWidget* parent, bool vertical = false)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: rgba(128,128,128,90);"));
    return line;
}

void fill(QWidget* widget, const QColor& color)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// The 16:9 box of the stage inside a space.
QRect fittedVideoBox(QSize space)
{
    const double w = space.width();
    const double h = space.height();
    if (w <= 0 || h <= 0)
        return {};
    if (w / h > 16.0 / 9.0) {
        const double bw = h * 16 / 9;
        return QRectF((w - bw) / 2, 0, bw, h).toRect();
    }
    const double bh = w * 9 / 16;
    return QRectF(0, (h - bh) / 2, w, bh).toRect();
}

// The stage: a 16:9 box in the space, every layer laid on it.
class DetailedEditStage : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QRect box = fittedVideoBox(size());
        for (QObject* child : children())
            if (auto* widget = qobject_cast<QWidget*>(child))
                widget->setGeometry(box);
    }
};

} // namespace

// --- Presenting -----------------------------------------------------------------------------

DetailedEditModal* DetailedEditModal::present(AppState& store,
                                              const DetailedEditModalServices& services,
                                              const DetailedEditContext& context,
                                              SaveCallback onSave, std::function<void()> onCancel,
                                              std::function<void()> onClearAll, QWidget* parent)
{
    DetailedEditModalInputs inputs;
    inputs.context = context;
    inputs.overlayStyleSettings = store.overlayStyleSettings();
    if (services.playerFactory && context.videoUrl.isLocalFile() &&
        QFileInfo::exists(context.videoUrl.toLocalFile()))
        inputs.player = services.playerFactory->makePlayer(context.videoUrl);
    if (PersistenceManager* persistence = services.persistence) {
        const ProductionItem item = context.item;
        const qint64 clipIn = context.clipIn;
        const qint64 clipOut = context.clipOut;
        inputs.loadLegacyEdit = [persistence, item, clipIn, clipOut] {
            if (auto edit = persistence->loadLegacyDetailedEdit(item.id))
                return edit;
            return persistence->mergeLegacyFreezeFrames(item, clipIn, clipOut);
        };
        // Only a file that reads is removed: one that does not stays for the user to recover.
        inputs.removeLegacyEdit = [persistence, id = item.id] {
            if (persistence->loadLegacyDetailedEdit(id))
                persistence->removeLegacyDetailedEdit(id);
        };
    }
    inputs.onSave = std::move(onSave);
    inputs.onCancel = std::move(onCancel);
    inputs.onClearAll = std::move(onClearAll);
    auto* modal = new DetailedEditModal(std::move(inputs), parent);
    modal->setAttribute(Qt::WA_DeleteOnClose);
    modal->open();
    return modal;
}

DetailedEditModal::DetailedEditModal(DetailedEditModalInputs inputs, QWidget* parent)
    : QDialog(parent), m_model(std::make_unique<DetailedEditModalModel>(std::move(inputs)))
{
    setObjectName(QStringLiteral("detailedEditModal"));
    setWindowTitle(localizedAppString(QStringLiteral("editor.edicion.detallada")));
    setWindowModality(Qt::WindowModal);
    // As large as a 1,366 x 768 screen allows, title bar in sight.
    placeWindowWithinScreen(this, QSize(1280, 860), QSize(1280, 860));
    PlayerSurface::prepareHostWindow(this);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildHeader());
    root->addWidget(divider(this));
    auto* work = new QHBoxLayout;
    work->setSpacing(0);
    work->addWidget(buildVideoPane(), 1);
    work->addWidget(divider(this, true));
    m_sidebar = new QScrollArea(this);
    m_sidebar->setObjectName(QStringLiteral("detailedEditSidebar"));
    m_sidebar->setFixedWidth(320);
    m_sidebar->setWidgetResizable(true);
    m_sidebar->setFrameShape(QFrame::NoFrame);
    m_sidebar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    work->addWidget(m_sidebar);
    root->addLayout(work, 1);
    root->addWidget(buildTimelineSection());

    connect(m_model.get(), &DetailedEditModalModel::changed, this,
            &DetailedEditModal::syncFromModel);
    connect(m_model.get(), &DetailedEditModalModel::finished, this, [this] {
        m_closing = true;
        done(QDialog::Accepted);
    });
    m_model->preparePreview();
    syncFromModel();
}

DetailedEditModal::~DetailedEditModal()
{
    // The layer's signals must not reach a model that is going.
    if (m_annotationLayer)
        m_annotationLayer->controller().disconnect(this);
    m_model->tearDownPreview();
}

QWidget* DetailedEditModal::buildHeader()
{
    auto* header = new QWidget(this);
    fill(header, uiColor(UiColor::controlBackground));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 12, 20, 12);
    row->setSpacing(12);
    auto* clear = new QPushButton(localizedAppString(QStringLiteral("editor.quitar.efectos.2")),
                                  header);
    clear->setObjectName(QStringLiteral("detailedEditClearButton"));
    connect(clear, &QPushButton::clicked, this, &DetailedEditModal::requestClearEffects);
    row->addWidget(clear);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(localizedAppString(QStringLiteral("editor.edicion.detallada")), header);
    title->setFont(uiFont(UiTextStyle::headline));
    m_durationLabel = new QLabel(header);
    m_durationLabel->setObjectName(QStringLiteral("detailedEditDurationLabel"));
    m_durationLabel->setFont(uiFont(UiTextStyle::caption, true));
    m_durationLabel->setStyleSheet(
        QStringLiteral("color: %1;").arg(uiColor(UiColor::secondary).name(QColor::HexArgb)));
    titles->addWidget(title);
    titles->addWidget(m_durationLabel);
    row->addLayout(titles);
    row->addStretch(1);
    row->addSpacing(16);
    auto* cancel = new QPushButton(localizedAppString(QStringLiteral("app.cancelar")), header);
    cancel->setObjectName(QStringLiteral("detailedEditCancelButton"));
    connect(cancel, &QPushButton::clicked, this, [this] { m_model->cancelEditing(); });
    row->addWidget(cancel);
    auto* save = new QPushButton(localizedAppString(QStringLiteral("production.guardar")), header);
    save->setObjectName(QStringLiteral("detailedEditSaveButton"));
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, [this] { m_model->saveEditing(); });
    row->addWidget(save);
    return header;
}

QWidget* DetailedEditModal::buildVideoPane()
{
    auto* pane = new QWidget(this);
    fill(pane, Qt::black);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* stage = new DetailedEditStage(pane);
    stage->setObjectName(QStringLiteral("detailedEditStage"));
    m_stage = stage;
    // Where OpenGL surfaces cannot be shown (tests off screen) the stage stays black.
    if (MarkingViewerPanel::canShowPlayerSurfaces()) {
        m_surface = new PlayerSurface(stage);
        if (AppStatePlayer* player = m_model->player())
            m_surface->setPlayer(player->mediaPlayer());
    }
    m_tapOverlay = new VideoTapPlayPauseOverlay([this] { m_model->togglePreviewPlayback(); },
                                                stage);
    m_tapOverlay->setObjectName(QStringLiteral("detailedEditTapOverlay"));
    m_videoOverlay = new DetailedEditVideoOverlay(*m_model, stage);
    m_annotationLayer = new DetailedEditFreezeAnnotationLayer(stage);
    m_annotationLayer->setObjectName(QStringLiteral("detailedEditAnnotationLayer"));
    m_annotationLayer->hide();
    FreezeAnnotationLayerController& controller = m_annotationLayer->controller();
    connect(&controller, &FreezeAnnotationLayerController::freezeChanged, this,
            [this](const DetailedFreezeFrame& freeze) {
                m_applyingLayerEdit = true;
                m_model->replaceFreezeFrame(freeze);
                m_applyingLayerEdit = false;
            });
    connect(&controller, &FreezeAnnotationLayerController::selectionChanged, this,
            [this](const QSet<QUuid>& ids) { m_model->setSelectedAnnotationObjectIds(ids); });
    column->addWidget(stage, 1);

    m_countdownStrip = new QWidget(pane);
    fill(m_countdownStrip, QColor(0, 0, 0, int(0.92 * 255)));
    auto* strip = new QHBoxLayout(m_countdownStrip);
    strip->setContentsMargins(16, 6, 16, 6);
    strip->setSpacing(8);
    auto* flake = new QLabel(QStringLiteral("❄"), m_countdownStrip);
    m_countdownText = new QLabel(m_countdownStrip);
    m_countdownText->setObjectName(QStringLiteral("detailedEditCountdownText"));
    m_countdownText->setFont(uiFont(UiTextStyle::caption, true));
    for (QLabel* label : {flake, m_countdownText})
        label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,217);"));
    m_countdownBar = new QProgressBar(m_countdownStrip);
    m_countdownBar->setRange(0, 1000);
    m_countdownBar->setTextVisible(false);
    m_countdownBar->setMaximumWidth(120);
    m_countdownBar->setMaximumHeight(6);
    strip->addWidget(flake);
    strip->addWidget(m_countdownText);
    strip->addWidget(m_countdownBar);
    strip->addStretch(1);
    m_countdownStrip->hide();
    column->addWidget(m_countdownStrip);
    m_pastVideoEnd = new QLabel(pane);
    m_pastVideoEnd->setObjectName(QStringLiteral("detailedEditPastVideoEndNotice"));
    m_pastVideoEnd->setWordWrap(true);
    m_pastVideoEnd->setTextFormat(Qt::PlainText);
    m_pastVideoEnd->setAlignment(Qt::AlignCenter);
    m_pastVideoEnd->setContentsMargins(16, 6, 16, 6);
    m_pastVideoEnd->setStyleSheet(QStringLiteral("color: rgba(255,255,255,217);"));
    m_pastVideoEnd->hide();
    column->addWidget(m_pastVideoEnd);
    column->addWidget(buildTransport());
    return pane;
}

QWidget* DetailedEditModal::buildTransport()
{
    auto* bar = new QWidget(this);
    fill(bar, QColor(0, 0, 0, int(0.92 * 255)));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(16);
    row->addStretch(1);
    auto* back = transportIconLabel(QStringLiteral("chevron.left"), false,
                                    QStringLiteral("editor.frame.anterior.n"), bar);
    m_reverseButton = transportSpeedLabel(QStringLiteral("backward.fill"), QString(),
                                          QStringLiteral("editor.velocidad.reversa.j"), bar);
    m_playButton = transportIconLabel(QStringLiteral("play.fill"), true,
                                      QStringLiteral("editor.reproducir.k.espacio"), bar);
    m_forwardButton = transportSpeedLabel(QStringLiteral("forward.fill"), QString(),
                                          QStringLiteral("editor.velocidad.adelante.l"), bar);
    auto* next = transportIconLabel(QStringLiteral("chevron.right"), false,
                                    QStringLiteral("editor.frame.siguiente.m"), bar);
    m_playButton->setObjectName(QStringLiteral("detailedEditPlayButton"));
    m_reverseButton->setObjectName(QStringLiteral("detailedEditReverseButton"));
    m_forwardButton->setObjectName(QStringLiteral("detailedEditForwardButton"));
    back->setObjectName(QStringLiteral("detailedEditStepBackButton"));
    next->setObjectName(QStringLiteral("detailedEditStepForwardButton"));
    connect(back, &QToolButton::clicked, this, [this] { m_model->stepModalFrame(false); });
    connect(m_reverseButton, &QToolButton::clicked, this,
            [this] { m_model->cycleReverseSpeed(); });
    connect(m_playButton, &QToolButton::clicked, this,
            [this] { m_model->togglePreviewPlayback(); });
    connect(m_forwardButton, &QToolButton::clicked, this,
            [this] { m_model->cycleForwardSpeed(); });
    connect(next, &QToolButton::clicked, this, [this] { m_model->stepModalFrame(true); });
    for (QToolButton* button : {back, m_reverseButton, m_playButton, m_forwardButton, next})
        row->addWidget(button);
    row->addStretch(1);
    m_muteButton = transportIconLabel(QStringLiteral("speaker.slash.fill"), false,
                                      QStringLiteral("editor.activar.sonido"), bar);
    m_muteButton->setObjectName(QStringLiteral("detailedEditMuteButton"));
    connect(m_muteButton, &QToolButton::clicked, this, [this] { m_model->toggleModalMute(); });
    row->addWidget(m_muteButton);
    return bar;
}

QWidget* DetailedEditModal::buildTimelineSection()
{
    auto* section = new QWidget(this);
    fill(section, kTimelineBackground);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(localizedAppString(QStringLiteral("editor.linea.de.efectos")), section);
    QFont titleFont = uiFont(UiTextStyle::subheadline);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: white;"));
    m_outputTimeLabel = new QLabel(section);
    m_outputTimeLabel->setObjectName(QStringLiteral("detailedEditOutputTime"));
    m_outputTimeLabel->setFont(uiFont(UiTextStyle::caption, true));
    m_outputTimeLabel->setStyleSheet(QStringLiteral("color: rgba(255,255,255,166);"));
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_outputTimeLabel);
    column->addLayout(header);
    m_bar = new DetailedEditTimelineBar(*m_model, section);
    m_bar->setFixedHeight(52);
    column->addWidget(m_bar);
    // The clip's in and out times stand under the line's two ends; the slow-motion hint takes
    // the room between them, cut short where it does not fit, so it never moves them.
    auto* footer = new QHBoxLayout;
    footer->setSpacing(12);
    const QFont footerFont = uiSystemFont(10, UiFontWeight::medium, true);
    const QString hint =
        localizedAppString(QStringLiteral("editor.arrastra.el.tramo.azul.barras.rampa.entrada.inic"));
    m_footerHint = new ElidedLabel(hint, Qt::ElideRight, section);
    m_footerHint->setObjectName(QStringLiteral("detailedEditSlowMotionHint"));
    m_footerHint->setFont(uiSystemFont(9));
    m_footerHint->setTextColor(QColor(255, 255, 255, 115));
    m_footerHint->setToolTip(hint);
    auto* in = new QLabel(detailedEditClipTimeText(m_model->context().clipIn), section);
    auto* out = new QLabel(detailedEditClipTimeText(m_model->context().clipOut), section);
    in->setObjectName(QStringLiteral("detailedEditClipInTime"));
    out->setObjectName(QStringLiteral("detailedEditClipOutTime"));
    in->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    out->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* label : {in, out}) {
        label->setFont(footerFont);
        label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,140);"));
    }
    footer->addWidget(in);
    footer->addWidget(m_footerHint, 1);
    footer->addStretch(0);
    footer->addWidget(out);
    column->addLayout(footer);
    return section;
}

// --- Following the model --------------------------------------------------------------------

QString DetailedEditModal::sidebarKey() const
{
    const auto& selected = m_model->selectedEffect();
    if (!selected)
        return QStringLiteral("overview");
    if (selected->kind == DetailedEditSelectedEffect::Kind::slowMotion)
        return QStringLiteral("slow:%1").arg(m_model->repeatBefore() || m_model->repeatAfter());
    const auto freeze = m_model->freezeFrame(selected->freezeId);
    if (!freeze)
        return QStringLiteral("overview");
    QStringList ids;
    for (const FreezeFrameObject& object : freeze->objects)
        ids << object.id.toString() + QString::number(int(object.type));
    QStringList selection;
    for (const QUuid& id : m_model->selectedAnnotationObjectIds())
        selection << id.toString();
    selection.sort();
    return QStringLiteral("freeze:%1|%2|%3|%4")
        .arg(selected->freezeId.toString(), ids.join(','), selection.join(','))
        .arg(int(m_model->annotationTool()));
}

void DetailedEditModal::rebuildSidebar()
{
    m_sidebarRefreshers.clear();
    const auto& selected = m_model->selectedEffect();
    QWidget* panel = nullptr;
    if (selected && selected->kind == DetailedEditSelectedEffect::Kind::slowMotion)
        panel = buildDetailedEditSlowMotionPanel(*m_model, m_sidebarRefreshers);
    else if (selected && m_model->freezeFrame(selected->freezeId))
        panel = buildDetailedEditFreezeInspector(
            *m_model, selected->freezeId, m_sidebarRefreshers,
            [this](const QUuid& objectId) { presentTextSheet(objectId); });
    else
        panel = buildDetailedEditOverview(*m_model);
    if (panel->objectName().isEmpty())
        panel->setObjectName(QStringLiteral("detailedEditOverview"));
    fill(panel, uiColor(UiColor::controlBackground));
    // The old panel may be running the click that caused this rebuild: it goes later.
    if (QWidget* old = m_sidebar->takeWidget())
        old->deleteLater();
    m_sidebarContent = panel;
    m_sidebar->setWidget(panel);
}

void DetailedEditModal::syncFromModel()
{
    if (m_closing)
        return;
    DetailedEditModalModel& model = *m_model;
    m_durationLabel->setText(model.exportDurationLabel());
    m_outputTimeLabel->setText(QString::asprintf("%.2f s", model.previewOutputMs() / 1000.0));
    m_footerHint->setVisible(model.hasSlowMotion());
    const bool running = model.isPreviewPlaybackActive() || model.isHoldPending();
    setTransportSymbol(m_playButton, (running ? QStringLiteral("pause.fill")
                                              : QStringLiteral("play.fill")));
    m_playButton->setToolTip(localizedAppString(running
                                                    ? QStringLiteral("editor.pausar.k.espacio")
                                                    : QStringLiteral("editor.reproducir.k.espacio")));
    m_reverseButton->setText(model.reverseSpeedLabel());
    m_forwardButton->setText(model.forwardSpeedLabel());
    setTransportSymbol(m_muteButton, (model.isMuted() ? QStringLiteral("speaker.slash.fill")
                                                      : QStringLiteral("speaker.wave.2.fill")));
    m_muteButton->setToolTip(model.isMuted()
                                 ? localizedAppString(QStringLiteral("editor.activar.sonido"))
                                 : localizedAppString(QStringLiteral("production.silenciar")));

    // A clip that starts at or after its video's end: nothing of it plays.
    if (model.clipStartsPastVideoEnd())
        m_pastVideoEnd->setText(localizedAppFormat(
            QStringLiteral("production.clip.fuera.del.video.fmt"),
            {detailedEditClipTimeText(model.context().clipIn),
             detailedEditClipTimeText(qint64(std::llround(model.videoLengthMs().value_or(0))))}));
    m_pastVideoEnd->setVisible(model.clipStartsPastVideoEnd());

    const auto countdown = model.freezeCountdown();
    m_countdownStrip->setVisible(countdown.has_value());
    if (countdown) {
        m_countdownText->setText(localizedAppFormat(QStringLiteral("editor.pausa.restantes.fmt"),
                                                    {countdown->remainingSeconds}));
        m_countdownBar->setValue(int(std::lround(countdown->elapsedFraction * 1000)));
    }

    const bool annotating = model.selectedFreezeIndex().has_value();
    m_annotationLayer->setVisible(annotating);
    if (m_surface)
        m_surface->setVisible(!annotating);
    m_tapOverlay->setVisible(!annotating);
    m_videoOverlay->setVisible(!annotating);
    if (annotating)
        syncAnnotationLayer();
    m_videoOverlay->sync();

    const QString key = sidebarKey();
    if (key != m_sidebarKey || !m_sidebarContent) {
        m_sidebarKey = key;
        rebuildSidebar();
    } else {
        for (const auto& refresh : m_sidebarRefreshers)
            refresh();
    }
    m_bar->update();
}

void DetailedEditModal::syncAnnotationLayer()
{
    const auto index = m_model->selectedFreezeIndex();
    if (!index)
        return;
    FreezeAnnotationLayerController& controller = m_annotationLayer->controller();
    const DetailedFreezeFrame& freeze = m_model->freezeFrames()[*index];
    if (!m_applyingLayerEdit &&
        (controller.freeze().id != freeze.id || controller.freeze().toJson() != freeze.toJson()))
        controller.setFreeze(freeze);
    if (controller.selectedTool() != m_model->annotationTool())
        controller.setSelectedTool(m_model->annotationTool());
    controller.setColorHex(m_model->annotationColorHex());
    controller.setStrokeFraction(m_model->annotationStrokeFraction());
    if (controller.selectedObjectIds() != m_model->selectedAnnotationObjectIds())
        controller.setSelectedObjectIds(m_model->selectedAnnotationObjectIds());
    controller.setDeleteKeySignal(m_model->annotationDeleteSignal());
    m_annotationLayer->update();
}

void DetailedEditModal::presentTextSheet(const QUuid& objectId)
{
    const auto index = m_model->selectedFreezeIndex();
    if (!index)
        return;
    const DetailedFreezeFrame freeze = m_model->freezeFrames()[*index];
    const auto object = std::find_if(freeze.objects.begin(), freeze.objects.end(),
                                     [&](const FreezeFrameObject& o) { return o.id == objectId; });
    if (object == freeze.objects.end())
        return;
    m_model->setAnnotationTextEditId(objectId);
    const QUuid freezeId = freeze.id;
    auto* sheet = AnnotationTextInputSheet::annotationSheet(
        this, QStringLiteral("editor.editar.texto"), object->text.value_or(QString()),
        [this, freezeId, objectId](const QString& text) {
            m_model->applyAnnotationText(freezeId, objectId, text);
        });
    connect(sheet, &QDialog::finished, this,
            [this] { m_model->setAnnotationTextEditId(std::nullopt); });
    sheet->present();
}

// --- Closing and keys -----------------------------------------------------------------------

void DetailedEditModal::requestClearEffects()
{
    auto* box = new QMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("detailedEditClearConfirmation"));
    box->setWindowModality(Qt::WindowModal);
    box->setText(localizedAppString(QStringLiteral("editor.quitar.efectos.de.edicion")));
    box->setInformativeText(localizedAppString(
        QStringLiteral("editor.se.quitaran.la.camara.lenta.y.los.freeze.frames.")));
    QPushButton* cancel =
        box->addButton(localizedAppString(QStringLiteral("app.cancelar")), QMessageBox::RejectRole);
    QPushButton* remove = box->addButton(
        localizedAppString(QStringLiteral("editor.quitar.efectos")), QMessageBox::DestructiveRole);
    box->setEscapeButton(cancel);
    connect(remove, &QPushButton::clicked, this, [this] { m_model->confirmClearEffects(); });
    box->open();
}

void DetailedEditModal::keyPressEvent(QKeyEvent* event)
{
    const KeyEventInfo info = keyEventInfo(*event);
    const QString chars = info.charactersIgnoringModifiers.toLower();
    const bool inText = isTextInputFocused(focusWidget());
    std::optional<DetailedEditKeyCommand> command;
    if (!inText) {
        if (chars == "n" || isKey(info, PlatformKeyCode::n))
            command = DetailedEditKeyCommand::stepBackward;
        else if (chars == "m" || isKey(info, PlatformKeyCode::m))
            command = DetailedEditKeyCommand::stepForward;
        else if (chars == "k" || isKey(info, PlatformKeyCode::k) ||
                 isKey(info, PlatformKeyCode::space))
            command = DetailedEditKeyCommand::togglePlay;
        else if (chars == "j" || isKey(info, PlatformKeyCode::j))
            command = DetailedEditKeyCommand::reverseSpeed;
        else if (chars == "l" || isKey(info, PlatformKeyCode::l))
            command = DetailedEditKeyCommand::forwardSpeed;
        else if (isKey(info, PlatformKeyCode::deleteKey) ||
                 isKey(info, PlatformKeyCode::forwardDelete))
            command = DetailedEditKeyCommand::deleteSelection;
    }
    if (command) {
        m_model->handleKeyCommand(*command);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DetailedEditModal::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    syncFromModel();
}

void DetailedEditModal::reject()
{
    m_model->cancelEditing();
}

void DetailedEditModal::done(int result)
{
    if (!m_closing) {
        // Closed without a closing action: as cancel.
        m_model->cancelEditing();
        return;
    }
    m_model->tearDownPreview();
    QDialog::done(result);
}
