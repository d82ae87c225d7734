#pragma once

#include "model/AnalysisSnapshot.h"
#include "model/Mark.h"
#include "model/ProductionItem.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// Which videos a production list plays, one key per video file: the file name without its
// extension, in lower case. Clips find their video through their mark's media (the
// production's per-media file names first, then the media items); a clip of an outside video
// names its file itself. Slides and clips whose mark is unknown add nothing.
QSet<QString> productionListVideoKeys(const ProductionList& list, const QList<Mark>& marks,
                                      const QMap<QString, QString>& mediaIdToFilename,
                                      const QList<Media>& mediaItems);

// The key of one video file name.
QString videoKey(const QString& fileName);

// A short text for a summary line: empty for no keys, the video's name for one, "N vídeos"
// for more.
QString videoKeysLabel(const QSet<QString>& keys);
