#pragma once

#include <functional>
#include <utility>

// A value owned by someone else, handed to a view or controller as a getter and a setter: the
// view reads and writes the owner's own value, never a copy.
template <class T> struct UiBinding {
    std::function<T()> get;
    std::function<void(T)> set;

    explicit operator bool() const { return bool(get); }

    T value() const { return get ? get() : T{}; }
    void write(T newValue) const
    {
        if (set)
            set(std::move(newValue));
    }

    // A binding to a variable that outlives it.
    static UiBinding of(T& variable)
    {
        return {[&variable] { return variable; }, [&variable](T v) { variable = std::move(v); }};
    }
};
