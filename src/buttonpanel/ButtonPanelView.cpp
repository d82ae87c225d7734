#include "buttonpanel/ButtonPanelView.h"

#include "buttonpanel/ButtonPanelCanvas.h"
#include "buttonpanel/ButtonPanelEditingSheetsModifier.h"
#include "buttonpanel/ButtonPanelEditingToolbarRow.h"
#include "buttonpanel/ButtonPanelPropertiesSidebarColumn.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "buttonpanel/ButtonPanelMarkingHooks.h"
#include "platform/DiagnosticLog.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"

#include <QEvent>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

namespace {

// The tooltips of the edit toggle are sentences used as keys of the language tables.
const QString kEnterEditingTip = QStringLiteral("Entrar en modo edición");
const QString kLeaveEditingTip =
    QStringLiteral("Salir del modo edición. Flechas mueven la selección (⇧ pasos de 8 pt). "
                   "⌘+clic, marco, Organizar…");
const QString kOverlayEditingTip =
    QStringLiteral("Con la botonera sobre el visor, edita en el lienzo; el resto del visor sigue "
                   "respondiendo.");

constexpr int kSidebarWidth = 276;
// Beyond this the canvas would only be empty space; a panel file with absurd frames must not
// make a widget the window system refuses.
constexpr double kMaximumContentSide = 100000;

// The frame of the panel when it is not drawn over the viewer: a 1-point line along a rounded
// outline, with the corners outside it painted in the colour around the panel.
class PanelFrameLine : public QWidget {
public:
    explicit PanelFrameLine(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect());
        QPainterPath outline;
        outline.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        QPainterPath corners;
        corners.addRect(area);
        painter.fillPath(corners.subtracted(outline),
                         parentWidget() && parentWidget()->parentWidget()
                             ? parentWidget()->parentWidget()->palette().color(QPalette::Window)
                             : palette().color(QPalette::Window));
        painter.setPen(QPen(uiColorWithOpacity(uiColor(UiColor::primary, palette()), 0.08), 1));
        painter.drawPath(outline);
    }
};

} // namespace

ButtonPanelView::ButtonPanelView(ButtonPanelLayoutModel& model, ButtonPanelMarkingHooks* viewModel,
                                 ButtonPanelViewCallbacks callbacks, ButtonPanelViewOptions options,
                                 QWidget* parent)
    : QWidget(parent), m_model(model), m_viewModel(viewModel), m_callbacks(std::move(callbacks)),
      m_options(std::move(options))
{
    setObjectName(QStringLiteral("buttonPanelView"));
    if (m_options.embedsAsViewerOverlay)
        setAttribute(Qt::WA_TranslucentBackground);
    buildContent();

    connect(&m_model, &ButtonPanelLayoutModel::buttonsChanged, this,
            &ButtonPanelView::layoutCanvasArea);
    connect(&m_model, &ButtonPanelLayoutModel::selectionChanged, this,
            &ButtonPanelView::updateInspector);
    connect(&m_model, &ButtonPanelLayoutModel::editingModeChanged, this, [this] {
        if (!m_model.editingMode() && m_options.showsFloatingEditChrome)
            clearEditingState();
        updateChrome();
        updateInspector();
        // Edited at its own size, marked on whole.
        if (m_options.fitsHostWhileMarking)
            layoutCanvasArea();
    });
    connect(&m_model, &ButtonPanelLayoutModel::focusCanvasTokenChanged, this,
            [this] { setCanvasKeyboardFocus(true); });
    connect(&m_model, &ButtonPanelLayoutModel::pendingContextDeleteButtonIdChanged, this,
            &ButtonPanelView::updateDeleteConfirmation);
    m_sheets = new ButtonPanelEditingSheetsModifier(m_model, !m_options.externalSheetHosting, this);
    updateChrome();
    updateInspector();
}

ButtonPanelView::~ButtonPanelView() = default;

void ButtonPanelView::setExternalSheetHosting(bool external)
{
    if (external == m_options.externalSheetHosting)
        return;
    m_options.externalSheetHosting = external;
    // One sheet, on the window that asked for it: the edit window presents it while it is open.
    // Sheets of the old presenter close first: their actions call it.
    if (m_sheets && m_sheets->layoutPicker())
        m_sheets->layoutPicker()->dismiss();
    if (m_sheets && m_sheets->bulkSheet())
        m_sheets->bulkSheet()->dismiss();
    delete m_sheets;
    m_sheets = new ButtonPanelEditingSheetsModifier(m_model, !external, this);
}

bool ButtonPanelView::scaledOverlay() const
{
    return m_options.embedsAsViewerOverlay && m_options.viewerOverlayScalesWithHostSize;
}

bool ButtonPanelView::showsInspector() const
{
    return m_model.editingMode() && !m_model.selectedButtonIds().isEmpty() &&
           !m_options.useDetachedEditingWindow;
}

