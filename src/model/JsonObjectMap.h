#pragma once

// The object type of Json. Keys stay in insertion order, as in nlohmann's ordered_map, so that
// writers keep their declaration order. Unlike ordered_map, an object of more than a few keys
// keeps a hash index of its positions: the parser looks every key up before it inserts it, and a
// linear search there made reading an object of n keys cost n² (a damaged or hostile file of
// 128,000 keys took minutes).
//
// Only the members that basic_json uses are offered; the vector underneath is private so that
// nothing can change it past the index.

#include <QByteArrayView>
#include <QHashFunctions>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

template <class Key, class T, class IgnoredLess = std::less<Key>,
          class Allocator = std::allocator<std::pair<const Key, T>>>
class JsonObjectMap : private std::vector<std::pair<const Key, T>, Allocator> {
    using Container = std::vector<std::pair<const Key, T>, Allocator>;

    // Keys that can be looked up: the key type itself and anything that compares with it
    // (text literals, string views).
    template <class K>
    static constexpr bool isLookupKey =
        !std::is_convertible_v<K, typename Container::const_iterator> &&
        !std::is_convertible_v<K, typename Container::iterator> &&
        requires(const Key& stored, const K& key)
    {
        {
            stored == key
            } -> std::convertible_to<bool>;
    };

public:
    using key_type = Key;
    using mapped_type = T;
    using value_type = typename Container::value_type;
    using size_type = typename Container::size_type;
    using difference_type = typename Container::difference_type;
    using allocator_type = typename Container::allocator_type;
    using reference = typename Container::reference;
    using const_reference = typename Container::const_reference;
    using pointer = typename Container::pointer;
    using const_pointer = typename Container::const_pointer;
    using iterator = typename Container::iterator;
    using const_iterator = typename Container::const_iterator;
    using reverse_iterator = typename Container::reverse_iterator;
    using const_reverse_iterator = typename Container::const_reverse_iterator;
    using key_compare = std::equal_to<>;

    // Objects up to this size are searched one key after another, which is faster than hashing.
    static constexpr size_type kIndexedFromSize = 32;

    JsonObjectMap() = default;
    explicit JsonObjectMap(const Allocator& allocator) : Container(allocator) {}
    template <class It>
    JsonObjectMap(It first, It last, const Allocator& allocator = Allocator())
        : Container(allocator)
    {
        insert(first, last);
    }
    JsonObjectMap(std::initializer_list<value_type> init, const Allocator& allocator = Allocator())
        : JsonObjectMap(init.begin(), init.end(), allocator)
    {
    }
    JsonObjectMap(const JsonObjectMap&) = default;
    JsonObjectMap& operator=(const JsonObjectMap&) = default;
    JsonObjectMap(JsonObjectMap&& other) noexcept
        : Container(std::move(other.elements())), m_slots(std::move(other.m_slots))
    {
        other.clear();
    }
    JsonObjectMap& operator=(JsonObjectMap&& other) noexcept
    {
        if (this != &other) {
            elements() = std::move(other.elements());
            m_slots = std::move(other.m_slots);
            other.clear();
        }
        return *this;
    }
    ~JsonObjectMap() = default;

    using Container::begin;
    using Container::cbegin;
    using Container::cend;
    using Container::crbegin;
    using Container::crend;
    using Container::empty;
    using Container::end;
    using Container::get_allocator;
    using Container::max_size;
    using Container::rbegin;
    using Container::rend;
    using Container::size;

    // --- Lookup --------------------------------------------------------------------------

    template <class K>
    requires isLookupKey<K> iterator find(const K& key)
    {
        return begin() + difference_type(positionOf(key));
    }
    template <class K>
    requires isLookupKey<K> const_iterator find(const K& key)
    const { return begin() + difference_type(positionOf(key)); }
    template <class K>
    requires isLookupKey<K> size_type count(const K& key)
    const { return positionOf(key) < size() ? 1 : 0; }
    template <class K>
    requires isLookupKey<K> T& at(const K& key)
    {
        const size_type position = positionOf(key);
        if (position == size())
            throw std::out_of_range("key not found");
        return elements()[position].second;
    }
    template <class K>
    requires isLookupKey<K>
    const T& at(const K& key) const
    {
        const size_type position = positionOf(key);
        if (position == size())
            throw std::out_of_range("key not found");
        return elements()[position].second;
    }
    template <class K>
    requires isLookupKey<K> T& operator[](K&& key)
    {
        return emplace(std::forward<K>(key), T{}).first->second;
    }
    template <class K>
    requires isLookupKey<K>
    const T& operator[](const K& key) const { return at(key); }

    // --- Insertion: an existing key keeps its place and its value -----------------------

    template <class K>
    requires isLookupKey<std::remove_cvref_t<K>> std::pair<iterator, bool> emplace(K&& key,
                                                                                   T&& value)
    {
        const size_type position = positionOf(key);
        if (position < size())
            return {begin() + difference_type(position), false};
        reserveForOneMore();
        elements().emplace_back(std::forward<K>(key), std::move(value));
        indexLast();
        return {std::prev(end()), true};
    }
    std::pair<iterator, bool> insert(const value_type& value)
    {
        const size_type position = positionOf(value.first);
        if (position < size())
            return {begin() + difference_type(position), false};
        reserveForOneMore();
        elements().push_back(value);
        indexLast();
        return {std::prev(end()), true};
    }
    std::pair<iterator, bool> insert(value_type&& value)
    {
        return emplace(value.first, std::move(value.second));
    }
    template <class InputIt>
    requires std::input_iterator<InputIt>
    void insert(InputIt first, InputIt last)
    {
        for (; first != last; ++first)
            insert(*first);
    }

