#include "production/preview/DazudadurePreviewView.h"

#include "court/CourtPistaKeyboardMonitorView.h"
#include "export/ClipVideoLoadIssue.h"
#include "export/FreezeFrameEditorSheet.h"
#include "platform/Localization.h"
#include "platform/media/MediaPlayer.h"
#include "platform/media/PlayerSurface.h"
#include "production/EditItemCategoryModal.h"
#include "production/preview/PreviewVideoOverlay.h"
#include "production/preview/TimelineEditor.h"
#include "production/slides/ProductionStaticSlidePlaybackView.h"
#include "production/tables/DeselectableTableView.h"
#include "production/tables/ProductionItemsTableView.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"
#include "ui/BrandingViews.h"
#include "ui/KeyboardShortcutsPanel.h"
#include "ui/UiStyle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The 4-point divider between the video and the clip list: dragging it moves the split.
class SplitDivider : public QWidget {
public:
    std::function<void()> onPress;
    std::function<void(double translation)> onDrag;

    explicit SplitDivider(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("previewSplitDivider"));
        setFixedWidth(4);
        setCursor(Qt::SizeHorCursor);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, uiColor(UiColor::separator));
        setPalette(p);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressX = event->globalPosition().x();
        m_dragging = false;
        if (onPress)
            onPress();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        const double translation = event->globalPosition().x() - m_pressX;
        if (!m_dragging && std::abs(translation) < 10)
            return; // a drag starts after 10 points
        m_dragging = true;
        if (onDrag)
            onDrag(translation);
    }

private:
    double m_pressX = 0;
    bool m_dragging = false;
};

} // namespace

DazudadurePreviewView::DazudadurePreviewView(DazudadurePreviewInputs inputs,
                                             DazudadurePreviewCallbacks callbacks,
                                             DazudadurePreviewServices services,
                                             DazudadurePreviewPresenters presenters,
                                             QWidget* parent)
    : QWidget(parent), m_presenters(std::move(presenters)), m_services(services)
{
    setObjectName(QStringLiteral("dazudadurePreviewView"));
    // Shown over the production screen: nothing of the screen may show through.
    setAutoFillBackground(true);
    m_controller = std::make_unique<DazudadurePreviewController>(
        std::move(inputs), std::move(callbacks), std::move(services));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(buildHeader());
    m_split = new QWidget(this);
    m_split->setObjectName(QStringLiteral("previewSplit"));
    auto* splitLayout = new QHBoxLayout(m_split);
    splitLayout->setContentsMargins(0, 0, 0, 0);
    splitLayout->setSpacing(0);
    splitLayout->addWidget(buildVideoColumn());
    splitLayout->addWidget(buildDivider());
    splitLayout->addWidget(buildClipList());
    root->addWidget(m_split, 1);

    m_keyMonitor = CourtPistaKeyboardShortcutsHook::attach(
        this, [this](QKeyEvent& event, QWidget* window) { return handleKey(event, window); });

    connect(m_controller.get(), &DazudadurePreviewController::changed, this,
            &DazudadurePreviewView::refresh);
    connect(m_controller.get(), &DazudadurePreviewController::playerChanged, this,
            &DazudadurePreviewView::refreshPlayer);
    connect(m_controller.get(), &DazudadurePreviewController::editSheetRequested, this,
            &DazudadurePreviewView::showEditSheet);
    connect(m_controller.get(), &DazudadurePreviewController::deleteConfirmationRequested, this,
            &DazudadurePreviewView::showDeleteConfirmation);
    connect(m_controller.get(), &DazudadurePreviewController::detailedEditRequested, this,
            &DazudadurePreviewView::showDetailedEditor);
    connect(m_controller.get(), &DazudadurePreviewController::exportRequested, this,
            &DazudadurePreviewView::showExportSheet);
    connect(m_controller.get(), &DazudadurePreviewController::freezeFrameEditorRequested, this,
            &DazudadurePreviewView::showFreezeFrameEditor);
    connect(m_controller.get(), &DazudadurePreviewController::detailedEditKeyCommandReady, this,
            [this] {
                if (const auto command = m_controller->takeDetailedEditKeyCommand();
                    command && m_presenters.sendDetailedEditKeyCommand)
                    m_presenters.sendDetailedEditKeyCommand(*command);
            });
    refresh();
}