void ButtonPanelView::buildContent()
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_stack = new QWidget(this);
    m_stack->setObjectName(QStringLiteral("buttonPanelCanvasStack"));
    m_stack->installEventFilter(this);
    row->addWidget(m_stack, 1);

    m_scrollArea = new QScrollArea(m_stack);
    m_scrollArea->setObjectName(QStringLiteral("buttonPanelScrollArea"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->viewport()->installEventFilter(this);

    m_canvas = new ButtonPanelCanvas(m_model);
    m_canvas->onActivate = [this](const ButtonDefinition& button) { activateButton(button); };
    m_canvas->setTransparentBackground(m_options.embedsAsViewerOverlay);
    m_canvas->setPassesEmptyClicks(scaledOverlay());
    m_canvas->setAllowsLayoutEditing(m_options.allowsLayoutEditing);
    m_canvas->setScalesWithHost(m_options.viewerOverlayScalesWithHostSize);
    if (scaledOverlay()) {
        m_canvas->setParent(m_stack);
        m_scrollArea->hide();
    } else {
        m_scrollArea->setWidget(m_canvas);
        if (m_options.embedsAsViewerOverlay) {
            m_scrollArea->setAttribute(Qt::WA_TranslucentBackground);
            m_scrollArea->viewport()->setAutoFillBackground(false);
        }
    }

    if (!m_options.embedsAsViewerOverlay)
        m_frameLine = new PanelFrameLine(m_stack);

    if (m_options.showsFloatingEditChrome) {
        m_toolbarRow = new ButtonPanelEditingToolbarRow(m_model, m_stack);
        m_editToggle = new QToolButton(m_stack);
        m_editToggle->setObjectName(QStringLiteral("editToggle"));
        m_editToggle->setAutoRaise(true); // borderless
        m_editToggle->setIconSize(QSize(int(uiTextStylePixelSize(UiTextStyle::title3)) + 6,
                                        int(uiTextStylePixelSize(UiTextStyle::title3)) + 6));
        connect(m_editToggle, &QToolButton::clicked, this, &ButtonPanelView::toggleEditingMode);
    }

    m_divider = new QFrame(this);
    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setFrameShadow(QFrame::Plain);
    m_inspector = new ButtonPanelInspectorSidebarColumn(m_model, scaledOverlay(), kSidebarWidth,
                                                        false, scaledOverlay() ? m_stack : this);
    if (scaledOverlay()) {
        auto* shadow = new QGraphicsDropShadowEffect(m_inspector);
        shadow->setColor(QColor(0, 0, 0, int(0.22 * 255)));
        shadow->setBlurRadius(16);
        shadow->setOffset(0, 3);
        m_inspector->setGraphicsEffect(shadow);
    } else {
        row->addWidget(m_divider);
        row->addWidget(m_inspector);
    }
}

void ButtonPanelView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce) {
        m_shownOnce = true;
        syncLayoutModel();
    }
    layoutCanvasArea();
}

void ButtonPanelView::hideEvent(QHideEvent* event)
{
    if (m_model.overlayResizeSaveTask) {
        m_model.overlayResizeSaveTask->stop();
        m_model.overlayResizeSaveTask = nullptr;
    }
    QWidget::hideEvent(event);
}

void ButtonPanelView::syncLayoutModel()
{
    m_model.setCurrentLayoutName(m_options.layoutName);
    m_model.setViewerOverlayScalesWithHostSize(m_options.viewerOverlayScalesWithHostSize);
    m_model.setAllowsLayoutEditing(m_options.allowsLayoutEditing);
    if (m_model.buttonsLoadedForLayoutName() != m_options.layoutName)
        m_model.reloadCurrentLayout();
    layoutCanvasArea();
}

void ButtonPanelView::setLayoutName(const QString& layoutName)
{
    if (m_options.layoutName == layoutName)
        return;
    m_options.layoutName = layoutName;
    if (m_shownOnce)
        syncLayoutModel();
}

void ButtonPanelView::setViewerOverlayScalesWithHostSize(bool scales)
{
    if (m_options.viewerOverlayScalesWithHostSize == scales)
        return;
    m_options.viewerOverlayScalesWithHostSize = scales;
    m_model.setViewerOverlayScalesWithHostSize(scales);
    m_canvas->setScalesWithHost(scales);
    layoutCanvasArea();
}

void ButtonPanelView::setAllowsLayoutEditing(bool allows)
{
    if (m_options.allowsLayoutEditing == allows)
        return;
    m_options.allowsLayoutEditing = allows;
    m_model.setAllowsLayoutEditing(allows);
    m_canvas->setAllowsLayoutEditing(allows);
    if (m_options.showsFloatingEditChrome)
        applyLayoutEditingPermission();
    updateChrome();
}

void ButtonPanelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCanvasArea();
}

bool ButtonPanelView::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_stack || watched == m_scrollArea->viewport()) &&
        event->type() == QEvent::Resize)
        layoutCanvasArea();
    return QWidget::eventFilter(watched, event);
}

// The host size goes to the model (bulk placement, snapping to the centre, the overlay fit); the
// canvas gets the content size.
void ButtonPanelView::layoutCanvasArea()
{
    const QRect area = m_stack->rect();
    QSizeF host = area.size();
    if (scaledOverlay()) {
        m_canvas->setGeometry(area);
    } else {
        m_scrollArea->setGeometry(area);
        host = m_scrollArea->maximumViewportSize();
    }
    if (m_model.canvasSize() != host)
        m_model.setCanvasSize(host);
    QSizeF content = m_model.canvasContentSize(host);
    content = QSizeF(std::min(content.width(), kMaximumContentSide),
                     std::min(content.height(), kMaximumContentSide));
    // A layout larger than the host, shrunk to it whole, margins and all, rather than scrolled.
    double fit = 1;
    if (!scaledOverlay() && m_options.fitsHostWhileMarking && !m_model.editingMode() &&
        host.width() > 32 && host.height() > 32)
        fit = std::min({1.0, host.width() / content.width(), host.height() / content.height()});
    m_canvas->setFitScale(fit);
    if (!scaledOverlay()) {
        const bool scrolls = !m_options.viewerOverlayScalesWithHostSize && fit == 1.0;
        const Qt::ScrollBarPolicy policy = scrolls ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        m_scrollArea->setHorizontalScrollBarPolicy(policy);
        m_scrollArea->setVerticalScrollBarPolicy(policy);
        const QSize size = fit < 1.0 ? host.toSize() : content.toSize();
        if (m_canvas->size() != size)
            m_canvas->resize(size);
    }
    if (m_frameLine) {
        m_frameLine->setGeometry(area);
        m_frameLine->raise();
    }
    if (m_toolbarRow) {
        const QSize hint = m_toolbarRow->sizeHint();
        m_toolbarRow->setGeometry(12, area.height() - 12 - hint.height(), hint.width(),
                                  hint.height());
        m_toolbarRow->raise();
    }
    if (m_editToggle) {
        const QSize hint = m_editToggle->sizeHint();
        const int rowHeight = m_toolbarRow && m_toolbarRow->isVisible()
                                  ? m_toolbarRow->sizeHint().height()
                                  : hint.height();
        m_editToggle->setGeometry(area.width() - 12 - hint.width(),
                                  area.height() - 12 - rowHeight / 2 - hint.height() / 2,
                                  hint.width(), hint.height());
        m_editToggle->raise();
    }
    if (scaledOverlay() && m_inspector->isVisible()) {
        m_inspector->setGeometry(area.width() - m_inspector->width(), 0, m_inspector->width(),
                                 area.height());
        m_inspector->raise();
    }
}

void ButtonPanelView::updateChrome()
{
    if (!m_options.showsFloatingEditChrome)
        return;
    m_toolbarRow->setVisible(m_model.editingMode() && !m_options.useDetachedEditingWindow);
    const bool editing = m_model.editingMode();
    QIcon icon = uiSymbolIcon(editing ? QStringLiteral("pencil.circle.fill")
                                      : QStringLiteral("pencil.circle"));
    if (icon.isNull())
        icon = uiSymbolIcon(QStringLiteral("pencil"));
    m_editToggle->setIcon(icon);
    m_editToggle->setCheckable(true);
    m_editToggle->setChecked(editing);
    m_editToggle->setEnabled(m_options.allowsLayoutEditing);
    if (m_options.allowsLayoutEditing) {
        m_editToggle->setGraphicsEffect(nullptr);
    } else {
        auto* dimmed = new QGraphicsOpacityEffect(m_editToggle);
        dimmed->setOpacity(0.35);
        m_editToggle->setGraphicsEffect(dimmed);
    }
    QString tip = !m_options.allowsLayoutEditing ? kOverlayEditingTip
                  : editing                      ? kLeaveEditingTip
                                                 : kEnterEditingTip;
    m_editToggle->setToolTip(localizedAppString(tip));
    m_editToggle->setAccessibleName(m_editToggle->toolTip());
    layoutCanvasArea();
}

void ButtonPanelView::updateInspector()
{
    const bool shows = showsInspector();
    m_inspector->setVisible(shows);
    m_divider->setVisible(shows && !scaledOverlay());
    if (scaledOverlay())
        layoutCanvasArea();
}

void ButtonPanelView::toggleEditingMode()
{
    if (!m_options.allowsLayoutEditing) {
        updateChrome();
        return;
    }
    const bool editing = !m_model.editingMode();
    m_model.setEditingMode(editing);
    if (m_model.onEditingModeChanged)
        m_model.onEditingModeChanged(editing);
}

