#include "app/HelpViews.h"

#include "app/ShellSymbols.h"
#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "platform/UrlOpener.h"
#include "storage/PersistenceManager.h"
#include "ui/FullscreenWorkspace.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiWidgets.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QVBoxLayout>

namespace {

const QString kSymbol = QStringLiteral("info.circle");

QWidget* makeSection(const QString& title, const QString& symbol, const QStringList& rows,
                     QWidget* extra, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    const double size = uiTextStylePixelSize(UiTextStyle::subheadline);
    auto* icon = new QLabel(section);
    icon->setPixmap(shellSymbolPixmap(symbol, int(size), uiColor(UiColor::secondary),
                                      section->devicePixelRatioF()));
    header->addWidget(icon);
    QFont titleFont = uiFont(UiTextStyle::subheadline);
    titleFont.setWeight(QFont::DemiBold);
    header->addWidget(makeStyledLabel(localizedAppString(title), titleFont,
                                      uiColor(UiColor::primary), false, section));
    header->addStretch(1);
    layout->addLayout(header);

    auto* box = new ModalCardFrame(10, section);
    box->setBackground(uiColor(UiColor::controlBackground));
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(12, 12, 12, 12);
    boxLayout->setSpacing(6);
    for (const QString& row : rows) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(makeStyledLabel(QStringLiteral("•"), uiFont(UiTextStyle::caption),
                                        uiColor(UiColor::tertiary), false, box),
                        0, Qt::AlignTop);
        auto* text = makeStyledLabel(QuillmereHelpSheet::rowText(row), uiFont(UiTextStyle::caption),
                                     uiColor(UiColor::secondary), true, box);
        text->setObjectName(QStringLiteral("helpRow"));
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(text, 1);
        boxLayout->addLayout(line);
    }
    if (extra) {
        extra->setParent(box);
        boxLayout->addSpacing(4);
        boxLayout->addWidget(extra, 0, Qt::AlignLeft);
    }
    layout->addWidget(box);
    return section;
}

} // namespace

HelpSupport& helpSupport()
{
    static HelpSupport support;
    return support;
}

// --- Sheet ---------------------------------------------------------------------------------------

