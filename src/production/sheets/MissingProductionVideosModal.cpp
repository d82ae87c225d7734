#include "production/sheets/MissingProductionVideosModal.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "ui/ModalSheetFrame.h"
#include "ui/ModalStates.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"
#include "ui/VideoFolderLookup.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDiskPollMs = 1000;

QColor readyGreen()
{
    return QColor(0x34, 0xC7, 0x59);
}

QFrame* makeDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: %1").arg(uiColor(UiColor::separator).name(QColor::HexArgb)));
    return line;
}

// Key, emphasised key and key run together as one paragraph.
QLabel* makeJoinedText(const char* before, const char* emphasised, const char* after,
                       const QFont& font, const QColor& color, QWidget* parent)
{
    const QString html = localizedAppString(before).toHtmlEscaped() + QStringLiteral("<b>") +
                         localizedAppString(emphasised).toHtmlEscaped() + QStringLiteral("</b>") +
                         localizedAppString(after).toHtmlEscaped();
    auto* label = makeStyledLabel(html, font, color, true, parent);
    label->setTextFormat(Qt::RichText);
    return label;
}

void defaultChooseVideo(QWidget* parent, const QString& expectedFilename,
                        std::function<void(std::optional<QString>)> done)
{
    auto* panel = new QFileDialog(parent, localizedAppString("app.localizar.video"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setMimeTypeFilters({QStringLiteral("video/mp4"), QStringLiteral("video/quicktime"),
                               QStringLiteral("video/x-matroska"), QStringLiteral("video/mpeg"),
                               QStringLiteral("application/octet-stream")});
    panel->setLabelText(QFileDialog::LookIn,
                        localizedAppFormat(QStringLiteral("app.localizar.video.mensaje"),
                                           {expectedFilename}));
    panel->setWindowModality(Qt::ApplicationModal);
    QObject::connect(panel, &QFileDialog::fileSelected, panel,
                     [done](const QString& path) { done(path); });
    panel->show();
}

void defaultChooseFolder(QWidget* parent, std::function<void(std::optional<QString>)> done)
{
    auto* panel = new QFileDialog(parent, localizedAppString("app.buscar.por.nombre.de.archivo"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setLabelText(QFileDialog::Accept, localizedAppString("app.usar.esta.carpeta"));
    panel->setWindowModality(Qt::ApplicationModal);
    QObject::connect(panel, &QFileDialog::fileSelected, panel,
                     [done](const QString& path) { done(path); });
    panel->show();
}

} // namespace

MissingProductionVideosModal::MissingProductionVideosModal(
    const QList<std::pair<QUuid, QString>>& missing,
    std::function<void(const Replacements&)> onApply, std::function<void()> onClose,
    QWidget* parent)
    : ModalCardFrame(14, parent), m_onApply(std::move(onApply)), m_onClose(std::move(onClose)),
      m_panels{defaultChooseVideo, defaultChooseFolder}
{
    setObjectName(QStringLiteral("missingVideosModal"));
    setBackground(uiColor(UiColor::windowBackground));
    setMinimumSize(700, 460);
    for (const auto& [id, name] : missing)
        m_rows.append({id, name, std::nullopt});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    if (m_rows.isEmpty()) {
        auto* none =
            makeStyledLabel(localizedAppString("app.no.hay.archivos.pendientes.de.vincular"),
                            uiFont(UiTextStyle::body), uiColor(UiColor::secondary), true, this);
        none->setAlignment(Qt::AlignCenter);
        layout->addWidget(none, 1);
    } else {
        layout->addWidget(makeDivider(this));
        layout->addWidget(makeTable(), 1);
    }
    layout->addWidget(makeDivider(this));
    layout->addWidget(makeFooter());
    // A file that appears or goes away while the card is open changes its row.
    m_diskPoll.setInterval(kDiskPollMs);
    connect(&m_diskPoll, &QTimer::timeout, this, &MissingProductionVideosModal::refresh);
    if (!m_rows.isEmpty())
        m_diskPoll.start();
    refresh();
}

QWidget* MissingProductionVideosModal::makeHeader()
{
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);
    column->addWidget(new UiSymbolView(QStringLiteral("exclamationmark.triangle.fill"),
                                       uiSystemOrange(), 34, 0, header),
                      0, Qt::AlignHCenter);
    QFont titleFont = uiFont(UiTextStyle::title2);
    titleFont.setWeight(QFont::Bold);
    auto* title = makeStyledLabel(localizedAppString("app.archivos.de.video.no.encontrados"),
                                  titleFont, uiColor(UiColor::primary), true, header);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* box = new ModalCardFrame(8, header);
    box->setBackground(uiColorWithOpacity(uiColor(UiColor::secondary), 0.08));
    auto* explain = new QVBoxLayout(box);
    explain->setContentsMargins(12, 10, 12, 10);
    explain->setSpacing(6);
    explain->addWidget(makeJoinedText("app.cada.video.puede.estar.en.otra.carpeta.pulsa",
                                      "app.localizar",
                                      "app.en.la.fila.y.elige.el.archivo.el.nombre.no.tiene.q",
                                      uiFont(UiTextStyle::body), uiColor(UiColor::primary), box));
    explain->addWidget(makeJoinedText("app.si.varios.archivos.de.la.lista.comparten.nombre.y.",
                                      "app.buscar.por.nombre.en.carpeta",
                                      "app.puede.enlazarlos.de.una.vez",
                                      uiFont(UiTextStyle::caption), uiColor(UiColor::secondary),
                                      box));
    column->addWidget(box);
    return header;
}

QWidget* MissingProductionVideosModal::makeTable()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("missingVideosRows"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 12, 20, 12);
    column->setSpacing(8);
    QFont headline = uiFont(UiTextStyle::headline);
    headline.setWeight(QFont::DemiBold);
    column->addWidget(makeStyledLabel(localizedAppString("app.archivos"), headline,
                                      uiColor(UiColor::primary), false, content));
    auto* head = new ModalCardFrame(6, content);
    head->setBackground(uiColorWithOpacity(uiColor(UiColor::controlBackground), 0.45));
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(10, 4, 10, 4);
    headRow->setSpacing(10);
    QFont caption = uiFont(UiTextStyle::caption);
    caption.setWeight(QFont::DemiBold);
    const auto headLabel = [&](const char* key, int width) {
        auto* label = makeStyledLabel(key ? localizedAppString(key) : QString(), caption,
                                      uiColor(UiColor::secondary), false, head);
        if (width > 0)
            label->setFixedWidth(width);
        return label;
    };
    headRow->addWidget(headLabel("app.nombre.en.la.produccion", 0), 1);
    headRow->addWidget(headLabel("app.archivo.elegido", 260));
    headRow->addWidget(headLabel("app.estado", 110));
    headRow->addWidget(headLabel(nullptr, 108));
    column->addWidget(head);
    for (int i = 0; i < m_rows.size(); ++i)
        column->addWidget(makeRow(i));
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

QWidget* MissingProductionVideosModal::makeRow(int index)
{
    const RowState& state = m_rows[index];
    auto* box = new ModalCardFrame(8, this);
    box->setObjectName(QStringLiteral("missingVideoRow"));
    box->setOutline(uiColorWithOpacity(uiColor(UiColor::secondary), 0.14));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    RowView view;
    view.box = box;
    view.symbol = new UiSymbolView(QStringLiteral("questionmark.circle"), uiSystemOrange(), 16, 26, box);
    row->addWidget(view.symbol);
    QFont nameFont = uiFont(UiTextStyle::body);
    nameFont.setWeight(QFont::DemiBold);
    auto* name = makeStyledLabel(state.expectedFilename, nameFont, uiColor(UiColor::primary), true,
                                 box);
    name->setToolTip(state.expectedFilename);
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    row->addWidget(name, 1);
    view.chosen = makeStyledLabel(QString(), uiFont(UiTextStyle::caption),
                                  uiColor(UiColor::tertiary), true, box);
    view.chosen->setObjectName(QStringLiteral("missingVideoChosen"));
    view.chosen->setMaximumWidth(260);
    view.chosen->setMinimumWidth(260);
    row->addWidget(view.chosen);
    QFont statusFont = uiFont(UiTextStyle::caption);
    statusFont.setWeight(QFont::DemiBold);
    view.status = makeStyledLabel(QString(), statusFont, uiSystemOrange(), false, box);
    view.status->setObjectName(QStringLiteral("missingVideoStatus"));
    view.status->setFixedWidth(110);
    row->addWidget(view.status);
    auto* locate = new QPushButton(localizedAppString("app.localizar"), box);
    locate->setObjectName(QStringLiteral("missingVideoLocate"));
    applyButtonLook(locate, UiButtonLook::prominent);
    const QUuid id = state.id;
    connect(locate, &QPushButton::clicked, this, [this, id] { locateVideo(id); });
    auto* action = new QWidget(box);
    action->setFixedWidth(108);
    auto* actionLayout = new QHBoxLayout(action);
    actionLayout->setContentsMargins(0, 0, 0, 0);
    actionLayout->addStretch(1);
    actionLayout->addWidget(locate);
    row->addWidget(action);
    m_rowViews.append(view);
    return box;
}

QWidget* MissingProductionVideosModal::makeFooter()
{
    auto* footer = new QWidget(this);
    auto* column = new QVBoxLayout(footer);
    column->setContentsMargins(24, 12, 24, 16);
    column->setSpacing(10);
    auto* line = new QHBoxLayout();
    line->setSpacing(6);
    m_progressSymbol = new UiSymbolView(QStringLiteral("ellipsis.circle"), uiColor(UiColor::secondary),
                                        14, 0, footer);
    QFont progressFont = uiFont(UiTextStyle::subheadline);
    progressFont.setWeight(QFont::Medium);
    m_progress = makeStyledLabel(QString(), progressFont, uiColor(UiColor::primary), false, footer);
    m_progress->setObjectName(QStringLiteral("missingVideosProgress"));
    line->addWidget(m_progressSymbol);
    line->addWidget(m_progress);
    line->addStretch(1);
    // While a folder is searched: a spinner and the way to stop it.
    m_searching = new QWidget(footer);
    auto* searching = new QHBoxLayout(m_searching);
    searching->setContentsMargins(0, 0, 0, 0);
    searching->addWidget(new BusySpinner(16, m_searching));
    auto* stop = new QPushButton(localizedAppString("app.cancelar"), m_searching);
    stop->setObjectName(QStringLiteral("missingVideosStopSearch"));
    applyButtonLook(stop, UiButtonLook::bordered);
    connect(stop, &QPushButton::clicked, this, [this] { cancelSearch(); });
    searching->addWidget(stop);
    m_searching->hide();
    line->addWidget(m_searching);
    column->addLayout(line);
    ModalFooterConfig config;
    config.onCancel = [this] { cancel(); };
    if (!m_rows.isEmpty())
        config.secondaryButtons = {{QStringLiteral("app.buscar.por.nombre.en.carpeta"),
                                    [this] { searchFolderByName(); }}};
    config.primaryTitle = QStringLiteral("app.aplicar");
    config.onPrimary = [this] { applyRelinks(); };
    m_footer = new ModalFooter(config, footer);
    column->addWidget(m_footer);
    return footer;
}

bool MissingProductionVideosModal::isReady(const RowState& row)
{
    return row.chosenPath && !row.chosenPath->isEmpty() && QFileInfo::exists(*row.chosenPath);
}

int MissingProductionVideosModal::readyCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), &isReady));
}