DazudadurePreviewView::~DazudadurePreviewView()
{
    m_controller->disappear();
    disconnect(m_controller.get(), nullptr, this, nullptr);
    if (m_surface)
        m_surface->setPlayer(nullptr);
    // The widgets call the controller until they are gone: they go first.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QWidget* DazudadurePreviewView::buildHeader()
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("previewHeader"));
    header->setAutoFillBackground(true);
    QPalette p = header->palette();
    p.setColor(QPalette::Window, uiColor(UiColor::controlBackground));
    header->setPalette(p);
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(24, 12, 24, 12);
    layout->setSpacing(12);
    layout->addWidget(new QuillmereBrandMark(40, 28, 10, uiColor(UiColor::primary), header));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new QLabel(header);
    m_title->setObjectName(QStringLiteral("previewListName"));
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_position = new QLabel(header);
    m_position->setObjectName(QStringLiteral("previewClipPosition"));
    texts->addWidget(m_title);
    texts->addWidget(m_position);
    layout->addLayout(texts);
    layout->addSpacing(16);
    layout->addStretch(1);
    if (m_presenters.makeHelpButton)
        if (QWidget* help = m_presenters.makeHelpButton(header))
            layout->addWidget(help);
    if (m_presenters.makePreferencesButton)
        if (QWidget* preferences = m_presenters.makePreferencesButton(header, false))
            layout->addWidget(preferences);
    m_shortcutsButton = new QuillmereKeyboardShortcutsButton(
        QuillmereShortcutsSurface::preview, QuillmereKeyboardShortcutsButton::Style::bordered,
        header);
    m_shortcutsButton->setObjectName(QStringLiteral("previewShortcutsButton"));
    m_shortcutsAnchor = m_shortcutsButton;
    connectShortcutsButton(m_shortcutsButton);
    layout->addWidget(m_shortcutsButton);
    auto* back = new QPushButton(localizedAppString(QStringLiteral("production.volver")), header);
    back->setObjectName(QStringLiteral("previewBackButton"));
    back->setToolTip(localizedAppString(QStringLiteral("production.cerrar.visor.escape.o.w")));
    back->setDefault(false);
    back->setAutoDefault(false);
    connect(back, &QPushButton::clicked, m_controller.get(),
            &DazudadurePreviewController::closePreview);
    layout->addWidget(back);
    return header;
}

QWidget* DazudadurePreviewView::buildDivider()
{
    auto* divider = new SplitDivider(m_split);
    divider->onPress = [this] { m_dragBaseFraction = m_controller->splitWidth(); };
    divider->onDrag = [this](double translation) {
        m_controller->dragSplit(m_split->width(), translation, m_dragBaseFraction);
        layoutSplit();
    };
    m_divider = divider;
    return divider;
}

void DazudadurePreviewView::layoutSplit()
{
    const int total = std::max(m_split->width() - 4, 0);
    const int video = std::max(int(total * m_controller->splitWidth()), 0);
    m_videoColumn->setFixedWidth(video);
    m_listPane->setFixedWidth(std::max(total - video, 0));
    fitListBar();
}

void DazudadurePreviewView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSplit();
}

void DazudadurePreviewView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_controller->isClosed()) {
        m_controller->appear();
        m_keyMonitor->installMonitor();
    }
    layoutSplit();
}

void DazudadurePreviewView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_keyMonitor->removeMonitor();
    m_controller->disappear();
}

bool DazudadurePreviewView::handleKey(QKeyEvent& event, QWidget* eventWindow)
{
    if (eventWindow != window())
        return false; // another window's keys are its own
    PreviewKeyPress press;
    press.info = keyEventInfo(event);
    press.characters = event.text();
    press.textInputFocused = CourtPistaKeyboardMonitorView::isTextInputFirstResponder(eventWindow);
    press.clipsTableFocused = m_table && m_table->table() && m_table->table()->hasFocus();
    return m_controller->handlePreviewKeyDown(press);
}

void DazudadurePreviewView::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    m_title->setText(m_controller->inputs().list.name);
    const auto position = m_controller->clipPositionText();
    m_position->setText(position.value_or(QString()));
    m_position->setVisible(position.has_value());
    refreshVideoArea();
    refreshControls();
    refreshClipList();
    if (m_editSheet && !m_controller->showingEditItemCategory())
        closeEditSheet();
    syncShortcutsButtons();
    m_refreshing = false;
}