void ButtonPanelView::clearEditingState()
{
    m_model.setCanvasLiveMoveOriginFrames(std::nullopt);
    m_model.setCanvasManipulatingButtonId(std::nullopt);
    m_model.setSelectedButtonIds({});
    m_model.setPrimarySelectedButtonId(std::nullopt);
    m_model.setMarquee(std::nullopt, std::nullopt, false);
    m_model.setActiveAlignmentGuides({});
    setCanvasKeyboardFocus(false);
}

void ButtonPanelView::applyLayoutEditingPermission()
{
    m_model.setAllowsLayoutEditing(m_options.allowsLayoutEditing);
    if (m_options.allowsLayoutEditing || !m_model.editingMode())
        return;
    m_model.setEditingMode(false);
    if (m_model.onEditingModeChanged)
        m_model.onEditingModeChanged(false);
    m_model.setSelectedButtonIds({});
    m_model.setPrimarySelectedButtonId(std::nullopt);
    m_model.setMarquee(std::nullopt, std::nullopt, false);
    m_model.setActiveAlignmentGuides({});
    setCanvasKeyboardFocus(false);
}

bool ButtonPanelView::canvasKeyboardFocus() const
{
    return m_canvas->hasFocus();
}

void ButtonPanelView::setCanvasKeyboardFocus(bool focus)
{
    if (focus)
        m_canvas->setFocus(Qt::OtherFocusReason);
    else if (m_canvas->hasFocus())
        m_canvas->clearFocus();
}

void ButtonPanelView::logClick(const ButtonDefinition& button)
{
    const QString event = QStringLiteral("botón pulsado");
    const QString detail =
        QStringLiteral("tipo=") + storedText(button.type) + QStringLiteral(" título=«") +
        button.title + QStringLiteral("» edición=") +
        (m_model.editingMode() ? QStringLiteral("true") : QStringLiteral("false"));
    if (m_viewModel)
        m_viewModel->debugLog(event, detail);
    else
        diagnosticLog(QStringLiteral("[Botonera·Análisis] ") + event + QStringLiteral(" — ") +
                      detail);
}

void ButtonPanelView::activateButton(const ButtonDefinition& button)
{
    logClick(button);
    switch (button.type) {
    case ButtonType::category:
        if (m_callbacks.onCategory)
            m_callbacks.onCategory(button.title, button.markPreSeconds, button.markPostSeconds);
        break;
    case ButtonType::descriptor:
        if (m_callbacks.onDescriptorActivate)
            m_callbacks.onDescriptorActivate(button.title);
        else if (m_viewModel)
            m_viewModel->handleDescriptorToggle(button.title);
        break;
    case ButtonType::master:
        if (m_callbacks.onMaster)
            m_callbacks.onMaster();
        break;
    case ButtonType::systemPicker:
        if (m_callbacks.onSystemPickerActivate)
            m_callbacks.onSystemPickerActivate(button);
        break;
    case ButtonType::playerPicker:
        if (m_callbacks.onPlayerPickerActivate)
            m_callbacks.onPlayerPickerActivate(button);
        break;
    }
}

void ButtonPanelView::updateDeleteConfirmation()
{
    const bool pending = m_model.pendingContextDeleteButtonId().has_value();
    if (!pending) {
        if (QMessageBox* box = m_deleteConfirmation) {
            m_deleteConfirmation = nullptr;
            box->close();
        }
        return;
    }
    if (m_deleteConfirmation) {
        m_deleteConfirmation->setInformativeText(m_model.deleteConfirmationMessage());
        return;
    }
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("deleteButtonConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(localizedAppString(QStringLiteral("marking.eliminar.boton")));
    box->setText(localizedAppString(QStringLiteral("marking.eliminar.boton")));
    box->setInformativeText(m_model.deleteConfirmationMessage());
    QPushButton* cancel = box->addButton(localizedAppString(QStringLiteral("marking.cancelar")),
                                         QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelDeleteButton"));
    QPushButton* remove = box->addButton(localizedAppString(QStringLiteral("marking.eliminar")),
                                         QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("confirmDeleteButton"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    connect(box, &QMessageBox::buttonClicked, this, [this, remove](QAbstractButton* clicked) {
        if (clicked == remove) {
            if (const auto id = m_model.pendingContextDeleteButtonId())
                m_model.deleteButton(*id);
        }
    });
    // Dismissed in any way: the request ends.
    connect(box, &QMessageBox::finished, this, [this, box] {
        if (m_deleteConfirmation == box)
            m_deleteConfirmation = nullptr;
        if (m_model.pendingContextDeleteButtonId())
            m_model.setPendingContextDeleteButtonId(std::nullopt);
    });
    m_deleteConfirmation = box;
    box->open();
}
