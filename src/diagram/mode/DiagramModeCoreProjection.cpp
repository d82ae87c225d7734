#include "diagram/mode/DiagramModeCoreProjection.h"

#include "platform/Localization.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class StandInProjection final : public DiagramModeCoreProjectionPresenter {
public:
    void present(const PlaybookDocument&, const Play& play) override
    {
        if (m_window)
            m_window->close();
        auto* window = new QWidget(nullptr, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QStringLiteral("diagramProjectionWindow"));
        window->setWindowTitle(QStringLiteral("Quillmere — ") + play.name);
        window->setMinimumSize(900, 700);
        window->setStyleSheet(QStringLiteral("background: black; color: white;"));
        auto* layout = new QVBoxLayout(window);
        auto* label = new QLabel(play.name, window);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
        m_window = window;
        window->show();
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

DiagramModeCoreProjectionPresenter& diagramModeCoreStandInProjection()
{
    static StandInProjection presenter;
    return presenter;
}