void DazudadurePreviewView::connectShortcutsButton(QuillmereKeyboardShortcutsButton* button)
{
    connect(button, &QuillmereKeyboardShortcutsButton::presentedChanged, this,
            [this, button](bool presented) {
                if (presented)
                    m_shortcutsAnchor = button;
                else if (button != m_shortcutsAnchor)
                    return; // the other button's popover went because this one took over
                m_controller->setShowingShortcutsHelp(presented);
                syncShortcutsButtons();
            });
}

void DazudadurePreviewView::syncShortcutsButtons()
{
    // The "?" key and both buttons share one flag; the popover hangs from the button pressed
    // last (the header's for the key).
    const bool showing = m_controller->showingShortcutsHelp();
    if (!showing)
        m_shortcutsAnchor = m_shortcutsButton;
    for (QuillmereKeyboardShortcutsButton* button : {m_shortcutsButton, m_modeShortcutsButton}) {
        if (!button)
            continue;
        const bool presented = showing && button == m_shortcutsAnchor;
        if (button->isPresented() != presented)
            button->setPresented(presented);
    }
}

void DazudadurePreviewView::refreshPlayer()
{
    if (m_surface) {
        AppStatePlayer* player = m_controller->player();
        m_surface->setPlayer(player ? player->mediaPlayer() : nullptr);
    }
    refresh();
}

QString DazudadurePreviewView::editSheetIdentity() const
{
    // A new identity builds a fresh sheet: stepping to another clip starts from its values.
    const DazudadurePreviewController& c = *m_controller;
    if (c.isBulkEdit())
        return QStringLiteral("bulk-") + QString::number(c.previewBulkEditIds().size());
    if (const auto id = c.firstSelectedId())
        return id->toString(QUuid::WithoutBraces);
    return QStringLiteral("edit");
}

void DazudadurePreviewView::showEditSheet()
{
    DazudadurePreviewController& c = *m_controller;
    if (!c.showingEditItemCategory())
        return;
    const QString identity = editSheetIdentity();
    if (m_editSheet && m_editSheetIdentity == identity)
        return;
    closeEditSheet();
    m_editSheetIdentity = identity;
    QPointer<DazudadurePreviewController> controller(&c);
    QPointer<DazudadurePreviewView> self(this);
    // The sheet only reports; the preview decides and closes it before acting, so a new sheet
    // (stepping) can take its place.
    const auto closingWith = [self, controller](auto action) {
        return [self, controller, action](const QString& name, const QString& note) {
            if (self)
                self->closeEditSheet();
            if (controller)
                action(*controller, name, note);
            // A step that went nowhere keeps the sheet on screen.
            if (self && controller && controller->showingEditItemCategory() && !self->m_editSheet)
                self->showEditSheet();
        };
    };
    EditItemCategoryModal::Inputs in;
    in.currentCategoryName = c.editCategoryName();
    in.currentNote = c.editNote();
    in.isBulkEdit = c.isBulkEdit();
    in.itemCount = in.isBulkEdit ? int(c.previewBulkEditIds().size()) : 1;
    in.onConfirm = closingWith([](DazudadurePreviewController& ctl, const QString& name,
                                  const QString& note) { ctl.confirmItemEdit(name, note); });
    in.onCancel = [self, controller] {
        if (self)
            self->closeEditSheet();
        if (controller)
            controller->cancelItemEdit();
    };
    in.hasDetailedEdit = c.hasDetailedEditForSheet();
    if (!in.isBulkEdit) {
        in.onNavigatePrevious = closingWith([](DazudadurePreviewController& ctl,
                                               const QString& name, const QString& note) {
            ctl.navigateItemEdit(-1, name, note);
        });
        in.onNavigateNext = closingWith([](DazudadurePreviewController& ctl, const QString& name,
                                           const QString& note) {
            ctl.navigateItemEdit(+1, name, note);
        });
        in.canGoPrevious = c.canNavigateEditPrevious();
        in.canGoNext = c.canNavigateEditNext();
        in.indexLabel = c.editIndexLabel();
        in.showsDetailedEditEntry = true;
        in.onOpenDetailedEdit = closingWith([](DazudadurePreviewController& ctl,
                                               const QString& name, const QString& note) {
            ctl.openDetailedEditFromEditSheet(name, note);
        });
    }
    auto* sheet = new EditItemCategoryModal(std::move(in), this);
    m_editSheet = sheet;
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    sheet->present();
}

