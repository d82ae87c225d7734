#pragma once

#include "model/Play.h"
#include "model/PlaybookDocument.h"
#include "model/ProductionItem.h"

#include <optional>
#include <utility>

class PersistenceManager;

// What slides show and how long they last, shared by the slide views, the projection and the
// export so that all treat a slide alike.

using DiagramSlideContent = std::pair<PlaybookDocument, Play>;

// The playbook and play of a diagram item through the store (its playbook first, then every
// playbook file); nothing for other kinds, missing ids or a play no playbook holds. Main thread.
std::optional<DiagramSlideContent> loadDiagramSlideContent(const ProductionItem& item,
                                                           PersistenceManager& store);

constexpr double kDiagramSlideNormalSpeed = 0.375;

// Seconds of one step-to-step transition: 0.65 / min(speed, 0.75) from 0.1875 up, else (a speed
// that is not a number too) 0.65 / 0.1875.
double diagramSlideTransitionSeconds(double speed);

// The nominal length of an animated diagram slide: 3000 with fewer than two steps, else the
// transitions' length rounded to whole milliseconds (halves away from zero).
int animatedDiagramSlideDurationMs(const Play& play, double speed);

// The step a still diagram slide shows: the index held to the play's steps (absent or negative
// is the first), an empty step for a play without steps.
PlayStep diagramSlideStillStep(const Play& play, std::optional<qint64> stepIndex);
