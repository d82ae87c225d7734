#pragma once

#include "diagram/mode/PlayDiagramExportConfiguration.h"

// The PDF export's settings under the short name the PDF tests write their cases with.
using Settings = PlayDiagramPDFExportSettings;
