#include "app/FileManagerRevealer.h"

#include "platform/DiagnosticLog.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/UiAlerts.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// An opener that fails does so at once; one that ends later ran the program it chose, and its
// status is then that program's.
constexpr qint64 kOpenerAnswerMs = 10000;

} // namespace

FileManagerRevealer::FileManagerRevealer(std::function<QWidget*()> window, QString opener,
                                         QString fileManager)
    : m_window(std::move(window)), m_opener(std::move(opener)),
      m_fileManager(std::move(fileManager))
{
}

FileManagerRevealer::~FileManagerRevealer()
{
    // Deleting a running QProcess kills it, and with it the file manager it may be running: the
    // openers still running are left to run on.
    for (QProcess* process : m_openers.findChildren<QProcess*>(Qt::FindDirectChildrenOnly)) {
        process->disconnect();
        process->setParent(nullptr);
    }
}

void FileManagerRevealer::reveal(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(absolute);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_fileManager, QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(absolute).toString()} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), &m_openers);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [this, absolute](QDBusPendingCallWatcher* finished) {
                         if (QDBusPendingReply<>(*finished).isError())
                             openFolder(absolute);
                         finished->deleteLater();
                     });
}

void FileManagerRevealer::openFolder(const QString& path)
{
    const QString folder = exportRevealFallbackFolder(path);
    const QString program = QStandardPaths::findExecutable(m_opener);
    if (program.isEmpty()) {
        diagnosticLog(QStringLiteral("No %1 to open %2").arg(m_opener, folder));
        sayNotOpened(path);
        return;
    }
    auto* process = new QProcess(&m_openers);
    process->setProgram(program);
    process->setArguments({folder});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    ++m_opening;
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [this, process, path](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         --m_opening;
                         diagnosticLog(QStringLiteral("%1 did not start").arg(process->program()));
                         sayNotOpened(path);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [this, process, path, started](int code, QProcess::ExitStatus status) {
                         --m_opening;
                         const bool failed = status != QProcess::NormalExit || code != 0;
                         if (failed) {
                             diagnosticLog(
                                 QStringLiteral("%1 could not open the folder (status %2)")
                                     .arg(process->program())
                                     .arg(code));
                         }
                         if (failed && started->elapsed() < kOpenerAnswerMs)
                             sayNotOpened(path);
                         process->deleteLater();
                     });
    process->start();
}

void FileManagerRevealer::sayNotOpened(const QString& path)
{
    const QFileInfo item(path);
    QWidget* parent = QApplication::activeWindow();
    if (!parent && m_window)
        parent = m_window();
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quillmere"),
                                localizedAppString(QStringLiteral("app.carpeta.no.se.pudo.abrir")),
                                QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("folderNotOpenedAlert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // File names are shown as written.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(localizedAppFormat(QStringLiteral("app.carpeta.no.se.pudo.abrir.fmt"),
                                               {item.fileName(), item.absolutePath()}));
    if (auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    uiKeepAlertTitleWhole(box);
    m_alert = box;
    box->open();
}

QMessageBox* FileManagerRevealer::notOpenedAlert() const
{
    return m_alert;
}
