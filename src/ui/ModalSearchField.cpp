#include "ui/ModalSearchField.h"

#include "ui/UiStyle.h"
#include "ui/UiSymbols.h"
#include "ui/UiText.h"
#include "ui/UiWidgets.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

ModalSearchField::ModalSearchField(const QString& placeholder, QWidget* parent) : QFrame(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    row->addWidget(new UiSymbolView(QStringLiteral("magnifyingglass"), uiColor(UiColor::secondary),
                                    13, 0, this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("modalSearchText"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(localizedIfKey(placeholder));
    m_field->setAccessibleName(m_field->placeholderText());
    QPalette clear = m_field->palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(clear);
    row->addWidget(m_field, 1);
    m_clear = new QToolButton(this);
    m_clear->setObjectName(QStringLiteral("modalSearchClear"));
    m_clear->setAutoRaise(true);
    m_clear->setIcon(QIcon(uiSymbolPixmap(QStringLiteral("xmark.circle.fill"), 14,
                                          uiColor(UiColor::secondary), devicePixelRatioF())));
    m_clear->setToolTip(localizedIfKey(QStringLiteral("app.limpiar.busqueda")));
    m_clear->setAccessibleName(m_clear->toolTip());
    m_clear->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    m_clear->setVisible(false);
    row->addWidget(m_clear);
    connect(m_clear, &QToolButton::clicked, this, [this] { m_field->clear(); });
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        emit textChanged(text);
    });
}

QString ModalSearchField::text() const
{
    return m_field->text();
}

void ModalSearchField::setText(const QString& text)
{
    m_field->setText(text);
}

void ModalSearchField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, uiColor(UiColor::controlBackground, palette()));
}
