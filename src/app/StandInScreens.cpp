#include "app/StandInScreens.h"

#include "buttonpanel/ButtonLayoutModals.h"
#include "buttonpanel/ButtonLayoutSelectionModal.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "state/AppState.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheet.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A screen that names itself and offers the way back.
QWidget* makeStandInScreen(const QString& objectName, const QString& title, const QString& detail,
                           std::function<void()> onBack, QWidget* parent)
{
    auto* screen = new QWidget(parent);
    screen->setObjectName(objectName);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(16);
    auto* back = new QPushButton(localizedAppString("app.volver"), screen);
    back->setObjectName(QStringLiteral("standInBack"));
    applyButtonLook(back, UiButtonLook::bordered);
    QObject::connect(back, &QPushButton::clicked, screen, [onBack] {
        if (onBack)
            onBack();
    });
    layout->addWidget(back, 0, Qt::AlignLeft);
    layout->addStretch(1);
    QFont titleFont = uiFont(UiTextStyle::title);
    titleFont.setWeight(QFont::Bold);
    auto* heading = makeStyledLabel(title, titleFont, uiColor(UiColor::primary), true, screen);
    heading->setAlignment(Qt::AlignCenter);
    layout->addWidget(heading);
    auto* note = makeStyledLabel(detail, uiFont(UiTextStyle::body), uiColor(UiColor::secondary),
                                 true, screen);
    note->setAlignment(Qt::AlignCenter);
    layout->addWidget(note);
    layout->addStretch(2);
    return screen;
}

// A sheet that names what it will hold and closes.
class StandInSheet : public ModalSheet {
public:
    StandInSheet(const QString& title, std::function<void()> onClose, QWidget* parent)
        : ModalSheet(parent), m_onClose(std::move(onClose))
    {
        setObjectName(QStringLiteral("standInSheet"));
        setWindowTitle(title);
        auto* body = new ModalSheetLayout(420, std::nullopt, this);
        body->addContent(new ModalHeader(
            title, localizedAppString("app.disponible.en.una.version.posterior"), body));
        ModalFooterConfig footer;
        footer.cancelTitle = QStringLiteral("app.cerrar");
        footer.onCancel = [this] { cancelFromKeyboard(); };
        footer.cancelOnlyTrailing = true;
        body->addContent(new ModalFooter(footer, body));
        setSheetLayout(body);
    }

protected:
    void cancelFromKeyboard() override
    {
        const auto onClose = m_onClose;
        if (onClose)
            onClose();
        dismiss();
    }

private:
    std::function<void()> m_onClose;
};

} // namespace

QWidget* StandInScreenFactory::makeProjectionScreen(AppState&, const ProjectionScreenInputs& inputs,
                                                    QWidget* parent)
{
    return makeStandInScreen(
        QStringLiteral("projectionScreen"), localizedAppString("app.proyeccion"),
        localizedAppString("app.disponible.en.una.version.posterior"), inputs.onBack, parent);
}

QWidget* StandInScreenFactory::makeEditorScreen(AppState&, const EditorScreenInputs& inputs,
                                                QWidget* parent)
{
    return makeStandInScreen(QStringLiteral("editorScreen"), inputs.project.name,
                             localizedAppString("app.disponible.en.una.version.posterior"),
                             inputs.onBack, parent);
}

ModalSheet* StandInScreenFactory::makeEditorSelectionModal(std::function<void(const QString&)>,
                                                           std::function<void()>,
                                                           std::function<void()> onCancel,
                                                           QWidget* parent)
{
    return new StandInSheet(localizedAppString("app.editor"), std::move(onCancel), parent);
}

ModalSheet* StandInScreenFactory::makeButtonLayoutSelectionModal(
    AppState& store, PersistenceManager& persistence, std::function<void(const QString&)> onSelect,
    QWidget* parent)
{
    return ::makeButtonLayoutSelectionModal(store, persistence, std::move(onSelect), parent);
}

ModalSheet* StandInScreenFactory::makeButtonLayoutUsePromptModal(const QString& layoutName,
                                                                 std::function<void()> onUse,
                                                                 std::function<void()> onSkip,
                                                                 QWidget* parent)
{
    return new ButtonLayoutUsePromptModal(layoutName, std::move(onUse), std::move(onSkip), parent);
}

QWidget* StandInScreenFactory::makeReceivedAnalysisBanner(const QString& peerName,
                                                          std::function<void()> onOpen,
                                                          std::function<void()> onDismiss,
                                                          QWidget* parent)
{
    auto* banner = new ModalCardFrame(12, parent);
    banner->setObjectName(QStringLiteral("receivedAnalysisBanner"));
    banner->setBackground(uiMaterialFill(UiMaterial::regular, banner->palette()));
    auto* layout = new QHBoxLayout(banner);
    layout->setContentsMargins(16, 10, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(makeStyledLabel(
        localizedAppFormat(QStringLiteral("app.analisis.recibido.de.fmt"), {peerName}),
        uiFont(UiTextStyle::subheadline), uiColor(UiColor::primary), false, banner));
    auto* open = new QPushButton(localizedAppString("app.abrir"), banner);
    applyButtonLook(open, UiButtonLook::prominent);
    QObject::connect(open, &QPushButton::clicked, banner, [onOpen] { onOpen(); });
    auto* dismiss = new QPushButton(localizedAppString("app.descartar"), banner);
    applyButtonLook(dismiss, UiButtonLook::bordered);
    QObject::connect(dismiss, &QPushButton::clicked, banner, [onDismiss] { onDismiss(); });
    layout->addWidget(open);
    layout->addWidget(dismiss);
    return banner;
}
