#include "ui/KeyboardShortcutsPanel.h"

#include "platform/Localization.h"
#include "ui/FullscreenWorkspace.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

struct TableRow {
    const char* section;
    const char* keys;
    const char* action;
    const char* note;
};

// The command key of the original keyboard is Ctrl here.
QString shownKeys(const char* keys)
{
    return QString::fromUtf8(keys).replace(QChar(0x2318), QStringLiteral("Ctrl+"));
}

QList<QuillmereShortcutSection> buildSections(std::initializer_list<TableRow> table)
{
    QList<QuillmereShortcutSection> sections;
    for (const TableRow& row : table) {
        const QString title = QString::fromLatin1(row.section);
        auto section = std::find_if(sections.begin(), sections.end(),
                                    [&](const auto& s) { return s.title == title; });
        if (section == sections.end()) {
            sections.append({QUuid::createUuid(), title, {}});
            section = sections.end() - 1;
        }
        QuillmereShortcutRow entry{QUuid::createUuid(), shownKeys(row.keys),
                                   QString::fromLatin1(row.action), std::nullopt};
        if (row.note)
            entry.note = QString::fromLatin1(row.note);
        section->rows.append(entry);
    }
    return sections;
}

const QList<QuillmereShortcutSection>& productionTable()
{
    static const QList<QuillmereShortcutSection> sections = buildSections({
        {"app.clips", "G", "production.shortcuts.clip.anterior", nullptr},
        {"app.clips", "H", "production.shortcuts.clip.siguiente", nullptr},
        {"app.clips", "\u2191 \u2193", "production.shortcuts.seleccionar.fila",
         "production.shortcuts.fuera.tabla.enfocada"},
        {"app.clips", "Esc", "production.shortcuts.deseleccionar.todo", nullptr},
        {"app.clips", "production.shortcuts.tecla.supr", "production.shortcuts.eliminar.clip.seleccionado", nullptr},
        {"production.shortcuts.portapapeles", "\u2318C", "production.shortcuts.copiar.clip.o.lista",
         nullptr},
        {"production.shortcuts.portapapeles", "\u2318V",
         "production.shortcuts.pegar.debajo.seleccionado", nullptr},
        {"production.shortcuts.portapapeles", "\u2318Z", "production.shortcuts.deshacer", nullptr},
        {"production.shortcuts.visor", "?", "production.shortcuts.abrir.referencia", nullptr},
        {"production.shortcuts.visor", "Esc / \u2318W", "production.shortcuts.cerrar.visor",
         "production.shortcuts.pausa.con.visor.abierto"},
    });
    return sections;
}

const QList<QuillmereShortcutSection>& previewTable()
{
    static const QList<QuillmereShortcutSection> sections = buildSections({
        {"app.reproduccion", "production.shortcuts.teclas.espacio.k", "production.shortcuts.reproducir.pausar", nullptr},
        {"app.reproduccion", "J", "production.shortcuts.velocidad.atras", nullptr},
        {"app.reproduccion", "L", "production.shortcuts.velocidad.adelante", nullptr},
        {"app.reproduccion", "N / M", "production.shortcuts.frame.anterior.siguiente", nullptr},
        {"app.reproduccion", "\u2190 / \u2192", "production.shortcuts.retroceder.avanzar.5s",
         nullptr},
        {"app.clips", "G / H", "production.shortcuts.clip.anterior.siguiente", nullptr},
        {"app.clips", "\u2191 \u2193", "production.shortcuts.seleccionar.fila",
         "production.shortcuts.fuera.tabla.enfocada"},
        {"app.clips", "\u00d1", "production.shortcuts.editar.clip.portada.imagen", nullptr},
        {"app.clips", "production.shortcuts.tecla.supr", "production.shortcuts.eliminar.clip.seleccionado", nullptr},
        {"app.linea.de.tiempo", "I / O", "production.shortcuts.marcar.inicio.fin", nullptr},
        {"app.linea.de.tiempo", "production.shortcuts.tecla.arrastrar", "production.shortcuts.mover.cabeza.lectura", nullptr},
        {"app.linea.de.tiempo", "\u2014", "production.shortcuts.ampliar.clip.in.out", nullptr},
        {"production.shortcuts.general", "\u2318C / \u2318V",
         "production.shortcuts.copiar.pegar.clips", nullptr},
        {"production.shortcuts.general", "\u2318Z", "production.shortcuts.deshacer", nullptr},
        {"production.shortcuts.general", "Esc / \u2318W", "production.shortcuts.cerrar.visor",
         nullptr},
        {"production.shortcuts.general", "?", "production.shortcuts.mostrar.ocultar.atajos",
         nullptr},
    });
    return sections;
}

