#include "buttonpanel/ButtonLayoutModals.h"

#include "platform/Localization.h"
#include "platform/LocalizedFormat.h"
#include "storage/PersistenceManager.h"
#include "ui/ModalCards.h"
#include "ui/ModalSheetFrame.h"
#include "ui/UiStyle.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

ButtonLayoutPickerModal::ButtonLayoutPickerModal(PersistenceManager& store,
                                                 std::function<void(const QString&)> onSelect,
                                                 QWidget* parent)
    : ModalSheet(parent), m_store(store), m_onSelect(std::move(onSelect))
{
    setObjectName(QStringLiteral("buttonLayoutPickerModal"));
    auto* layout = new ModalSheetLayout(480, 360);
    layout->addContent(new ModalHeader(
        QStringLiteral("marking.abrir.botonera.guardada"),
        QStringLiteral("marking.elige.un.diseno.guardado.para.cargarlo.en.el.lie")));
    m_body = new QWidget(layout);
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    layout->addContent(m_body, 1);
    setSheetLayout(layout);
    rebuild();
}

void ButtonLayoutPickerModal::showEvent(QShowEvent* event)
{
    m_layouts = m_store.listButtonLayouts();
    if (!m_selectedLayout && !m_layouts.isEmpty())
        m_selectedLayout = m_layouts.first();
    rebuild();
    ModalSheet::showEvent(event);
}

void ButtonLayoutPickerModal::rebuild()
{
    auto* body = static_cast<QVBoxLayout*>(m_body->layout());
    while (QLayoutItem* item = body->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rows.clear();
    m_empty = nullptr;
    if (m_layouts.isEmpty()) {
        m_empty = makeStyledLabel(
            localizedAppString(QStringLiteral("marking.no.hay.botoneras.guardadas")),
            uiFont(UiTextStyle::subheadline), uiColor(UiColor::secondary), true, m_body);
        m_empty->setObjectName(QStringLiteral("noSavedLayoutsMessage"));
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setMinimumHeight(160);
        body->addWidget(m_empty);
    } else {
        auto* scroll = new QScrollArea(m_body);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setMaximumHeight(320);
        auto* list = new QWidget(scroll);
        auto* rows = new QVBoxLayout(list);
        rows->setSpacing(8);
        rows->setContentsMargins(0, 0, 0, 0);
        for (const QString& name : m_layouts) {
            // A layout name is shown as written, never looked up.
            auto* row = new ModalSelectableRow(
                name, std::nullopt, m_selectedLayout == name, [this, name] { selectLayout(name); },
                list);
            row->setObjectName(QStringLiteral("layoutRow:") + name);
            rows->addWidget(row);
            m_rows.append(row);
        }
        rows->addStretch();
        scroll->setWidget(list);
        body->addWidget(scroll);
    }
    ModalFooterConfig footer;
    footer.cancelTitle = QStringLiteral("marking.cancelar");
    footer.onCancel = [this] { dismiss(); };
    if (!m_layouts.isEmpty()) {
        footer.primaryTitle = QStringLiteral("marking.abrir");
        footer.primaryDisabled = !m_selectedLayout.has_value();
        footer.onPrimary = [this] { openSelected(); };
    }
    m_footer = new ModalFooter(std::move(footer), m_body);
    body->addWidget(m_footer);
}

void ButtonLayoutPickerModal::selectLayout(const QString& name)
{
    m_selectedLayout = name;
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setSelected(m_layouts.value(i) == name);
    m_footer->setPrimaryDisabled(false);
}

void ButtonLayoutPickerModal::openSelected()
{
    if (!m_selectedLayout)
        return;
    const QString name = *m_selectedLayout;
    if (m_onSelect)
        m_onSelect(name);
    dismiss();
}

ButtonLayoutUsePromptModal::ButtonLayoutUsePromptModal(const QString& layoutName,
                                                       std::function<void()> onUse,
                                                       std::function<void()> onSkip,
                                                       QWidget* parent)
    : ModalSheet(parent), m_onUse(std::move(onUse)), m_onSkip(std::move(onSkip))
{
    setObjectName(QStringLiteral("buttonLayoutUsePromptModal"));
    auto* layout = new ModalSheetLayout(400, std::nullopt);
    auto* content = new QWidget(layout);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->setAlignment(Qt::AlignTop);
    row->addWidget(new UiSymbolView(QStringLiteral("square.grid.3x3.fill"),
                                    uiColor(UiColor::accent),
                                    uiTextStylePixelSize(UiTextStyle::title2), 28, content),
                   0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(8);
    QFont title = uiFont(UiTextStyle::title3);
    title.setWeight(QFont::Bold);
    texts->addWidget(makeStyledLabel(localizedAppString(QStringLiteral("marking.usar.botonera")),
                                     title, uiColor(UiColor::primary), true, content));
    m_sentence = makeStyledLabel(sentenceText(layoutName), uiFont(UiTextStyle::subheadline),
                                 uiColor(UiColor::secondary), true, content);
    m_sentence->setObjectName(QStringLiteral("usePromptSentence"));
    texts->addWidget(m_sentence);
    row->addLayout(texts, 1);
    layout->addContent(content);

    ModalFooterConfig footer;
    footer.cancelTitle = QStringLiteral("app.cancelar");
    footer.onCancel = [this] { cancelFromKeyboard(); };
    footer.primaryTitle = QStringLiteral("marking.usar.proximo.analisis");
    footer.onPrimary = [this] {
        if (m_onUse)
            m_onUse();
        dismiss();
    };
    m_footer = new ModalFooter(std::move(footer), layout);
    layout->addContent(m_footer);
    setSheetLayout(layout);
}

QString ButtonLayoutUsePromptModal::sentenceText(const QString& layoutName)
{
    // Looked up by its Spanish text, which shows as written where no language has it.
    return formatLocalized(localizedAppString(QStringLiteral(
                               "«%@» se aplicará al crear un análisis nuevo. Si abres uno ya "
                               "guardado, se usará la botonera guardada en ese archivo.")),
                           {layoutName});
}

void ButtonLayoutUsePromptModal::cancelFromKeyboard()
{
    if (m_onSkip)
        m_onSkip();
    dismiss();
}
