#pragma once

#include <QList>
#include <QUuid>

// Helpers of the step operations: lookup by id, clamping to the court, the token clearance.

inline constexpr double kTokenClearance = 0.07090909090909092;

// 0 for values at or below 0 (and not-a-number), 1 above 1.
inline double unitClamp(double v)
{
    if (!(v > 0))
        return 0;
    return v > 1 ? 1 : v;
}

template <class Element> Element* firstWithId(QList<Element>& elements, const QUuid& id)
{
    for (Element& element : elements) {
        if (element.id == id)
            return &element;
    }
    return nullptr;
}

template <class Element> const Element* firstWithId(const QList<Element>& elements, const QUuid& id)
{
    for (const Element& element : elements) {
        if (element.id == id)
            return &element;
    }
    return nullptr;
}