const QList<QuillmereShortcutSection>& projectionTable()
{
    static const QList<QuillmereShortcutSection> sections = buildSections({
        {"app.reproduccion", "production.shortcuts.teclas.espacio.k", "production.shortcuts.reproducir.pausar", nullptr},
        {"app.reproduccion", "J", "production.shortcuts.velocidad.atras", nullptr},
        {"app.reproduccion", "L", "production.shortcuts.velocidad.adelante", nullptr},
        {"app.reproduccion", "N / M", "production.shortcuts.frame.anterior.siguiente", nullptr},
        {"app.clips", "G / H", "production.shortcuts.clip.anterior.siguiente", nullptr},
        {"app.clips", "\u2191 \u2193", "production.shortcuts.clip.anterior.siguiente", nullptr},
        {"production.shortcuts.general", "?", "production.shortcuts.mostrar.ocultar.atajos",
         nullptr},
        {"production.shortcuts.general", "\u2014", "production.shortcuts.sin.edicion.in.out",
         nullptr},
    });
    return sections;
}

QWidget* rowWidget(const QuillmereShortcutRow& row, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // Keys named in words come in the interface's language; the others are shown as written.
    const QString shownKeys = isLocalizationKey(row.keys) ? localizedAppString(row.keys) : row.keys;
    auto* keys =
        makeStyledLabel(shownKeys, uiFont(UiTextStyle::caption, true), uiColor(UiColor::primary));
    keys->setObjectName(QStringLiteral("shortcutKeys"));
    keys->setFixedWidth(92);
    // Room above the line for accents that rise above the monospaced face ("Ñ").
    keys->setContentsMargins(0, 2, 0, 0);
    layout->addWidget(keys, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* action = makeStyledLabel(localizedAppString(row.action), uiFont(UiTextStyle::subheadline),
                                   uiColor(UiColor::primary), true);
    action->setObjectName(QStringLiteral("shortcutAction"));
    texts->addWidget(action);
    if (row.note) {
        auto* note = makeStyledLabel(localizedAppString(*row.note), uiFont(UiTextStyle::caption),
                                     uiColor(UiColor::secondary), true);
        note->setObjectName(QStringLiteral("shortcutNote"));
        texts->addWidget(note);
    }
    layout->addLayout(texts, 1);
    return widget;
}

} // namespace

const QList<QuillmereShortcutSection>& quillmereShortcutSections(QuillmereShortcutsSurface surface)
{
    switch (surface) {
    case QuillmereShortcutsSurface::production:
        return productionTable();
    case QuillmereShortcutsSurface::preview:
        return previewTable();
    case QuillmereShortcutsSurface::projection:
        return projectionTable();
    }
    return productionTable();
}

QString quillmereShortcutsPanelTitle(QuillmereShortcutsSurface surface)
{
    switch (surface) {
    case QuillmereShortcutsSurface::production:
        return QStringLiteral("production.atajos.produccion");
    case QuillmereShortcutsSurface::preview:
        return QStringLiteral("production.atajos.visor");
    case QuillmereShortcutsSurface::projection:
        return QStringLiteral("production.atajos.proyeccion");
    }
    return {};
}

