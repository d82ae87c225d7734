#include "diagram/workspace/PlayDiagramWorkspaceVideoColumns.h"

#include "platform/Localization.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QWidget* standInPane(const QString& name, const QString& titleKey, QWidget* parent)
{
    auto* pane = new QWidget(parent);
    pane->setObjectName(name);
    pane->setAutoFillBackground(true);
    QPalette dark = pane->palette();
    dark.setColor(QPalette::Window, QColor::fromRgbF(0.07f, 0.07f, 0.09f));
    pane->setPalette(dark);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(12, 10, 12, 10);
    QFont font = uiFont(UiTextStyle::title3);
    font.setWeight(QFont::DemiBold);
    column->addWidget(makeStyledLabel(localizedAppString(titleKey), font, Qt::white, true, pane));
    column->addStretch(1);
    return pane;
}

PlayDiagramWorkspaceVideoColumns& current()
{
    static PlayDiagramWorkspaceVideoColumns columns = PlayDiagramWorkspaceVideoColumns::standIns();
    return columns;
}

} // namespace

PlayDiagramWorkspaceVideoColumns PlayDiagramWorkspaceVideoColumns::standIns()
{
    PlayDiagramWorkspaceVideoColumns columns;
    columns.linkedClips = [](UiBinding<Play>, const QUuid&, AppState&, QWidget* parent) {
        return standInPane(QStringLiteral("linkedClipsStandIn"),
                           QStringLiteral("diagram.clips.vinculados"), parent);
    };
    columns.productionClip = [](const QUuid&, const QUuid&, AppState&, QWidget* parent) {
        return standInPane(QStringLiteral("productionClipStandIn"),
                           QStringLiteral("diagram.clip.de.produccion"), parent);
    };
    return columns;
}

const PlayDiagramWorkspaceVideoColumns& PlayDiagramWorkspaceVideoColumns::shared()
{
    return current();
}

void PlayDiagramWorkspaceVideoColumns::setShared(PlayDiagramWorkspaceVideoColumns columns)
{
    if (columns.linkedClips)
        current().linkedClips = std::move(columns.linkedClips);
    if (columns.productionClip)
        current().productionClip = std::move(columns.productionClip);
}

void PlayDiagramWorkspaceVideoColumns::rereadBindings(QWidget* holder)
{
    if (!holder)
        return;
    for (QWidget* child : holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (auto* bound = dynamic_cast<PlayDiagramWorkspaceBoundColumn*>(child))
            bound->rereadBinding();
    }
}
