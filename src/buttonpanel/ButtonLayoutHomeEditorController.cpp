#include "buttonpanel/ButtonLayoutHomeEditorController.h"

#include "buttonpanel/ButtonLayoutHomeEditorWindows.h"
#include "buttonpanel/ButtonPanelDesignWindowView.h"
#include "buttonpanel/ButtonPanelEditFrame.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "buttonpanel/HomeLayoutEditorFrames.h"
#include "platform/UserDefaults.h"
#include "state/AppState.h"
#include "storage/PersistenceManager.h"
#include "ui/StoredWindowFrame.h"

#include <QTimer>

namespace {

QRectF visibleFrameFor(const QWidget* window)
{
    const QScreen* screen =
        window ? StoredWindowFrame::screenOf(window) : StoredWindowFrame::mainScreen();
    return screen ? StoredWindowFrame::visibleFrame(screen)
                  : StoredWindowFrame::fallbackVisibleFrame();
}

// The model outlives every window that shows it: each window holds it until it is gone.
void holdModelWhileAlive(QWidget* window, const std::shared_ptr<ButtonPanelLayoutModel>& model)
{
    QObject::connect(window, &QObject::destroyed, window, [model] { (void)model; });
}

} // namespace

ButtonLayoutHomeEditorController::ButtonLayoutHomeEditorController(PersistenceManager& store,
                                                                   UserDefaults& defaults,
                                                                   QObject* parent)
    : QObject(parent), m_store(store), m_defaults(defaults)
{
}

ButtonLayoutHomeEditorController::~ButtonLayoutHomeEditorController()
{
    closeWindows(false);
}

ButtonLayoutHomeEditorController& ButtonLayoutHomeEditorController::shared()
{
    static auto* controller = new ButtonLayoutHomeEditorController(PersistenceManager::shared(),
                                                                   UserDefaults::standard());
    return *controller;
}

ButtonLayoutHomeCanvasRootView* ButtonLayoutHomeEditorController::canvasRoot() const
{
    return m_canvasWindow ? qobject_cast<ButtonLayoutHomeCanvasRootView*>(m_canvasWindow->content())
                          : nullptr;
}

ButtonPanelDesignWindowView* ButtonLayoutHomeEditorController::paletteView() const
{
    return m_paletteWindow ? qobject_cast<ButtonPanelDesignWindowView*>(m_paletteWindow->content())
                           : nullptr;
}

void ButtonLayoutHomeEditorController::begin(const QString& layoutName, AppState& appState,
                                             Completion completion)
{
    closeWindows(false);
    m_onComplete = std::move(completion);
    m_model = std::make_shared<ButtonPanelLayoutModel>(m_store, true, layoutName);
    QPointer<ButtonLayoutHomeEditorController> self(this);
    QPointer<AppState> store(&appState);
    m_model->onEditingModeChanged = [self, store](bool editing) {
        if (!self)
            return;
        if (editing && store)
            self->open(*store);
        else if (!editing)
            self->closePalette(true);
    };

    auto* window = new ButtonLayoutHomeEditorWindow(false, QStringLiteral("app.botonera"));
    window->setObjectName(QStringLiteral("homeLayoutCanvasWindow"));
    window->setMinimumSize(homeCanvasWindowMinimumSize.toSize());
    window->setContent(new ButtonLayoutHomeCanvasRootView(
        *m_model, appState, layoutName,
        [self] {
            if (self)
                self->save();
        },
        [self] {
            if (self)
                self->cancel();
        },
        window));
    holdModelWhileAlive(window, m_model);
    StoredWindowFrame::setFrame(
        window, loadHomeButtonPanelCanvasFrame(m_defaults, visibleFrameFor(nullptr)));
    window->onWillClose = [self](QWidget*) {
        if (self)
            self->canvasWillClose();
    };
    m_canvasWindow = window;
    window->show();
    window->raise();
    window->activateWindow();
    m_model->setEditingMode(true);

    // The palette follows once the canvas is up, unless editing was turned off meanwhile.
    const std::shared_ptr<ButtonPanelLayoutModel> model = m_model;
    QTimer::singleShot(0, this, [self, model, store] {
        if (self && store && model->editingMode())
            self->open(*store);
    });
}

