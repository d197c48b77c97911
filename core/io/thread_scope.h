#pragma once
// An object that is its thread's current one of its kind while it lives: made on a thread, it
// stands for that thread until it is destroyed (on the same thread), when the one it hid (if any)
// stands again. For per-thread caches that a scope (a batch worker, a program's main) owns.
//
//   class MyCache : public rp::ThreadScope<MyCache> { ... };
//   MyCache cache;                    // on a worker thread
//   MyCache* c = MyCache::Current();  // anywhere below it on that thread; null elsewhere

namespace rp {

template <class T>
class ThreadScope {
 public:
  ThreadScope(const ThreadScope&) = delete;
  ThreadScope& operator=(const ThreadScope&) = delete;

  // The calling thread's current object, or null.
  static T* Current() { return current_; }

 protected:
  ThreadScope() : previous_(current_) { current_ = static_cast<T*>(this); }
  ~ThreadScope() { current_ = previous_; }

 private:
  static thread_local T* current_;
  T* previous_;
};

template <class T>
thread_local T* ThreadScope<T>::current_ = nullptr;

}  // namespace rp
