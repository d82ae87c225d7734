#include "diagram/mode/DiagramModeView.h"

#include "diagram/mode/DiagramDrawMode.h"
#include "diagram/mode/DiagramModeOperations.h"
#include "diagram/mode/DiagramModeTopBar.h"
#include "platform/Localization.h"

#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

DiagramModeView::DiagramModeView(DiagramModeControllerServices services,
                                 const DiagramModeOperationsFactory& makeOperations,
                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("diagramScreen"));
    m_controller = new DiagramModeController(std::move(services), this);
    if (makeOperations)
        m_operations = makeOperations(*m_controller);
    m_controller->setOperations(m_operations.get());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topBar = new DiagramModeTopBar(*m_controller, this);
    layout->addWidget(m_topBar);
    m_modes = new QStackedWidget(this);
    m_modes->setObjectName(QStringLiteral("diagramModeStack"));
    m_drawMode = new DiagramDrawMode(*m_controller, m_modes);
    m_modes->addWidget(m_drawMode);
    layout->addWidget(m_modes, 1);

    if (m_operations)
        m_operations->attachPresentations(this);
    connect(m_controller, &DiagramModeController::changed, this, &DiagramModeView::refresh);
    // The export workspace writes the header's configuration and disabled flag into the
    // operations, whose change the controller does not see.
    if (auto* operations = dynamic_cast<DiagramModeOperations*>(m_operations.get()))
        connect(operations, &DiagramModeOperations::changed, m_topBar, &DiagramModeTopBar::refresh);
    showMode();
}

DiagramModeView::~DiagramModeView()
{
    // The panes go first, while the controller and the operations they call still exist; then
    // the controller writes what waits for its delayed save.
    if (m_alert)
        delete m_alert;
    delete m_modes;
    delete m_topBar;
    m_controller->setOperations(nullptr);
    delete m_controller;
    m_controller = nullptr;
    m_operations.reset();
}

QMessageBox* DiagramModeView::playbookAlert() const
{
    return m_alert;
}

void DiagramModeView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (QWidget* top = window(); top && top != m_watchedWindow && top != this) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        top->installEventFilter(this);
    }
    if (m_appeared)
        return;
    m_appeared = true;
    m_controller->handleAppear();
}

bool DiagramModeView::eventFilter(QObject* watched, QEvent* event)
{
    // Closing the window must not lose an edit still waiting for its delayed save.
    if (watched == m_watchedWindow && event->type() == QEvent::Close && m_controller)
        m_controller->flushPendingSaves();
    return QWidget::eventFilter(watched, event);
}

void DiagramModeView::refresh()
{
    m_topBar->refresh();
    showMode();
    presentAlert();
}

void DiagramModeView::showMode()
{
    switch (m_controller->fields().workspaceMode) {
    case DiagramWorkspaceMode::draw:
        m_drawMode->refresh();
        m_modes->setCurrentWidget(m_drawMode);
        return;
    case DiagramWorkspaceMode::organize:
        if (!m_organizePage && m_operations) {
            m_organizePage = m_operations->makeOrganizeWorkspace(m_modes);
            if (m_organizePage)
                m_modes->addWidget(m_organizePage);
        }
        if (m_organizePage)
            m_modes->setCurrentWidget(m_organizePage);
        return;
    case DiagramWorkspaceMode::exportPlaybook:
        if (!m_exportPage && m_operations) {
            m_exportPage = m_operations->makeExportWorkspace(m_modes);
            if (m_exportPage)
                m_modes->addWidget(m_exportPage);
        }
        if (m_exportPage)
            m_modes->setCurrentWidget(m_exportPage);
        return;
    }
}

void DiagramModeView::presentAlert()
{
    const DiagramModeFields& f = m_controller->fields();
    if (!f.showingPlaybookAlert) {
        if (m_alert)
            m_alert->done(0);
        return;
    }
    const QString title = DiagramModeController::alertText(f.playbookAlertTitle);
    const QString message = DiagramModeController::alertText(f.playbookAlertMessage);
    if (m_alert && m_alert->isVisible()) {
        m_alert->setWindowTitle(title);
        m_alert->setText(title);
        m_alert->setInformativeText(message);
        return;
    }
    // An answered alert waits for its deletion: the next one gets a box of its own.
    if (m_alert)
        m_alert->disconnect(m_controller);
    auto* alert = new QMessageBox(this);
    alert->setObjectName(QStringLiteral("playbookAlert"));
    alert->setWindowModality(Qt::WindowModal);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowTitle(title);
    alert->setText(title);
    alert->setInformativeText(message);
    QPushButton* ok =
        alert->addButton(localizedAppString(QStringLiteral("app.aceptar")), QMessageBox::RejectRole);
    ok->setObjectName(QStringLiteral("playbookAlertOk"));
    DiagramModeController* c = m_controller;
    connect(alert, &QMessageBox::finished, c, [c] {
        if (c->fields().showingPlaybookAlert)
            c->dismissPlaybookAlert();
    });
    m_alert = alert;
    alert->open();
}