QString MissingProductionVideosModal::chosenFileLabel(const std::optional<QString>& chosenPath)
{
    if (!chosenPath || chosenPath->isEmpty())
        return localizedAppString("app.sin.archivo.elegido");
    const QFileInfo info(*chosenPath);
    const QString folder = QFileInfo(info.path()).fileName();
    if (folder.isEmpty() || folder == u"/")
        return info.fileName();
    return info.fileName() + QStringLiteral("  ·  …/") + folder;
}

void MissingProductionVideosModal::locateVideo(const QUuid& id)
{
    const auto it = std::find_if(m_rows.begin(), m_rows.end(),
                                 [&](const RowState& row) { return row.id == id; });
    if (it == m_rows.end() || !m_panels.chooseVideo)
        return;
    QPointer<MissingProductionVideosModal> self(this);
    m_panels.chooseVideo(this, it->expectedFilename, [self, id](std::optional<QString> path) {
        if (self && path && !path->isEmpty())
            self->setChosenPath(id, *path);
    });
}

void MissingProductionVideosModal::setChosenPath(const QUuid& id, const QString& path)
{
    for (RowState& row : m_rows) {
        if (row.id == id) {
            row.chosenPath = path;
            break;
        }
    }
    refresh();
}

void MissingProductionVideosModal::searchFolderByName()
{
    if (!m_panels.chooseFolder || m_rows.isEmpty())
        return;
    QPointer<MissingProductionVideosModal> self(this);
    m_panels.chooseFolder(this, [self](std::optional<QString> folder) {
        if (self && folder && !folder->isEmpty())
            self->searchFolder(*folder);
    });
}

