#include "playbook/PlaybookImportConflictsSheet.h"

#include "diagram/mode/PlaybookPackageService.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiAlerts.h"
#include "ui/UiStyle.h"
#include "ui/UiText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kSheetWidth = 560;
constexpr int kSheetMinHeight = 420;
// The tallest the sheet grows before its content scrolls.
constexpr int kSheetMaxHeight = 680;

QLabel* makeText(const QString& text, UiTextStyle style, bool secondary, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    uiApplyTextStyle(label, style);
    if (secondary)
        uiApplyTextColor(label, uiColor(UiColor::secondary));
    return label;
}

// A window-modal alert with the title and message, an optional destructive button and the
// cancel button (Escape and Return), which goes when it closes.
struct AlertButton {
    const char* titleKey;
    const char* objectName;
};
QMessageBox* makeAlert(const char* objectName, const QString& titleKey, const QString& message,
                       std::optional<AlertButton> destructive, AlertButton cancel, QWidget* parent)
{
    auto* box = new QMessageBox(parent);
    const QString title = localizedAppString(titleKey);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(title);
    box->setText(title);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(message);
    const auto add = [box](const AlertButton& button, QMessageBox::ButtonRole role) {
        QPushButton* added =
            box->addButton(localizedAppString(QString::fromLatin1(button.titleKey)), role);
        added->setObjectName(QString::fromLatin1(button.objectName));
        return added;
    };
    if (destructive)
        add(*destructive, QMessageBox::DestructiveRole);
    QPushButton* cancelButton = add(cancel, QMessageBox::RejectRole);
    box->setEscapeButton(cancelButton);
    box->setDefaultButton(cancelButton);
    uiKeepAlertTitleWhole(box);
    return box;
}

} // namespace