QuillmereHelpSheet::QuillmereHelpSheet(QWidget* parent) : ModalSheet(parent)
{
    setObjectName(QStringLiteral("helpSheet"));
    setWindowTitle(localizedAppString(QStringLiteral("app.ayuda")));
    auto* body = new ModalSheetLayout(560, std::nullopt);
    body->addContent(
        new ModalHeader(QStringLiteral("app.ayuda"),
                        QStringLiteral("app.guia.rapida.para.empezar.con.quillmere.pro"), body));
    body->addContent(makeSection(QStringLiteral("app.primeros.pasos"),
                                 QStringLiteral("list.bullet"),
                                 {QStringLiteral("app.help.firstSteps.newAnalysis"),
                                  QStringLiteral("app.help.firstSteps.production"),
                                  QStringLiteral("app.help.firstSteps.playbook"),
                                  QStringLiteral("app.help.firstSteps.team")},
                                 nullptr, body));
    QString folder = helpSupport().analysisFolder;
    if (folder.isEmpty())
        folder =
            QDir(PersistenceManager::defaultDataRootPath()).filePath(QStringLiteral("Analisis"));
    const QString root = dataRootDisplayPath(folder, QDir::homePath());
    body->addContent(
        makeSection(QStringLiteral("app.donde.se.guardan.tus.archivos"), QStringLiteral("folder"),
                    {root + QStringLiteral("/Analisis"), root + QStringLiteral("/Produccion"),
                     root + QStringLiteral("/Botonera")},
                    nullptr, body));
    // Support is offered only where there is an address to write to.
    QStringList support{QStringLiteral("app.help.support.shortcuts"),
                        QStringLiteral("app.help.support.preferences")};
    QPushButton* mail = nullptr;
    const QString email = helpSupport().email;
    if (mailtoUrl(email).isValid()) {
        support << localizedAppFormat(QStringLiteral("app.help.support.contact"), {email});
        mail = new QPushButton(localizedAppString(QStringLiteral("app.enviar.email")));
        mail->setObjectName(QStringLiteral("helpMailButton"));
        applyButtonLook(mail, UiButtonLook::bordered);
        connect(mail, &QPushButton::clicked, this, [] { sendSupportMail(); });
    }
    body->addContent(makeSection(QStringLiteral("app.atajos.y.soporte"),
                                 QStringLiteral("questionmark.circle"), support, mail, body));
    ModalFooterConfig footer;
    footer.cancelTitle = QStringLiteral("app.cerrar");
    footer.onCancel = [this] { dismiss(); };
    footer.cancelOnlyTrailing = true;
    body->addContent(new ModalFooter(footer, body));

    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("helpScroll"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setWidget(body);
    scroller->setWidgetResizable(false);
    body->adjustSize();
    scroller->setFixedSize(body->width() + scroller->verticalScrollBar()->sizeHint().width(),
                           std::min(680, body->height()));
    layout()->addWidget(scroller);
}

QString QuillmereHelpSheet::dataRootDisplayPath(const QString& analysisFolder,
                                                const QString& homePath)
{
    QString root = QDir::cleanPath(analysisFolder + QStringLiteral("/.."));
    const QString home = QDir::cleanPath(homePath);
    if (!home.isEmpty() && home != QLatin1String("/"))
        root.replace(home, QStringLiteral("~"));
    return root;
}

QString QuillmereHelpSheet::rowText(const QString& text)
{
    for (const char* family : {"app.", "production.", "marking."})
        if (text.startsWith(QLatin1String(family)))
            return localizedAppString(text);
    return text;
}

void QuillmereHelpSheet::sendSupportMail()
{
    const QUrl url = mailtoUrl(helpSupport().email);
    if (url.isValid() && helpSupport().urlOpener)
        helpSupport().urlOpener->openUrl(url);
}

// --- Button --------------------------------------------------------------------------------------

QuillmereHelpButton::QuillmereHelpButton(bool usesBorderedStyle, bool overlayOnVideo,
                                         const QFont& iconFont, QWidget* parent)
    : QAbstractButton(parent), m_look(overlayOnVideo      ? Look::overlay
                                      : usesBorderedStyle ? Look::bordered
                                                          : Look::plain),
      m_iconFont(iconFont)
{
    setObjectName(QStringLiteral("helpButton"));
    const QString tip = localizedAppString(QStringLiteral("app.ayuda"));
    setToolTip(tip);
    setAccessibleName(tip);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, &QuillmereHelpButton::present);
}

void QuillmereHelpButton::present()
{
    if (m_sheet)
        return;
    m_sheet = new QuillmereHelpSheet(window());
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->present();
}

QSize QuillmereHelpButton::sizeHint() const
{
    switch (m_look) {
    case Look::overlay:
        return {12 + 12, 12 + 12};
    case Look::bordered:
        return {28 + 12, 28 + 6};
    case Look::plain:
        break;
    }
    const int side = QFontMetrics(m_iconFont).height();
    return {side, side};
}

void QuillmereHelpButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    switch (m_look) {
    case Look::overlay: {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, int(0.14 * 255)));
        painter.drawEllipse(area.adjusted(0.5, 0.5, -0.5, -0.5));
        paintShellSymbol(painter, area.adjusted(6, 6, -6, -6), kSymbol, Qt::white);
        break;
    }
    case Look::bordered: {
        QStyleOptionButton option;
        option.initFrom(this);
        option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        const QRectF icon(area.center().x() - 14, area.center().y() - 14, 28, 28);
        paintQuillmereWorkspaceHeaderIcon(painter, icon, kSymbol, uiColor(UiColor::primary));
        break;
    }
    case Look::plain: {
        const double side = std::min(area.width(), area.height());
        const QRectF icon(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
        paintShellSymbol(painter, icon, kSymbol,
                         isDown() ? uiColor(UiColor::primary) : uiColor(UiColor::secondary));
        break;
    }
    }
}
