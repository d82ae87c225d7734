#include "model/DecodingError.h"

DecodingError::DecodingError(Kind kind, QString codingPath, QString debugDescription)
    : std::runtime_error("decoding error"),
      m_kind(kind),
      m_codingPath(std::move(codingPath)),
      m_debugDescription(std::move(debugDescription))
{
    refreshWhat();
}

void DecodingError::prependPath(const QString& component)
{
    if (component.isEmpty())
        return;
    if (m_codingPath.isEmpty())
        m_codingPath = component;
    else if (m_codingPath.startsWith(u'['))
        m_codingPath = component + m_codingPath;
    else
        m_codingPath = component + u'.' + m_codingPath;
    refreshWhat();
}

QString DecodingError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::keyNotFound: return QStringLiteral("keyNotFound");
    case Kind::valueNotFound: return QStringLiteral("valueNotFound");
    case Kind::typeMismatch: return QStringLiteral("typeMismatch");
    case Kind::dataCorrupted: return QStringLiteral("dataCorrupted");
    }
    return {};
}

void DecodingError::refreshWhat()
{
    m_what = QStringLiteral("%1 at \"%2\": %3")
                 .arg(kindName(m_kind), m_codingPath, m_debugDescription)
                 .toStdString();
}

EncodingError::EncodingError(QString codingPath, const QString& description)
    : std::runtime_error(QStringLiteral("%1: %2").arg(codingPath, description).toStdString()),
      m_codingPath(std::move(codingPath))
{
}
