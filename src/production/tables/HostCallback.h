#pragma once

#include <functional>
#include <utility>

// Calls one of the host's callbacks the way the production tables must: through a copy of it,
// with copies of its arguments. A host answers a report by handing the table new inputs at once
// (a store change reloads the screen inside the callback), which replaces the callbacks and the
// rows the table holds; the copies keep what the running callback captured, and what it was
// given, alive until it returns. An absent callback gives the result type's default.
template <typename Signature, typename... Args>
typename std::function<Signature>::result_type callHost(const std::function<Signature>& callback,
                                                        Args... args)
{
    using Result = typename std::function<Signature>::result_type;
    if (!callback)
        return Result();
    const std::function<Signature> held = callback;
    return held(std::move(args)...);
}