void MissingProductionVideosModal::searchFolder(const QString& folder)
{
    QMap<QString, QString> request;
    for (const RowState& row : m_rows) {
        const QString key = row.id.toString(QUuid::WithoutBraces).toUpper();
        request.insert(key, row.expectedFilename);
        request.insert(key.toLower(), row.expectedFilename);
    }
    m_search.start<QMap<QString, QString>>(
        this,
        [request, folder](const std::atomic_bool& cancelled) {
            return indexVideoFiles(request, folder, &cancelled);
        },
        [this](QMap<QString, QString> found) {
            applySearchResult(found);
            refresh();
            emit searchFinished();
        });
    refresh();
}

void MissingProductionVideosModal::applySearchResult(const QMap<QString, QString>& found)
{
    for (RowState& row : m_rows) {
        const QString key = row.id.toString(QUuid::WithoutBraces).toUpper();
        auto hit = found.constFind(key);
        if (hit == found.constEnd())
            hit = found.constFind(key.toLower());
        if (hit != found.constEnd())
            row.chosenPath = hit.value();
    }
}

void MissingProductionVideosModal::cancelSearch()
{
    m_search.cancel();
    refresh();
}

void MissingProductionVideosModal::applyRelinks()
{
    Replacements ready;
    for (const RowState& row : m_rows) {
        if (!isReady(row))
            continue;
        const auto same = std::find_if(ready.begin(), ready.end(),
                                       [&](const auto& entry) { return entry.first == row.id; });
        if (same != ready.end())
            same->second = *row.chosenPath;
        else
            ready.append({row.id, *row.chosenPath});
    }
    if (ready.isEmpty())
        return;
    m_search.cancel();
    m_diskPoll.stop();
    const auto onApply = m_onApply;
    const auto onClose = m_onClose;
    if (onApply)
        onApply(ready);
    if (onClose)
        onClose();
}