PlaybookImportConflictsSheet::PlaybookImportConflictsSheet(
    PersistenceManager& store, const PlaybookImportSession& session,
    std::function<void()> onLibraryChanged, std::function<void(std::optional<QUuid>)> onFinished,
    QWidget* parent)
    : ModalSheet(parent), m_store(store), m_session(session),
      m_onLibraryChanged(std::move(onLibraryChanged)), m_onFinished(std::move(onFinished))
{
    setObjectName(QStringLiteral("playbookImportConflictsSheet"));
    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(QStringLiteral("importConflictsScroll"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroller->setWidgetResizable(false);
    layout()->addWidget(m_scroller);
    rebuild();
}

void PlaybookImportConflictsSheet::rebuild()
{
    // The pressed button may belong to the old body: it goes once its click is handled.
    if (QWidget* old = m_scroller->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    const bool settled = m_session.conflicts.isEmpty();
    auto* body = new ModalSheetLayout(kSheetWidth, kSheetMinHeight);
    body->setObjectName(QStringLiteral("importConflictsBody"));
    body->addContent(new ModalHeader(settled ? QStringLiteral("diagram.importacion.completada")
                                             : QStringLiteral("diagram.importacion.con.avisos"),
                                     m_session.summaryMessage, body));
    if (settled) {
        auto* done = makeText(localizedAppString(QStringLiteral(
                                  "diagram.todo.el.contenido.nuevo.se.importo.correctamente")),
                              UiTextStyle::subheadline, true, body);
        done->setObjectName(QStringLiteral("importConflictsDone"));
        body->addContent(done);
    } else {
        auto* section = new QWidget(body);
        auto* sectionLayout = new QVBoxLayout(section);
        sectionLayout->setContentsMargins(0, 0, 0, 0);
        sectionLayout->setSpacing(8);
        sectionLayout->addWidget(
            makeText(localizedAppString(QStringLiteral("diagram.jugadas.en.conflicto")),
                     UiTextStyle::headline, false, section));
        sectionLayout->addWidget(
            makeText(localizedAppString(QStringLiteral("diagram.conflictos.importacion.ayuda")),
                     UiTextStyle::subheadline, true, section));
        body->addContent(section);

        auto* cards = new QWidget(body);
        cards->setObjectName(QStringLiteral("importConflictCards"));
        auto* cardsLayout = new QVBoxLayout(cards);
        cardsLayout->setContentsMargins(0, 0, 0, 0);
        cardsLayout->setSpacing(12);
        for (const PlaybookImportConflict& conflict : m_session.conflicts)
            cardsLayout->addWidget(makeConflictCard(conflict, cards));
        body->addContent(cards);
    }

    ModalFooterConfig footer;
    footer.cancelTitle = QStringLiteral("app.cerrar");
    footer.onCancel = [this] { finish(); };
    footer.cancelOnlyTrailing = true;
    auto* footerView = new ModalFooter(footer, body);
    footerView->cancelButton()->setObjectName(QStringLiteral("importConflictsClose"));
    body->addContent(footerView);

    m_scroller->setWidget(body);
    body->adjustSize();
    m_scroller->setFixedSize(body->width() + m_scroller->verticalScrollBar()->sizeHint().width(),
                             std::min(kSheetMaxHeight, body->height()));
    setWindowTitle(localizedAppString(settled ? QStringLiteral("diagram.importacion.completada")
                                              : QStringLiteral("diagram.importacion.con.avisos")));
}

QWidget* PlaybookImportConflictsSheet::makeConflictCard(const PlaybookImportConflict& conflict,
                                                        QWidget* parent)
{
    auto* card = new ModalCardFrame(8, parent);
    card->setObjectName(QStringLiteral("importConflictCard"));
    card->setBackground(uiColor(UiColor::controlBackground));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto* name = makeText(conflict.playName, UiTextStyle::subheadline, false, card);
    name->setFont(
        uiSystemFont(uiTextStylePixelSize(UiTextStyle::subheadline), UiFontWeight::semibold));
    name->setObjectName(QStringLiteral("importConflictName"));
    layout->addWidget(name);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    const auto addButton = [&](const char* key, const char* objectName,
                               std::function<void()> action) {
        auto* button = new QPushButton(localizedAppString(QString::fromLatin1(key)), card);
        button->setObjectName(QString::fromLatin1(objectName));
        button->setAutoDefault(false);
        uiApplyTextStyle(button, UiTextStyle::subheadline);
        connect(button, &QPushButton::clicked, this, std::move(action));
        buttons->addWidget(button);
    };
    const QUuid id = conflict.id;
    addButton("diagram.conservar.la.mia", "importConflictKeepMine",
              [this, id] { removeConflict(id); });
    addButton("diagram.usar.la.importada", "importConflictUseImported",
              [this, conflict] { requestReplace(conflict); });
    addButton("diagram.guardar.tambien.como.copia", "importConflictSaveAsCopy", [this, conflict] {
        applyResolution(conflict, PlaybookImportResolution::saveAsCopy);
    });
    buttons->addStretch(1);
    layout->addLayout(buttons);
    return card;
}

void PlaybookImportConflictsSheet::applyResolution(const PlaybookImportConflict& conflict,
                                                   PlaybookImportResolution resolution)
{
    try {
        PlaybookPackageService(m_store).resolveConflict(conflict, resolution);
    } catch (const PlaybookPackageError& error) {
        m_errorMessage = error.localizedDescription();
        showError();
        return;
    }
    removeConflict(conflict.id);
    if (m_onLibraryChanged)
        m_onLibraryChanged();
}

void PlaybookImportConflictsSheet::removeConflict(const QUuid& playId)
{
    const auto removed = m_session.conflicts.removeIf(
        [&playId](const PlaybookImportConflict& conflict) { return conflict.id == playId; });
    if (removed > 0)
        rebuild();
}

void PlaybookImportConflictsSheet::requestReplace(const PlaybookImportConflict& conflict)
{
    m_pendingReplace = conflict;
    showReplaceConfirmation();
}

void PlaybookImportConflictsSheet::showReplaceConfirmation()
{
    if (m_replaceAlert)
        m_replaceAlert->close();
    auto* box =
        makeAlert("importReplaceConfirmation", QStringLiteral("diagram.usar.la.jugada.importada"),
                  localizedAppFormat(QStringLiteral("diagram.sustituir.jugada.con.backup.fmt"),
                                     {m_pendingReplace->playName}),
                  AlertButton{"app.sustituir", "importReplaceConfirm"},
                  AlertButton{"app.cancelar", "importReplaceCancel"}, this);
    connect(box, &QMessageBox::buttonClicked, this, [this, box](QAbstractButton* button) {
        const std::optional<PlaybookImportConflict> pending = m_pendingReplace;
        m_pendingReplace.reset();
        if (pending && box->buttonRole(button) == QMessageBox::DestructiveRole)
            applyResolution(*pending, PlaybookImportResolution::useImported);
    });
    connect(box, &QDialog::finished, this, [this, box] {
        if (m_replaceAlert == box)
            m_pendingReplace.reset();
    });
    m_replaceAlert = box;
    box->open();
}

void PlaybookImportConflictsSheet::showError()
{
    if (m_errorAlert)
        m_errorAlert->close();
    auto* box =
        makeAlert("importResolutionError", QStringLiteral("diagram.no.se.pudo.aplicar.el.cambio"),
                  localizedIfKey(*m_errorMessage), std::nullopt,
                  AlertButton{"app.aceptar", "importResolutionErrorAccept"}, this);
    connect(box, &QDialog::finished, this, [this, box] {
        if (m_errorAlert == box)
            m_errorMessage.reset();
    });
    m_errorAlert = box;
    box->open();
}

void PlaybookImportConflictsSheet::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    const std::optional<QUuid> playbookId = m_session.importedPlaybookId;
    if (m_onFinished)
        m_onFinished(playbookId);
    dismiss();
}
