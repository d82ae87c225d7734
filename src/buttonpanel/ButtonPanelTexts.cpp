#include "buttonpanel/ButtonPanelTexts.h"

#include "platform/Localization.h"

QString fillTextFormat(const QString& format, const QStringList& arguments)
{
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) != u'%' || i + 1 >= format.size()) {
            result += format.at(i);
            continue;
        }
        const QStringView rest = QStringView(format).mid(i + 1);
        qsizetype length = 0;
        if (rest.startsWith(u'@') || rest.startsWith(u'd'))
            length = 1;
        else if (rest.startsWith(QStringLiteral("lld")))
            length = 3;
        else if (rest.startsWith(u'%')) {
            result += u'%';
            ++i;
            continue;
        }
        if (length == 0) {
            result += format.at(i);
            continue;
        }
        result += next < arguments.size() ? arguments[next] : QString();
        ++next;
        i += length;
    }
    return result;
}

QString keyOrText(const QString& text)
{
    return isLocalizationKey(text) ? localizedAppString(text) : text;
}
