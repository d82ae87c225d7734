#pragma once

#include <QString>
#include <QStringList>

// Naming rules of production files shared by the naming, loading and summary code.

// Removes one trailing "_actions" or, failing that, "_players" (case-sensitive).
QString removingLegacySuffix(const QString& text);
bool hasLegacySuffix(const QString& text);
// The stem of the path ends with a legacy suffix.
bool isLegacyNamedPath(const QString& path);
// The extension, lower-cased, is "pr".
bool isProductionPath(const QString& path);
// The name less extension, sanitised, with one legacy suffix removed; may be empty.
QString productionBaseName(const QString& name);
// n.pr, n_actions.pr, n_players.pr.
QStringList productionCandidateFileNames(const QString& stem);
