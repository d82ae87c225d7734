#include "transfer/TransferTexts.h"

#include "platform/LocalizedFormat.h"

QString onlySomeListsText(qsizetype kept, qsizetype asked, const char* formatKey,
                          const char* singularKey)
{
    // Two counts: the format's own choice of its singular takes one.
    return localizedAppFormat(QString::fromLatin1(kept == 1 ? singularKey : formatKey),
                              {qint64(kept), qint64(asked)});
}
