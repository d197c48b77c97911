/*
 * Runs a numbered round of work through an rp::WorkerJob while the calling thread runs a local
 * event loop. The worker posts each item's label and value to the progress dialog as queued calls.
 * A cancel flag is set by the dialog's canceled signal and checked between items. The worker ends
 * the loop by posting quit to it. A failure caught on the worker is kept and thrown again once the
 * worker has been joined.
 */
#include "editor/mainwindow/round_thread.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QProgressDialog>

#include <atomic>
#include <exception>

#include "core/io/worker_threads.h"

namespace ui {

RoundProgress RunRoundOffThread(QProgressDialog& progress, int count, const std::function<QString(int)>& label,
                                const std::function<void(int)>& work, const std::function<void()>& finish) {
  // These are shared with the worker lambda by reference and live on this frame until Join
  // returns.
  std::atomic<bool> cancelled{false};
  std::atomic<int> handled{0};
  std::exception_ptr failure;
  QEventLoop loop;
  const QMetaObject::Connection onCancel =
      QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&cancelled] { cancelled = true; });
  progress.setRange(0, count);

  rp::WorkerJob worker([&] {
    for (int i = 0; i < count && !cancelled; ++i) {
      // label(i) is evaluated here on the worker thread and captured by value; only the queued
      // lambda touches the widget.
      QMetaObject::invokeMethod(
          &progress, [&progress, &cancelled, i, text = label(i)] {
            // cancel() called directly (not through the button) sets the flag without a signal.
            if (progress.wasCanceled()) cancelled = true;
            progress.setLabelText(text);
            progress.setValue(i);
          },
          Qt::QueuedConnection);
      try {
        work(i);
      } catch (...) {
        failure = std::current_exception();
        break;
      }
      handled = i + 1;
    }
    // handled equals count only when no cancel or failure cut the loop short, so finish never
    // follows a partial round.
    if (finish && !failure && handled == count) {
      QMetaObject::invokeMethod(
          &progress, [&progress, count] {
            progress.setLabelText(QStringLiteral("正在完成…"));
            progress.setValue(count - 1);
          },
          Qt::QueuedConnection);
      try {
        finish();
      } catch (...) {
        failure = std::current_exception();
      }
    }
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  // The loop also ends when the application quits; the round then stops at the next form.
  cancelled = cancelled || handled < count;
  // Forcing cancelled first makes the worker stop at its next check, so Join cannot wait out the
  // remaining items.
  worker.Join();
  QObject::disconnect(onCancel);

  RoundProgress result;
  result.Handled = handled;
  // For example, with count 5 and 取消 pressed during item 3, the result is Handled 3 and Cancelled
  // true; a failure is thrown instead of returned.
  result.Cancelled = !failure && handled < count;
  if (failure) std::rethrow_exception(failure);
  progress.setValue(count);
  return result;
}

}  // namespace ui