void DazudadurePreviewView::closeEditSheet()
{
    m_editSheetIdentity.clear();
    if (QPointer<EditItemCategoryModal> sheet = m_editSheet) {
        m_editSheet = nullptr;
        sheet->dismiss();
    }
}

void DazudadurePreviewView::showDeleteConfirmation()
{
    auto* box = new QMessageBox(QMessageBox::Warning, m_controller->deleteConfirmationTitle(),
                                m_controller->deleteConfirmationMessage(), QMessageBox::NoButton,
                                this);
    box->setObjectName(QStringLiteral("previewDeleteConfirmation"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    auto* cancel =
        box->addButton(localizedAppString(QStringLiteral("app.cancelar")), QMessageBox::RejectRole);
    auto* remove = box->addButton(localizedAppString(QStringLiteral("app.eliminar")),
                                  QMessageBox::DestructiveRole);
    box->setEscapeButton(cancel);
    box->setDefaultButton(remove);
    connect(box, &QMessageBox::finished, this, [this, box, remove] {
        if (box->clickedButton() == remove)
            m_controller->confirmDeleteItems();
        else
            m_controller->cancelDeleteItems();
    });
    box->open();
}

void DazudadurePreviewView::showDetailedEditor()
{
    const auto context = m_controller->detailedEditContext();
    if (!context)
        return;
    const QUuid itemId = context->item.id;
    QPointer<DazudadurePreviewController> controller(m_controller.get());
    if (!m_presenters.openDetailedEditor) {
        // No editor is wired: the player comes back at the clip's in point at once.
        QTimer::singleShot(0, m_controller.get(), [controller] {
            if (controller)
                controller->detailedEditDismissed();
        });
        return;
    }
    m_presenters.openDetailedEditor(
        this, *context,
        [controller, itemId](const DetailedEditConfig& config) {
            if (controller)
                controller->commitDetailedEdit(config, itemId);
        },
        [controller, itemId] {
            if (controller)
                controller->clearDetailedEdit(itemId);
        },
        [controller] {
            if (controller)
                controller->detailedEditDismissed();
        });
}

void DazudadurePreviewView::showFreezeFrameEditor()
{
    const auto request = m_controller->freezeFrameEditorRequest();
    if (!request)
        return;
    QPointer<DazudadurePreviewController> controller(m_controller.get());
    if (!m_presenters.freezeFrameEditor) {
        m_controller->cancelFreezeFrameEditor();
        return;
    }
    FreezeFrameEditorPresenting::Request editorRequest;
    editorRequest.markId = request->markId;
    editorRequest.videoPath = request->videoPath;
    editorRequest.timeSeconds = request->timeSeconds;
    editorRequest.clipEndSeconds = double(request->clipOut) / 1000.0;
    editorRequest.existingFreeze = request->existingFreeze;
    ModalSheet* sheet = m_presenters.freezeFrameEditor->presentFreezeFrameEditor(
        this, editorRequest,
        [controller](const FreezeFrameEvent& event) {
            if (controller)
                controller->saveFreezeFrameFromEditor(event);
        },
        [controller] {
            if (controller)
                controller->cancelFreezeFrameEditor();
        });
    m_freezeFrameSheet = sheet;
    if (!sheet) {
        m_controller->cancelFreezeFrameEditor();
        return;
    }
    // Any other way out (the sheet closed by its owner) counts as a cancel.
    connect(sheet, &QDialog::finished, m_controller.get(), [controller] {
        if (controller)
            controller->cancelFreezeFrameEditor();
    });
}

void DazudadurePreviewView::showExportSheet()
{
    QPointer<DazudadurePreviewController> controller(m_controller.get());
    const auto list = m_controller->exportListForSelection();
    if (!list || !m_presenters.openExportSheet) {
        m_controller->setShowingPreviewExport(false);
        return;
    }
    AppState* store = m_services.appState;
    m_presenters.openExportSheet(
        this, *list,
        [store] {
            // The store's own player stops; the preview's keeps its state.
            if (store && store->player()) {
                store->player()->setRate(0);
                store->player()->pause();
            }
        },
        [controller] {
            if (controller)
                controller->setShowingPreviewExport(false);
        });
}
