#pragma once

#include <QString>

// The sentence that only `kept` of the `asked` lists can go, in its singular when one is kept.
// Some list is always kept: a package of none is no package.
QString onlySomeListsText(qsizetype kept, qsizetype asked, const char* formatKey,
                          const char* singularKey);
