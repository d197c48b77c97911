#pragma once
// The one eviction rule of the drawing caches: at most `capacity` entries, and when one more is
// kept, the one used longest ago goes. Keys are typed values, compared with == and hashed with
// `Hash`; nothing is shared between threads (a cache belongs to one RenderContext).
//
//   LruCache<TextItemKey, std::shared_ptr<const LaidOutItem>, TextItemKey::Hash> items(8192);
//   if (const auto* known = items.Find(key)) return *known;
//   return items.Put(key, MakeIt());

#include <algorithm>
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace report {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
 public:
  explicit LruCache(std::size_t capacity) : capacity_(std::max<std::size_t>(1, capacity)) {}

  // The value kept under `key`, now the most recently used; null when none is kept. The pointer is
  // valid until the next Put or Clear.
  Value* Find(const Key& key) {
    const auto known = index_.find(key);
    if (known == index_.end()) return nullptr;
    items_.splice(items_.begin(), items_, known->second);
    return &known->second->second;
  }

  // Keeps `value` under `key` (in place of one kept under an equal key) as the most recently used;
  // the least recently used go beyond the capacity. Returns the value kept.
  Value& Put(const Key& key, Value value) {
    const auto known = index_.find(key);
    if (known != index_.end()) {
      known->second->second = std::move(value);
      items_.splice(items_.begin(), items_, known->second);
      return items_.front().second;
    }
    items_.emplace_front(key, std::move(value));
    index_.emplace(key, items_.begin());
    while (items_.size() > capacity_) {
      index_.erase(items_.back().first);
      items_.pop_back();
    }
    return items_.front().second;
  }

  std::size_t Size() const { return items_.size(); }
  std::size_t Capacity() const { return capacity_; }
  void Clear() {
    index_.clear();
    items_.clear();
  }

 private:
  using Items = std::list<std::pair<Key, Value>>;  // the most recently used first
  std::size_t capacity_;
  Items items_;
  std::unordered_map<Key, typename Items::iterator, Hash> index_;
};

}  // namespace report
