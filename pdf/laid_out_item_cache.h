#pragma once
// Text items laid out once per thread for as long as a cache lives: a batch of forms draws the same
// captions, and often the same names and dates, on every form. Each thread has its own cache, so no
// thread ever waits for another.
//
//   LaidOutItemCache cache;   // on a worker thread, around many documents
//   ... paint PDF documents ...

#include <QHash>
#include <QString>

#include <memory>

class QTextItem;

namespace report {

struct LaidOutItem;

class LaidOutItemCache {
 public:
  // Makes this the cache of the calling thread until it is destroyed (on the same thread).
  LaidOutItemCache();
  ~LaidOutItemCache();
  LaidOutItemCache(const LaidOutItemCache&) = delete;
  LaidOutItemCache& operator=(const LaidOutItemCache&) = delete;

  // What LaidOutItem::From(item) gives: remembered by text, font, width and direction in the
  // calling thread's cache, laid out afresh where the thread has none.
  static std::shared_ptr<const LaidOutItem> For(const QTextItem& item);

 private:
  QHash<QString, std::shared_ptr<const LaidOutItem>> items_;
  LaidOutItemCache* previous_;
};

}  // namespace report