    // --- Removal ---------------------------------------------------------------------------

    template <class K>
    requires isLookupKey<K> size_type erase(const K& key)
    {
        const size_type position = positionOf(key);
        if (position == size())
            return 0;
        erase(begin() + difference_type(position));
        return 1;
    }
    iterator erase(iterator position) { return erase(position, std::next(position)); }
    iterator erase(iterator first, iterator last)
    {
        const difference_type offset = first - begin();
        const difference_type removed = last - first;
        if (removed == 0)
            return first;
        // Keys are const, so later elements are rebuilt in place instead of assigned.
        for (auto it = first; it + removed != end(); ++it) {
            it->~value_type();
            new (&*it) value_type(std::move(*(it + removed)));
        }
        elements().resize(size() - size_type(removed));
        rebuildIndex();
        return begin() + offset;
    }
    void clear() noexcept
    {
        elements().clear();
        m_slots.clear();
    }

    // --- Comparison: the keys and values in their order, as for ordered_map --------------

    friend bool operator==(const JsonObjectMap& a, const JsonObjectMap& b)
    {
        return a.elements() == b.elements();
    }
    friend auto operator<=>(const JsonObjectMap& a, const JsonObjectMap& b)
    {
        return a.elements() <=> b.elements();
    }

    // Whether lookups go through the hash index (for tests).
    bool isIndexed() const { return !m_slots.empty(); }

private:
    static constexpr std::uint32_t kEmptySlot = UINT32_MAX;

    Container& elements() { return *this; }
    const Container& elements() const { return *this; }

    // Qt's byte hash takes a random seed per process, so that no file can be made of keys that
    // all land in one slot.
    template <class K> static size_t hashOf(const K& key)
    {
        const std::string_view text(key);
        return qHash(QByteArrayView(text.data(), qsizetype(text.size())), QHashSeed::globalSeed());
    }

    // The position of the key, or size() when it is not there.
    template <class K> size_type positionOf(const K& key) const
    {
        if constexpr (std::is_convertible_v<const K&, std::string_view>) {
            if (!m_slots.empty()) {
                const size_t mask = m_slots.size() - 1;
                for (size_t slot = hashOf(key) & mask;; slot = (slot + 1) & mask) {
                    const std::uint32_t position = m_slots[slot];
                    if (position == kEmptySlot)
                        return size();
                    if (elements()[position].first == key)
                        return position;
                }
            }
        }
        for (size_type position = 0; position < size(); ++position) {
            if (elements()[position].first == key)
                return position;
        }
        return size();
    }

    // A const key cannot be moved, so the vector's own growth would copy every element, and a
    // value copies all that is nested in it, one stack frame per level. Growing builds the
    // larger vector itself: keys are copied first (a failure leaves this object as it was),
    // then the values are moved, which never fails and never walks into them.
    void reserveForOneMore()
    {
        if (size() < Container::capacity())
            return;
        Container grown(get_allocator());
        grown.reserve(std::max<size_type>(8, size() * 2));
        for (const value_type& element : elements())
            grown.emplace_back(std::piecewise_construct, std::forward_as_tuple(element.first),
                               std::forward_as_tuple());
        for (size_type position = 0; position < size(); ++position)
            grown[position].second = std::move(elements()[position].second);
        elements().swap(grown);
    }

    // Called after every append: starts the index when the object grows past the small size,
    // doubles it when it would become more than half full.
    void indexLast()
    {
        if constexpr (std::is_convertible_v<const Key&, std::string_view>) {
            if (size() < kIndexedFromSize || size() >= kEmptySlot)
                return;
            if (m_slots.empty() || size() * 2 > m_slots.size()) {
                rebuildIndex();
                return;
            }
            placeInIndex(size() - 1);
        }
    }

    void rebuildIndex()
    {
        m_slots.clear();
        if constexpr (std::is_convertible_v<const Key&, std::string_view>) {
            if (size() < kIndexedFromSize || size() >= kEmptySlot)
                return;
            size_t slotCount = 16;
            while (slotCount < size() * 4)
                slotCount *= 2;
            m_slots.assign(slotCount, kEmptySlot);
            for (size_type position = 0; position < size(); ++position)
                placeInIndex(position);
        }
    }

    void placeInIndex(size_type position)
    {
        const size_t mask = m_slots.size() - 1;
        size_t slot = hashOf(elements()[position].first) & mask;
        while (m_slots[slot] != kEmptySlot)
            slot = (slot + 1) & mask;
        m_slots[slot] = std::uint32_t(position);
    }

    // Positions in the vector, never pointers: copies and reallocations keep them valid.
    // Empty while the object is small; a power of two in size, at most half full otherwise.
    std::vector<std::uint32_t> m_slots;
};
