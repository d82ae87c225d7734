#include "production/EditItemCategoryModal.h"

#include "platform/LocalizedFormat.h"
#include "platform/Localization.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* caption(const char* key, QWidget* parent)
{
    return makeStyledLabel(localizedAppString(key), uiFont(UiTextStyle::subheadline),
                           uiColor(UiColor::secondary), false, parent);
}

} // namespace

EditItemCategoryModal::EditItemCategoryModal(Inputs inputs, QWidget* parent)
    : ModalSheet(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("editItemCategoryModal"));
    const bool bulk = m_inputs.isBulkEdit;
    const QString title = bulk ? localizedAppFormat(QStringLiteral("production.editar.n.clips"),
                                                    {qint64(m_inputs.itemCount)})
                               : localizedAppString("production.editar.clip");
    const QString subtitle =
        bulk ? localizedAppFormat(QStringLiteral("production.nombre.se.aplicara.n.clips"),
                                  {qint64(m_inputs.itemCount)})
             : localizedAppString("production.cambios.solo.en.esta.lista");
    setWindowTitle(title);
    auto* body = new ModalSheetLayout(400, std::nullopt, this);
    body->addContent(new ModalHeader(title, subtitle, body));
    body->addContent(buildFields(body));
    if (m_inputs.showsDetailedEditEntry && m_inputs.onOpenDetailedEdit)
        body->addContent(buildEffectsRow(body));
    ModalFooterConfig footer;
    footer.onCancel = [this] { cancel(); };
    footer.primaryTitle = QStringLiteral("production.guardar");
    footer.onPrimary = [this] { confirm(); };
    auto* row = new ModalFooter(footer, body);
    m_save = row->primaryButton();
    body->addContent(row);
    if (!bulk && (m_inputs.onNavigatePrevious || m_inputs.onNavigateNext) && m_inputs.indexLabel)
        body->addContent(buildNavigationRow(body));
    setSheetLayout(body);
    focusAfterShowing(m_name);
}

QWidget* EditItemCategoryModal::buildFields(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(caption("production.renombrar", section));
    auto* card = new ModalCardFrame(8, section);
    card->setBackground(uiColor(UiColor::controlBackground));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(12, 10, 12, 12);
    cardColumn->setSpacing(6);
    column->addWidget(card);
    const auto field = [this, card, cardColumn](const char* label, const char* placeholder,
                                                const QString& value, const char* name) {
        cardColumn->addWidget(caption(label, card));
        auto* edit = new QLineEdit(value, card);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(localizedAppString(placeholder));
        edit->setAccessibleName(
            localizedAppString(label)); // the caption above it, for a screen reader
        connect(edit, &QLineEdit::returnPressed, this, [this] { confirm(); });
        cardColumn->addWidget(edit);
        return edit;
    };
    m_name = field("production.nombre.en.la.lista", "production.nombre.del.clip",
                   m_inputs.currentCategoryName, "nameField");
    if (!m_inputs.isBulkEdit)
        m_note = field("production.nota", "production.nota.del.clip", m_inputs.currentNote,
                       "noteField");
    return section;
}

QWidget* EditItemCategoryModal::buildEffectsRow(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(caption("production.efectos", section));
    m_effects = new QPushButton(section);
    m_effects->setObjectName(QStringLiteral("effectsRow"));
    m_effects->setFlat(true);
    const bool has = m_inputs.hasDetailedEdit;
    m_effects->setIcon(uiSymbolIcon(has ? QStringLiteral("film.stack.fill")
                                        : QStringLiteral("film.stack")));
    m_effects->setText(localizedAppString("production.camara.lenta.y.freeze") + QLatin1Char('\n') +
                       (has ? localizedAppString("production.este.clip.tiene.efectos.configurados")
                            : localizedAppString("production.abrir.el.editor.de.efectos")));
    m_effects->setStyleSheet(QStringLiteral("text-align: left; padding: 6px;"));
    connect(m_effects, &QPushButton::clicked, this, [this] { openDetailedEdit(); });
    column->addWidget(m_effects);
    return section;
}

QWidget* EditItemCategoryModal::buildNavigationRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_previous = new QPushButton(localizedAppString("production.anterior"), row);
    m_previous->setObjectName(QStringLiteral("previousButton"));
    m_previous->setFlat(true);
    m_previous->setToolTip(localizedAppString("production.clip.anterior"));
    m_previous->setEnabled(m_inputs.canGoPrevious);
    connect(m_previous, &QPushButton::clicked, this, [this] { navigatePrevious(); });
    m_index = makeStyledLabel(localizedIfKey(*m_inputs.indexLabel), uiFont(UiTextStyle::caption),
                              uiColor(UiColor::tertiary), false, row);
    m_index->setObjectName(QStringLiteral("indexLabel"));
    m_next = new QPushButton(localizedAppString("production.siguiente"), row);
    m_next->setObjectName(QStringLiteral("nextButton"));
    m_next->setFlat(true);
    m_next->setToolTip(localizedAppString("production.clip.siguiente"));
    m_next->setEnabled(m_inputs.canGoNext);
    connect(m_next, &QPushButton::clicked, this, [this] { navigateNext(); });
    layout->addWidget(m_previous);
    layout->addStretch(1);
    layout->addWidget(m_index);
    layout->addStretch(1);
    layout->addWidget(m_next);
    return row;
}

QString EditItemCategoryModal::noteText() const
{
    return m_note ? m_note->text() : m_inputs.currentNote;
}

void EditItemCategoryModal::confirm()
{
    const auto callback = m_inputs.onConfirm;
    if (callback)
        callback(m_name->text(), noteText());
}

void EditItemCategoryModal::cancel()
{
    const auto callback = m_inputs.onCancel;
    if (callback)
        callback();
}

void EditItemCategoryModal::navigatePrevious()
{
    const auto callback = m_inputs.onNavigatePrevious;
    if (callback && m_inputs.canGoPrevious)
        callback(m_name->text(), noteText());
}

void EditItemCategoryModal::navigateNext()
{
    const auto callback = m_inputs.onNavigateNext;
    if (callback && m_inputs.canGoNext)
        callback(m_name->text(), noteText());
}

void EditItemCategoryModal::openDetailedEdit()
{
    const auto callback = m_inputs.onOpenDetailedEdit;
    if (callback)
        callback(m_name->text(), noteText());
}