void MissingProductionVideosModal::cancel()
{
    m_search.cancel();
    m_diskPoll.stop();
    const auto onClose = m_onClose;
    if (onClose)
        onClose();
}

void MissingProductionVideosModal::refresh()
{
    int ready = 0;
    for (int i = 0; i < m_rows.size() && i < m_rowViews.size(); ++i) {
        const RowState& state = m_rows[i];
        const RowView& view = m_rowViews[i];
        const bool isRowReady = isReady(state);
        ready += isRowReady ? 1 : 0;
        view.symbol->setSymbol(isRowReady ? QStringLiteral("checkmark.circle.fill")
                                          : QStringLiteral("questionmark.circle"));
        view.symbol->setColor(isRowReady ? readyGreen()
                                         : uiColorWithOpacity(uiSystemOrange(), 0.85));
        view.chosen->setText(chosenFileLabel(state.chosenPath));
        uiApplyTextColor(view.chosen, uiColor(state.chosenPath ? UiColor::secondary
                                                                : UiColor::tertiary));
        view.status->setText(localizedAppString(isRowReady ? "app.listo.encontrado" : "app.no.encontrado"));
        uiApplyTextColor(view.status, isRowReady ? readyGreen() : uiSystemOrange());
        auto* box = static_cast<ModalCardFrame*>(view.box);
        box->setBackground(isRowReady ? uiColorWithOpacity(readyGreen(), 0.07)
                                      : uiColorWithOpacity(QColor(0x0A, 0x84, 0xFF), 0.06));
        box->update();
    }
    const bool any = !m_rows.isEmpty();
    m_progressSymbol->setVisible(any);
    m_progress->setVisible(any);
    if (any) {
        const bool all = ready == m_rows.size();
        m_progressSymbol->setSymbol(all ? QStringLiteral("checkmark.circle.fill")
                                        : QStringLiteral("ellipsis.circle"));
        m_progressSymbol->setColor(all ? readyGreen() : uiColor(UiColor::secondary));
        m_progress->setText(all ? localizedAppString("app.todos.los.videos.listos")
                                : localizedAppFormat(QStringLiteral("app.listos.n.de.m"),
                                                     {qint64(ready), qint64(m_rows.size())}));
        uiApplyTextColor(m_progress, all ? readyGreen() : uiColor(UiColor::primary));
    }
    m_searching->setVisible(m_search.isRunning());
    m_footer->setPrimaryDisabled(ready == 0);
}
