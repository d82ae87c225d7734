#include "diagram/workspace/DiagramWorkspaceModePicker.h"

#include "diagram/workspace/PlayDiagramWorkspaceView.h"
#include "platform/Localization.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QHash>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

QList<DiagramWorkspaceMode> allDiagramWorkspaceModes()
{
    return {DiagramWorkspaceMode::draw, DiagramWorkspaceMode::organize,
            DiagramWorkspaceMode::exportPlaybook};
}

QString diagramWorkspaceModeId(DiagramWorkspaceMode mode)
{
    switch (mode) {
    case DiagramWorkspaceMode::draw:
        return QStringLiteral("draw");
    case DiagramWorkspaceMode::organize:
        return QStringLiteral("organize");
    case DiagramWorkspaceMode::exportPlaybook:
        break;
    }
    return QStringLiteral("export");
}

QString diagramWorkspaceModeTitleKey(DiagramWorkspaceMode mode)
{
    switch (mode) {
    case DiagramWorkspaceMode::draw:
        return QStringLiteral("diagram.dibujar");
    case DiagramWorkspaceMode::organize:
        return QStringLiteral("diagram.organizar");
    case DiagramWorkspaceMode::exportPlaybook:
        break;
    }
    return QStringLiteral("diagram.exportar");
}

QString diagramWorkspaceModeSymbol(DiagramWorkspaceMode mode)
{
    switch (mode) {
    case DiagramWorkspaceMode::draw:
        return QStringLiteral("pencil.and.outline");
    case DiagramWorkspaceMode::organize:
        return QStringLiteral("list.bullet.indent");
    case DiagramWorkspaceMode::exportPlaybook:
        break;
    }
    return QStringLiteral("doc.richtext");
}

namespace {

// Symbols the shared table lacks, by their Breeze names.
QIcon workspaceSymbolIcon(const QString& symbol)
{
    static const QHash<QString, QString> local{
        {QStringLiteral("sidebar.leading"), QStringLiteral("sidebar-expand-left")},
        {QStringLiteral("sidebar.left"), QStringLiteral("sidebar-collapse-left")},
        {QStringLiteral("rectangle.portrait"), QStringLiteral("view-right-new")},
        {QStringLiteral("rectangle.split.2x1"), QStringLiteral("view-right-close")},
        {QStringLiteral("list.bullet.indent"), QStringLiteral("format-indent-more")},
    };
    const QIcon shared = uiSymbolIcon(symbol);
    if (!shared.isNull())
        return shared;
    return QIcon::fromTheme(local.value(symbol));
}

QToolButton* toggleButton(const QString& name, const QString& symbol,
                          const QString& accessibilityKey, const QString& tooltip,
                          std::function<void()> action, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setProperty("symbol", symbol);
    button->setIcon(workspaceSymbolIcon(symbol));
    button->setIconSize(QSize(16, 16));
    button->setFixedSize(28, 28);
    if (button->icon().isNull())
        button->setText(QStringLiteral("▤"));
    // Both texts go through the lookup; a sentence without a translation stands as written.
    button->setToolTip(localizedAppString(tooltip));
    button->setAccessibleName(localizedAppString(accessibilityKey));
    button->setAutoRaise(false);
    QObject::connect(button, &QToolButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}

} // namespace

QToolButton* PlayDiagramWorkspaceView::libraryToggleButton(bool isCollapsed,
                                                           std::function<void()> action,
                                                           QWidget* parent)
{
    if (isCollapsed)
        return toggleButton(QStringLiteral("libraryToggleButton"), QStringLiteral("sidebar.leading"),
                            QStringLiteral("diagram.mostrar.biblioteca"),
                            QStringLiteral("Muestra la biblioteca de jugadas."), std::move(action),
                            parent);
    return toggleButton(QStringLiteral("libraryToggleButton"), QStringLiteral("sidebar.left"),
                        QStringLiteral("diagram.ocultar.biblioteca"),
                        QStringLiteral("Oculta la biblioteca y deja más espacio al diagrama."),
                        std::move(action), parent);
}

QToolButton* PlayDiagramWorkspaceView::videoToggleButton(bool isCollapsed,
                                                         std::function<void()> action,
                                                         QWidget* parent)
{
    if (isCollapsed)
        return toggleButton(QStringLiteral("videoToggleButton"),
                            QStringLiteral("rectangle.portrait"),
                            QStringLiteral("diagram.mostrar.video"),
                            QStringLiteral("Muestra el visor de vídeo junto al diagrama."),
                            std::move(action), parent);
    return toggleButton(QStringLiteral("videoToggleButton"), QStringLiteral("rectangle.split.2x1"),
                        QStringLiteral("diagram.ocultar.video"),
                        QStringLiteral("Oculta el visor y deja el diagrama a ancho completo."),
                        std::move(action), parent);
}

DiagramWorkspaceModePicker::DiagramWorkspaceModePicker(UiBinding<DiagramWorkspaceMode> selection,
                                                       QWidget* parent)
    : QWidget(parent), m_selection(std::move(selection))
{
    setObjectName(QStringLiteral("diagramWorkspaceModePicker"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const DiagramWorkspaceMode mode : allDiagramWorkspaceModes()) {
        auto* button = new QPushButton(localizedText(diagramWorkspaceModeTitleKey(mode)), this);
        button->setObjectName(QStringLiteral("modeButton_") + diagramWorkspaceModeId(mode));
        button->setIcon(workspaceSymbolIcon(diagramWorkspaceModeSymbol(mode)));
        connect(button, &QPushButton::clicked, this, [this, mode] {
            m_selection.write(mode);
            refresh();
        });
        m_buttons.append(button);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    refresh();
}

QPushButton* DiagramWorkspaceModePicker::modeButton(DiagramWorkspaceMode mode) const
{
    return m_buttons.value(allDiagramWorkspaceModes().indexOf(mode));
}

bool DiagramWorkspaceModePicker::isProminent(DiagramWorkspaceMode mode) const
{
    const QPushButton* button = modeButton(mode);
    return button && button->property("prominent").toBool();
}

void DiagramWorkspaceModePicker::refresh()
{
    const DiagramWorkspaceMode current = m_selection.value();
    for (const DiagramWorkspaceMode mode : allDiagramWorkspaceModes()) {
        QPushButton* button = modeButton(mode);
        const bool prominent = mode == current;
        button->setProperty("prominent", prominent);
        applyButtonLook(button, prominent ? UiButtonLook::prominent : UiButtonLook::bordered);
    }
}
