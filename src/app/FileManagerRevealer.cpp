#include "app/FileManagerRevealer.h"

#include "platform/DetachedProgram.h"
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
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <cstring>
#include <memory>

namespace {

// An opener that fails does so at once; one that ends later ran the program it chose, and its
// status is then that program's.
constexpr qint64 kOpenerAnswerMs = 10000;
constexpr int kOpenerPollMs = 50;
constexpr int kLateOpenerPollMs = 2000;

} // namespace

FileManagerRevealer::FileManagerRevealer(std::function<QWidget*()> window, QString opener,
                                         QString fileManager)
    : m_window(std::move(window)), m_opener(std::move(opener)),
      m_fileManager(std::move(fileManager))
{
}

// The openers still running are left to run on (one may be the file manager's window): only
// the watch on them ends.
FileManagerRevealer::~FileManagerRevealer() = default;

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
    const DetachedProgramStart start = startDetachedProgram(program, {folder});
    if (start.error != 0) {
        diagnosticLog(QStringLiteral("%1 did not start (%2)")
                          .arg(program, QString::fromLocal8Bit(std::strerror(start.error))));
        sayNotOpened(path);
        return;
    }
    ++m_opening;
    watchOpener(start.pid, path);
}

// Polled until it ends, so that it is reaped: often while an answer means it failed, then
// seldom.
void FileManagerRevealer::watchOpener(pid_t pid, const QString& path)
{
    auto* watch = new QTimer(&m_openers);
    watch->setInterval(kOpenerPollMs);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(watch, &QTimer::timeout, watch, [this, watch, pid, path, started] {
        const std::optional<int> status = detachedProgramEnded(pid);
        const bool answering = started->elapsed() < kOpenerAnswerMs;
        if (!status) {
            if (!answering && watch->interval() == kOpenerPollMs) {
                --m_opening;
                watch->setInterval(kLateOpenerPollMs);
            }
            return;
        }
        if (watch->interval() == kOpenerPollMs)
            --m_opening;
        if (*status != 0) {
            diagnosticLog(QStringLiteral("%1 could not open the folder (status %2)")
                              .arg(m_opener)
                              .arg(*status));
            if (answering)
                sayNotOpened(path);
        }
        watch->deleteLater();
    });
    watch->start();
}

void FileManagerRevealer::sayNotOpened(const QString& path)
{
    const QFileInfo item(path);
    QWidget* parent = QApplication::activeWindow();
    // Over the window, not over a sheet of it: a sheet can close by itself (the editor's export
    // progress does after its last message) and would take the alert with it.
    while (parent && parent->parentWidget())
        parent = parent->parentWidget()->window();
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
