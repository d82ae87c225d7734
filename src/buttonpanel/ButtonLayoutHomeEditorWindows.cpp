#include "buttonpanel/ButtonLayoutHomeEditorWindows.h"

#include "buttonpanel/ButtonPanelDesignParts.h"
#include "buttonpanel/ButtonPanelLayoutModel.h"
#include "buttonpanel/ButtonPanelView.h"
#include "platform/Localization.h"
#include "state/AppState.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ButtonLayoutHomeEditorWindow::ButtonLayoutHomeEditorWindow(bool floating, const QString& titleKey,
                                                           QWidget* owner)
    : QWidget(owner, floating ? Qt::Tool : Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Quillmere — ") + localizedAppString(titleKey));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void ButtonLayoutHomeEditorWindow::setContent(QWidget* content)
{
    if (m_content)
        m_content->deleteLater();
    m_content = content;
    if (content)
        layout()->addWidget(content);
}

void ButtonLayoutHomeEditorWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The handler may drop this window; it is called last.
    if (const auto handler = onWillClose)
        handler(this);
}

ButtonLayoutHomeCanvasRootView::ButtonLayoutHomeCanvasRootView(
    ButtonPanelLayoutModel& model, AppState& appState, const QString& layoutName,
    std::function<void()> onSave, std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), m_model(model), m_appState(&appState), m_documentLayoutName(layoutName),
      m_onSave(std::move(onSave)), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("homeCanvasRootView"));
    setMinimumSize(720, 480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ButtonPanelViewOptions options;
    options.layoutName = layoutName;
    options.allowsLayoutEditing = true;
    options.useDetachedEditingWindow = true;
    options.externalSheetHosting = true;
    options.showsFloatingEditChrome = true;
    // A canvas that belongs to no analysis: its buttons mark nothing.
    m_panel = new ButtonPanelView(m_model, nullptr, ButtonPanelViewCallbacks{}, options, this);
    auto* canvasArea = new QWidget(this);
    auto* inset = new QVBoxLayout(canvasArea);
    inset->setContentsMargins(10, 10, 10, 10);
    inset->addWidget(m_panel);
    column->addWidget(canvasArea, 1);
    column->addWidget(makeSeparatorLine(this));

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("homeCanvasBar"));
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, uiColor(UiColor::controlBackground));
    bar->setPalette(barPalette);
    auto* row = new QHBoxLayout(bar);
    row->setSpacing(12);
    m_cancel = new QPushButton(localizedAppString(QStringLiteral("marking.cancelar")), bar);
    m_cancel->setObjectName(QStringLiteral("homeEditorCancel"));
    applyButtonLook(m_cancel, UiButtonLook::bordered);
    connect(m_cancel, &QPushButton::clicked, this, &ButtonLayoutHomeCanvasRootView::cancel);
    row->addWidget(m_cancel);
    row->addStretch();
    m_save = new QPushButton(localizedAppString(QStringLiteral("marking.guardar")), bar);
    m_save->setObjectName(QStringLiteral("homeEditorSave"));
    applyButtonLook(m_save, UiButtonLook::prominent);
    connect(m_save, &QPushButton::clicked, this, &ButtonLayoutHomeCanvasRootView::save);
    row->addWidget(m_save);
    column->addWidget(bar);
}

void ButtonLayoutHomeCanvasRootView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    // Every layout the model loads (one picked in the saved-layout picker, say) is shown here
    // and selected in the store.
    QPointer<ButtonLayoutHomeCanvasRootView> self(this);
    m_model.onLayoutChanged = [self](const QString& name) {
        if (!self)
            return;
        self->m_documentLayoutName = name;
        self->m_panel->setLayoutName(name);
        if (self->m_appState)
            self->m_appState->selectButtonLayout(name);
    };
}

void ButtonLayoutHomeCanvasRootView::save()
{
    m_model.saveCurrentLayout();
    if (const auto onSave = m_onSave)
        onSave();
}

void ButtonLayoutHomeCanvasRootView::cancel()
{
    if (const auto onCancel = m_onCancel)
        onCancel();
}