QuillmereKeyboardShortcutsPanel::QuillmereKeyboardShortcutsPanel(QuillmereShortcutsSurface surface,
                                                                 QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("keyboardShortcutsPanel"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidgetResizable(true);
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto* title = makeStyledLabel(localizedAppString(quillmereShortcutsPanelTitle(surface)),
                                  uiFont(UiTextStyle::headline), uiColor(UiColor::primary));
    title->setObjectName(QStringLiteral("shortcutsTitle"));
    column->addWidget(title);
    for (const QuillmereShortcutSection& section : quillmereShortcutSections(surface)) {
        auto* block = new QVBoxLayout;
        block->setSpacing(8);
        QFont sectionFont = uiFont(UiTextStyle::subheadline);
        sectionFont.setWeight(QFont::DemiBold);
        auto* sectionTitle = makeStyledLabel(localizedAppString(section.title), sectionFont,
                                             uiColor(UiColor::secondary));
        sectionTitle->setObjectName(QStringLiteral("shortcutSection"));
        block->addWidget(sectionTitle);
        for (const QuillmereShortcutRow& row : section.rows)
            block->addWidget(rowWidget(row, content));
        column->addLayout(block);
    }
    column->addStretch(1);
    setWidget(content);
    setFixedWidth(340);
    setMaximumHeight(520);
}

QSize QuillmereKeyboardShortcutsPanel::sizeHint() const
{
    const int content = widget() ? widget()->sizeHint().height() : 0;
    return QSize(340, std::min(520, content + 2 * frameWidth()));
}

QuillmereKeyboardShortcutsButton::QuillmereKeyboardShortcutsButton(
    QuillmereShortcutsSurface surface, Style style, QWidget* parent)
    : QToolButton(parent), m_surface(surface), m_style(style)
{
    setObjectName(QStringLiteral("keyboardShortcutsButton"));
    setToolTip(localizedIfKey(QStringLiteral("app.atajos.de.teclado")));
    setAccessibleName(toolTip());
    if (style == Style::overlay) {
        setAutoRaise(true);
        setFixedSize(13 + 12, 13 + 12);
    } else {
        setFixedSize(28 + 8, 28 + 4);
    }
    connect(this, &QToolButton::clicked, this, [this] { setPresented(true); });
}

QuillmereKeyboardShortcutsButton::~QuillmereKeyboardShortcutsButton()
{
    // The popover is our child: left to QWidget's destructor it would report its closing to a
    // button that is no longer one.
    if (m_popover) {
        m_popover->disconnect(this);
        delete m_popover.data();
    }
}

void QuillmereKeyboardShortcutsButton::setPresented(bool presented)
{
    if (presented == m_presented)
        return;
    m_presented = presented;
    if (presented) {
        m_popover = new QFrame(this, Qt::Popup);
        m_popover->setObjectName(QStringLiteral("keyboardShortcutsPopover"));
        m_popover->setAttribute(Qt::WA_DeleteOnClose);
        m_popover->setFrameShape(QFrame::StyledPanel);
        auto* layout = new QVBoxLayout(m_popover);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QuillmereKeyboardShortcutsPanel(m_surface, m_popover));
        connect(m_popover, &QObject::destroyed, this, [this] {
            if (m_presented) {
                m_presented = false;
                emit presentedChanged(false);
            }
        });
        m_popover->adjustSize();
        // Under the button, kept on the button's screen.
        QPoint origin = mapToGlobal(QPoint(width() / 2 - m_popover->width() / 2, height() + 4));
        if (const QScreen* screen = this->screen()) {
            const QRect room = screen->availableGeometry();
            origin.setX(std::clamp(origin.x(), room.left(),
                                   std::max(room.left(), room.right() - m_popover->width())));
            if (origin.y() + m_popover->height() > room.bottom())
                origin.setY(mapToGlobal(QPoint(0, 0)).y() - m_popover->height() - 4);
        }
        m_popover->move(origin);
        m_popover->show();
    } else if (m_popover) {
        m_popover->close();
    }
    emit presentedChanged(presented);
}

void QuillmereKeyboardShortcutsButton::paintEvent(QPaintEvent* event)
{
    if (m_style == Style::bordered) {
        QToolButton::paintEvent(event);
        QPainter painter(this);
        paintQuillmereWorkspaceHeaderIcon(painter, QRectF(rect()),
                                          QStringLiteral("questionmark.circle"),
                                          palette().color(QPalette::ButtonText));
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(1, 1, 1, 0.14f));
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    uiPaintSymbol(painter, QRectF(rect()).adjusted(6, 6, -6, -6),
                  QStringLiteral("questionmark.circle"), Qt::white);
}
