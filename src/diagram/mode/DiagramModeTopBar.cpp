#include "diagram/mode/DiagramModeTopBar.h"

#include "diagram/mode/DiagramModeController.h"
#include "diagram/workspace/DiagramWorkspaceModePicker.h"
#include "diagram/workspace/PlayDiagramWorkspaceView.h"
#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiTintedButton.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace {

QPushButton* makeBarButton(const QString& title, const QString& objectName, UiButtonLook look,
                           QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    applyButtonLook(button, look);
    return button;
}

} // namespace

DiagramModeTopBar::DiagramModeTopBar(DiagramModeController& controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("diagramModeTopBar"));
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(24, 12, 24, 13); // the divider takes the last point
    m_row->setSpacing(12);
    DiagramModeController* c = &m_controller;

    m_toggleShowsCollapsed = c->fields().librarySidebarCollapsed;
    m_libraryToggle = PlayDiagramWorkspaceView::libraryToggleButton(
        m_toggleShowsCollapsed, [c] { c->toggleLibrarySidebar(); }, this);
    m_row->addWidget(m_libraryToggle);

    // The plus symbol is a glyph, so that it takes the button's white text colour.
    m_newPlay = makeBarButton(QStringLiteral("+ ") + localizedAppString("diagram.nueva.jugada"),
                              QStringLiteral("newPlayButton"), UiButtonLook::prominent, this);
    applyTintedProminentLook(m_newPlay, uiSystemGreen());
    m_newPlay->setToolTip(localizedAppString("diagram.crear.una.jugada.en.la.biblioteca"));
    connect(m_newPlay, &QPushButton::clicked, this, [c] { c->setShowingNewPlaySheet(true); });
    m_row->addWidget(m_newPlay);

    m_modePicker = new DiagramWorkspaceModePicker(
        {[c] { return c->fields().workspaceMode; },
         [c](DiagramWorkspaceMode mode) { c->setWorkspaceMode(mode); }},
        this);
    m_row->addWidget(m_modePicker);

    m_playName = new QLineEdit(this);
    m_playName->setObjectName(QStringLiteral("diagramPlayNameField"));
    m_playName->setPlaceholderText(localizedAppString("diagram.nombre.de.la.jugada"));
    m_playName->setAccessibleName(m_playName->placeholderText());
    m_playName->setAlignment(Qt::AlignCenter);
    QFont nameFont = uiFont(UiTextStyle::subheadline);
    nameFont.setWeight(QFont::DemiBold);
    m_playName->setFont(nameFont);
    m_playName->setMinimumWidth(200);
    m_playName->setMaximumWidth(360);
    m_playName->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Every keystroke renames the play at once.
    connect(m_playName, &QLineEdit::textEdited, this, [c](const QString& name) {
        if (const auto playId = c->fields().selectedPlayId)
            c->writePlayMetadata(*playId, DiagramModeController::PlayTextField::name, name);
    });
    m_row->addWidget(m_playName, 0, Qt::AlignVCenter);

    m_row->addSpacing(16);
    m_row->addStretch(1);

    m_videoExport =
        makeBarButton(localizedAppString("diagram.exportar.video"),
                      QStringLiteral("videoExportButton"), UiButtonLook::bordered, this);
    connect(m_videoExport, &QPushButton::clicked, this, [c] { c->openVideoExportSheet(); });
    m_row->addWidget(m_videoExport);

    if (DiagramModeOperationsApi* operations = c->operations())
        m_packageMenu = operations->makePackageMenuButton(this);
    if (m_packageMenu) {
        m_packageMenu->setObjectName(QStringLiteral("packageMenuButton"));
        m_row->addWidget(m_packageMenu);
    }

    m_exportPdf = makeBarButton(localizedAppString("diagram.exportar.pdf"),
                                QStringLiteral("exportPdfButton"), UiButtonLook::prominent, this);
    connect(m_exportPdf, &QPushButton::clicked, this, [c] { c->exportFromHeader(); });
    m_row->addWidget(m_exportPdf);

    m_back = makeBarButton(localizedAppString("production.volver"),
                           QStringLiteral("diagramBackButton"), UiButtonLook::prominent, this);
    connect(m_back, &QPushButton::clicked, this, [c] { c->pressBack(); });
    m_row->addWidget(m_back);

    setAutoFillBackground(false);
    refresh();
}

void DiagramModeTopBar::rebuildLibraryToggle()
{
    const bool collapsed = m_controller.fields().librarySidebarCollapsed;
    if (collapsed == m_toggleShowsCollapsed)
        return;
    DiagramModeController* c = &m_controller;
    QToolButton* replacement = PlayDiagramWorkspaceView::libraryToggleButton(
        collapsed, [c] { c->toggleLibrarySidebar(); }, this);
    delete m_row->replaceWidget(m_libraryToggle, replacement);
    m_libraryToggle->deleteLater();
    m_libraryToggle = replacement;
    m_toggleShowsCollapsed = collapsed;
}

void DiagramModeTopBar::refresh()
{
    const DiagramModeFields& f = m_controller.fields();
    const bool draw = f.workspaceMode == DiagramWorkspaceMode::draw;
    const bool exporting = f.workspaceMode == DiagramWorkspaceMode::exportPlaybook;
    const bool selected = f.selectedPlayId.has_value();

    rebuildLibraryToggle();
    m_libraryToggle->setVisible(draw);
    m_modePicker->refresh();

    m_playName->setVisible(draw && selected);
    if (draw && selected) {
        const QString name = m_controller.readPlayMetadata(
            *f.selectedPlayId, DiagramModeController::PlayTextField::name);
        if (m_playName->text() != name)
            m_playName->setText(name);
    }
    m_videoExport->setVisible(draw && selected && f.videoCollapsed);

    m_exportPdf->setVisible(exporting);
    DiagramModeOperationsApi* operations = m_controller.operations();
    m_exportPdf->setEnabled(operations && !operations->exportHeaderDisabled());

    // Restyling a button costs a style pass: only a change of mode restyles it.
    if (m_backLooksBordered != exporting) {
        m_backLooksBordered = exporting;
        applyButtonLook(m_back, exporting ? UiButtonLook::bordered : UiButtonLook::prominent);
    }
    if (exporting)
        m_back->setToolTip(QString());
    else
        m_back->setToolTip(f.videoCollapsed
                               ? localizedAppString("diagram.salir.del.modo.diagrama")
                               : localizedAppString("diagram.ocultar.clips.volver.diagrama"));
}

void DiagramModeTopBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), uiColor(UiColor::controlBackground, palette()));
    painter.setPen(uiColor(UiColor::separator, palette()));
    painter.drawLine(0, height() - 1, width(), height() - 1);
}