void ButtonLayoutHomeEditorController::open(AppState& appState)
{
    (void)appState;
    if (!m_model)
        return;
    if (m_paletteWindow) {
        m_paletteWindow->show();
        ensureButtonPanelEditWindowMinimumSize(m_paletteWindow);
        m_paletteWindow->raise();
        return;
    }
    auto* window = new ButtonLayoutHomeEditorWindow(true, QStringLiteral("marking.editar.botonera"),
                                                    m_canvasWindow);
    window->setObjectName(QStringLiteral("homeLayoutPaletteWindow"));
    window->setMinimumSize(buttonPanelEditWindowMinimumSize.toSize());
    window->setMaximumSize(900, 4000);
    QPointer<ButtonPanelLayoutModel> weakModel(m_model.get());
    ButtonPanelDesignWindowConfig config;
    config.canvasPlacementHint =
        QStringLiteral("marking.arrastra.para.ver.el.lienzo.para.terminar.usa.canc");
    config.onClose = [weakModel] {
        if (weakModel)
            weakModel->setEditingMode(false);
    };
    window->setContent(new ButtonPanelDesignWindowView(*m_model, std::move(config), window));
    holdModelWhileAlive(window, m_model);
    const std::optional<QRectF> canvasFrame =
        m_canvasWindow ? std::optional<QRectF>(StoredWindowFrame::frameOf(m_canvasWindow))
                       : std::nullopt;
    StoredWindowFrame::setFrame(
        window, loadButtonPanelEditFrame(m_defaults, canvasFrame, visibleFrameFor(m_canvasWindow)));
    ensureButtonPanelEditWindowMinimumSize(window);
    QPointer<ButtonLayoutHomeEditorController> self(this);
    window->onWillClose = [self](QWidget* closing) {
        if (self)
            self->paletteWillClose(closing);
    };
    m_paletteWindow = window;
    window->show();
    // The canvas comes to the front first: the palette floats above it even where no window
    // manager keeps a tool window over its owner.
    if (m_canvasWindow)
        m_canvasWindow->raise();
    window->raise();
    window->activateWindow();
}

void ButtonLayoutHomeEditorController::dropWindow(QPointer<ButtonLayoutHomeEditorWindow>& window)
{
    if (!window)
        return;
    window->onWillClose = nullptr;
    window->close();
    // Never deleted inside the click that ended it.
    window->deleteLater();
    window.clear();
}

void ButtonLayoutHomeEditorController::closePalette(bool saveFrame)
{
    if (saveFrame && m_paletteWindow)
        saveButtonPanelEditFrame(m_defaults, StoredWindowFrame::frameOf(m_paletteWindow));
    dropWindow(m_paletteWindow);
}

void ButtonLayoutHomeEditorController::closeWindows(bool saveFrames)
{
    if (saveFrames) {
        if (m_canvasWindow)
            saveHomeButtonPanelCanvasFrame(m_defaults, StoredWindowFrame::frameOf(m_canvasWindow));
        if (m_paletteWindow)
            saveButtonPanelEditFrame(m_defaults, StoredWindowFrame::frameOf(m_paletteWindow));
    }
    // The palette is a child of the canvas window: it goes first.
    dropWindow(m_paletteWindow);
    dropWindow(m_canvasWindow);
    if (m_model) {
        m_model->onEditingModeChanged = nullptr;
        m_model.reset();
    }
}

void ButtonLayoutHomeEditorController::complete(const std::optional<QString>& name)
{
    const Completion completion = std::move(m_onComplete);
    m_onComplete = nullptr;
    if (completion)
        completion(name);
}

void ButtonLayoutHomeEditorController::save()
{
    if (!m_model)
        return;
    const QString name = m_model->currentLayoutName();
    closeWindows(true);
    complete(name);
}

void ButtonLayoutHomeEditorController::cancel()
{
    closeWindows(true);
    complete(std::nullopt);
}

void ButtonLayoutHomeEditorController::canvasWillClose()
{
    cancel();
}

void ButtonLayoutHomeEditorController::paletteWillClose(QWidget* window)
{
    if (window)
        saveButtonPanelEditFrame(m_defaults, StoredWindowFrame::frameOf(window));
    // The editor stays open; the held palette comes back when editing is turned on again.
    if (m_model)
        m_model->setEditingMode(false);
}
